/*
 * Looks up one decoded key of a logged request through targetDecoder, or writes them all out
 * unescaped in stored order.
 */
#include "LoggedRequest.h"

#include <QStringList>

namespace lanque::service {

QString LoggedRequest::value(const QString& key) const
{
    return targetDecoder::firstValue(keys, key);
}

QString LoggedRequest::keysText() const
{
    QStringList pieces;
    for (const auto& [k, v] : keys)
        pieces.append(k + QLatin1Char('=') + v);
    return pieces.join(QLatin1Char('&'));
}

} // namespace lanque::service
