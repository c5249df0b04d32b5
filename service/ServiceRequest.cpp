#include "ServiceRequest.h"

namespace lanque::service {

QString ServiceRequest::value(const QString& key) const
{
    return keyValue(keys, key);
}

bool ServiceRequest::has(const QString& key) const
{
    return hasKey(keys, key);
}

} // namespace lanque::service
