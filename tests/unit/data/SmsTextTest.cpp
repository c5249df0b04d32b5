/*
 * Checks that codeInSms returns the first run of digits, whatever it means, and that
 * provinceInLookup falls back to 未知 for an empty value or text.
 */
#include "data/SmsText.h"

#include <gtest/gtest.h>

using namespace lanque;

TEST(SmsText, TheFirstRunOfDigitsIsTheCode)
{
    // The 5 comes first in its message, so it wins over 739201.
    struct Case {
        QString sms, code;
    } cases[] = {
        {QStringLiteral("【某网站】您的验证码是482913，5分钟内有效。"), QStringLiteral("482913")},
        {QStringLiteral("【某平台】5分钟内有效，验证码739201。"), QStringLiteral("5")},
        {QStringLiteral("没有数字"), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codeInSms(c.sms), c.code);
}

TEST(SmsText, ProvinceOrUnknown)
{
    EXPECT_EQ(provinceInLookup(QStringLiteral("__GetZoneResult_ = {mts:'1380013',province:'广东',catName:'中国移动'}")),
              QStringLiteral("广东"));
    EXPECT_EQ(provinceInLookup(QStringLiteral("province:'',")), QStringLiteral("未知"));
    EXPECT_EQ(provinceInLookup(QString()), QStringLiteral("未知"));
}
