#include "LoggedRequest.h"

namespace lanque::service {

QString LoggedRequest::value(const QString& key) const
{
    for (const auto& [k, v] : keys)
        if (k == key)
            return v;
    return {};
}

QString LoggedRequest::keysText() const
{
    QStringList pieces;
    for (const auto& [k, v] : keys)
        pieces.append(k + QLatin1Char('=') + v);
    return pieces.join(QLatin1Char('&'));
}

} // namespace lanque::service
