// The GBK codec over any bytes, and the record store's identifier chain over any text.
#include "FuzzInput.h"

#include "core/text/Gbk.h"
#include "data/RecordChain.h"

#include <cstdlib>

using namespace lanque;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    const QString text = gbkDecode(bytes);
    const QByteArray again = gbkEncode(text);
    (void)gbkLength(text);
    // Text that came from GBK goes back to GBK: decoding it again gives the same text, except
    // that a byte that was no GBK (shown as U+FFFD, which GBK lacks) comes back as "?".
    QString expected = text;
    expected.replace(QChar(QChar::ReplacementCharacter), u'?');
    if (gbkDecode(again) != expected)
        std::abort();
    // The chain of any identifier stays inside its table: only digits and "/".
    for (const QString& identifier : {text, QString::fromUtf8(bytes)}) {
        const QString chain = recordChain(identifier);
        for (const QChar c : chain)
            if (!(c.isDigit() || c == u'/'))
                std::abort();
    }
    return 0;
}
