#include "SmsText.h"

#include "PatternMatcher.h"

namespace lanque {

QString codeInSms(const QString& sms)
{
    PatternMatcher matcher;
    matcher.execute(QStringLiteral("[0-9][0-9]{0,}"), sms);
    return matcher.matchText(1);
}

QString provinceInLookup(const QString& reply)
{
    PatternMatcher matcher;
    matcher.execute(QStringLiteral("province:'(.*?)',"), reply);
    const QString province = matcher.subMatchText(1, 1);
    return province.isEmpty() ? QStringLiteral("未知") : province;
}

} // namespace lanque
