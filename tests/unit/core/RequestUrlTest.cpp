/*
 * Pins the form of request URLs and server addresses. Credentials and keys follow the path
 * directly, without a question mark, and values are percent-encoded so that they stay values.
 * ServerTable forms its addresses by adding one offset to fixed base ports.
 */
#include "core/service/RequestUrl.h"
#include "core/Globals.h"

#include <gtest/gtest.h>

using namespace lanque;

TEST(RequestUrl, CredentialsThenKeysInOrderEmptyValuesKept)
{
    const Credentials user{QStringLiteral("demo"), QStringLiteral("pw123")};
    EXPECT_EQ(requestUrl(QStringLiteral("h:83"), QStringLiteral("/liebiao_xm/"), user,
                         {{QStringLiteral("lx"), QStringLiteral("0")}, {QStringLiteral("ss"), QString()}}),
              QStringLiteral("http://h:83/liebiao_xm/username=demo&password=pw123&lx=0&ss="));
    // Without credentials and keys the URL ends at the path.
    EXPECT_EQ(requestUrl(QStringLiteral("h:82"), QStringLiteral("/XL/")), QStringLiteral("http://h:82/XL/"));
}

TEST(RequestUrl, ValuesCannotAddKeysOrCutTheUrl)
{
    // Letters, digits and - _ . ~ stay as they are; the rest is encoded byte by byte from UTF-8,
    // so 用 becomes three escapes. A space is %20 and a plus sign %2B, so the two cannot be
    // confused.
    struct Case {
        QString value, encoded;
    } cases[] = {
        {QStringLiteral("a&b=1"), QStringLiteral("a%26b%3D1")},
        {QStringLiteral("x#y?z%"), QStringLiteral("x%23y%3Fz%25")},
        {QStringLiteral("a b\r\nc"), QStringLiteral("a%20b%0D%0Ac")},
        {QStringLiteral("用户"), QStringLiteral("%E7%94%A8%E6%88%B7")},
        {QStringLiteral("A-z_0.9~"), QStringLiteral("A-z_0.9~")},
        {QStringLiteral("a|b/c+"), QStringLiteral("a%7Cb%2Fc%2B")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encodeRequestValue(c.value), c.encoded);
}

TEST(ServerTable, FixedAddressesTakeTheOffset)
{
    ServerTable t;
    t.host = QStringLiteral("127.0.0.1");
    t.formFixedAddresses(1000);
    // The member name keeps the base port while the value has the offset: 82 + 1000 = 1082.
    EXPECT_EQ(t.addr82, QStringLiteral("127.0.0.1:1082"));
    EXPECT_EQ(t.addr38123, QStringLiteral("127.0.0.1:39123"));
    EXPECT_EQ(t.addr18907, QStringLiteral("127.0.0.1:19907"));
    EXPECT_EQ(t.fixedAddress(1780), QStringLiteral("127.0.0.1:2780"));
    // Lookup is by base port, and a port outside the table gives an empty text, not an address
    // made up from the offset.
    EXPECT_EQ(t.fixedAddress(81), QString());
}
