/*
 * Spells the GBK bytes of an identifier as decimal folder names, two bytes to a level.
 */
#include "RecordChain.h"

#include "core/text/Gbk.h"

namespace lanque {

QString recordChain(const QString& identifier)
{
    const QByteArray bytes = gbkEncode(identifier);
    QString chain;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        // Without the cast a byte such as 0xD3 could print as -45 instead of 211.
        chain += QString::number(static_cast<unsigned char>(bytes.at(i)));
        if (i + 1 < bytes.size())
            chain += QString::number(static_cast<unsigned char>(bytes.at(i + 1)));
        chain += u'/';
    }
    return chain;
}

} // namespace lanque
