#include "ServiceRequest.h"

namespace lanque::service {

QString ServiceRequest::value(const QString& key) const
{
    for (const auto& [k, v] : keys)
        if (k == key)
            return v;
    return {};
}

bool ServiceRequest::has(const QString& key) const
{
    for (const auto& entry : keys)
        if (entry.first == key)
            return true;
    return false;
}

} // namespace lanque::service
