#include "ContactLinks.h"

namespace lanque::contactLinks {

namespace {
// Longer than any QQ number in use, short enough to stay a plain number.
constexpr int MaxQqDigits = 12;
} // namespace

QUrl site(const QString& siteHost)
{
    return QUrl(QStringLiteral("http://") + siteHost + QStringLiteral("/"), QUrl::StrictMode);
}

QUrl customerService(const QString& siteHost)
{
    return QUrl(
        QStringLiteral("http://") + siteHost +
            QStringLiteral("/index/index/home?visiter_id=&visiter_name=&avatar=&business_id=2&groupid=0&special=2"),
        QUrl::StrictMode);
}

QUrl qqChat(const QString& qq)
{
    if (qq.isEmpty() || qq.size() > MaxQqDigits)
        return {};
    for (const QChar c : qq)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    return QUrl(QStringLiteral("tencent://message/?uin=") + qq + QStringLiteral("&Site=&Menu=yes"), QUrl::StrictMode);
}

} // namespace lanque::contactLinks
