/*
 * Looks up a request's decoded keys by name through the shared helpers of targetDecoder.
 */
#include "ServiceRequest.h"

namespace lanque::service {

QString ServiceRequest::value(const QString& key) const
{
    return targetDecoder::firstValue(keys, key);
}

bool ServiceRequest::has(const QString& key) const
{
    return targetDecoder::holdsKey(keys, key);
}

} // namespace lanque::service
