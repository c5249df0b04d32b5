// JsonDocument over any text, and its path evaluator over any path. The first byte chooses the
// reads ('r', and any even byte) or the edits ('e', any odd byte); the first line after it is a
// path, the rest the document (a channel search reply, say). Reads and edits in one run made each
// run twice as long and gave the fuzzer twice the coverage to account for; mutation of that byte
// still hands every document to both.
#include "FuzzInput.h"

#include "data/JsonDocument.h"

#include <QStringList>

using namespace lanque;

namespace {

void read(const JsonDocument& doc, const QString& path)
{
    QString resolved = path;
    (void)doc.resolvePath(resolved);
    (void)doc.exists(path);
    (void)doc.typeOf(path);
    (void)doc.getText(path);
    (void)doc.getText(path, true);
    QStringList out;
    (void)doc.names(out, path);
    (void)doc.allValues(out, path, true);
    const int count = doc.count(path);
    for (int i = -1; i <= count && i < 64; ++i) {
        (void)doc.getItemText(i, path, true);
        (void)doc.getItemObject(i, path).toText();
    }
    (void)doc.getNumber(path);
    (void)doc.getObject(path).toText();
}

// Edits build the tree from several texts: the same text grafted where the path points.
void edit(const JsonDocument& doc, const QString& path, const QString& text)
{
    const int count = doc.count(path);
    JsonDocument edited = doc;
    edited.setCode(path, text);
    edited.setText(path, text, true);
    edited.append(text, path, true);
    edited.setItem(count, path, text, true);
    edited.setItem(0, path, text);
    edited.removeItem(count, path);
    edited.removeItem(0, path);
    edited.remove(path);
    edited.setNumber(path, 1.5);
    JsonDocument reread;
    reread.parse(edited.toText());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool edits = data[0] % 2 == 1;
    const fuzz::TwoParts input = fuzz::splitFirstLine(fuzz::bytes(data + 1, size - 1));
    const QString path = QString::fromUtf8(input.first);
    const QString text = QString::fromUtf8(input.rest);

    JsonDocument doc;
    ScriptError error;
    doc.parse(text, false, &error);
    (void)doc.toText();
    if (edits)
        edit(doc, path, text);
    else
        read(doc, path);
    return 0;
}
