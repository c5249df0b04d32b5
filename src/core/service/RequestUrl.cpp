/*
 * Builds the request URLs as plain text: scheme, address and path first, then for signed-in calls
 * the user name, the password and the further keys. Values pass through encodeRequestValue(),
 * while the address, the path and the key names go in unchanged, so those must already be fit for
 * a URL.
 */
#include "RequestUrl.h"

namespace lanque {

QString keyValue(const RequestKeys& keys, const QString& key)
{
    // A key held with an empty value also gives an empty string; hasKey() tells that case from a
    // missing key.
    for (const auto& [k, v] : keys)
        if (k == key)
            return v;
    return {};
}

bool hasKey(const RequestKeys& keys, const QString& key)
{
    for (const auto& entry : keys)
        if (entry.first == key)
            return true;
    return false;
}

QString encodeRequestValue(const QString& value)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = value.toUtf8();
    QString out;
    // Three characters per byte is the longest possible result, reached when every byte is
    // escaped.
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        // The byte is made unsigned because a plain char may be negative from 0x80 up, and the
        // shift below would then index outside the digit table.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += QLatin1Char(static_cast<char>(c));
        } else {
            out += QLatin1Char('%');
            // The high half of the byte comes first: "&" is 0x26 and becomes "%26", and "é" is the
            // two bytes C3 A9 and becomes "%C3%A9".
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 0x0F]);
        }
    }
    return out;
}

QString requestUrl(const QString& address, const QString& path)
{
    return QStringLiteral("http://") + address + path;
}

QString requestUrl(const QString& address, const QString& path, const Credentials& credentials, const RequestKeys& keys)
{
    QString url = requestUrl(address, path);
    url += QStringLiteral("username=") + encodeRequestValue(credentials.userName);
    url += QStringLiteral("&password=") + encodeRequestValue(credentials.password);
    for (const auto& [key, value] : keys)
        url += QLatin1Char('&') + key + QLatin1Char('=') + encodeRequestValue(value);
    return url;
}

} // namespace lanque
