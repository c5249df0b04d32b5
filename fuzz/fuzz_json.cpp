// JsonDocument over any text, and its path evaluator over any path: the first line of the input
// is a path, the rest the document (a channel search reply, say).
#include "FuzzInput.h"

#include "data/JsonDocument.h"

#include <QStringList>

using namespace lanque;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::TwoParts input = fuzz::splitFirstLine(fuzz::bytes(data, size));
    const QString path = QString::fromUtf8(input.first);
    const QString text = QString::fromUtf8(input.rest);

    JsonDocument doc;
    ScriptError error;
    doc.parse(text, false, &error);
    (void)doc.toText();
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

    // Edits build the tree from several texts: the same text grafted where the path points.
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
    return 0;
}
