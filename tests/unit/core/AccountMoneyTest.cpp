// The account settings checks, and the replies and input checks of the recharge and withdrawal windows.
#include "core/service/AccountSettings.h"
#include "core/service/MoneyReplies.h"
#include "core/text/Gbk.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace lanque;

namespace {

// Decodes as UTF-8, so the tables can hold Chinese texts as plain char pointers. An expected ""
// stands for "no error": QString compares null and empty as equal, so it also matches a returned
// QString().
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// The first check that fails names the error: answer, length of the new password, length of the
// confirmation, then equality. The first row breaks several rules at once and still gets the
// message about the answer. The new password may have 6 to 15 bytes: "12345" and sixteen digits
// are refused, fifteen digits pass, and "123456" gets as far as the checks of the confirmation.
TEST(AccountSettings, PasswordChecksInOrder)
{
    struct Case {
        QString answer, password, confirmation;
        const char* expected;
    } cases[] = {
        {{}, QStringLiteral("1"), QStringLiteral("2"), "请输入安全答案"},
        {QStringLiteral("a"), QStringLiteral("12345"), QStringLiteral("12345"), "新密码长度不够或新密码长度过长"},
        {QStringLiteral("a"), QStringLiteral("123456789012345"), QStringLiteral("123456789012345"), ""},
        {QStringLiteral("a"), QStringLiteral("1234567890123456"), QStringLiteral("1234567890123456"),
         "新密码长度不够或新密码长度过长"},
        // Bytes, not characters: seven Chinese characters are 14 bytes, eight are 16.
        {QStringLiteral("a"), text("密码密码密码密"), text("密码密码密码密"), ""},
        {QStringLiteral("a"), text("密码密码密码密码"), text("密码密码密码密码"), "新密码长度不够或新密码长度过长"},
        {QStringLiteral("a"), text("密码"), text("密码"), "新密码长度不够或新密码长度过长"},
        {QStringLiteral("a"), text("密码密码"), text("密码密码"), ""},
        // The confirmation's length is told before the comparison.
        {QStringLiteral("a"), QStringLiteral("123456"), QStringLiteral("12345"), "确认码长度不够"},
        {QStringLiteral("a"), QStringLiteral("123456"), QStringLiteral("1234567"), "输入的新密码与确认码不一致"},
    };
    // Several rows expect the same message, so a failure prints both passwords to tell them apart.
    for (const Case& c : cases)
        EXPECT_EQ(accountSettings::passwordChangeError(c.answer, c.password, c.confirmation), text(c.expected))
            << c.password.toStdString() << " / " << c.confirmation.toStdString();
}

// Each call fills in one more field than the check before it needs, so the message shows which
// check comes next: answer, QQ, real name, payment account.
TEST(AccountSettings, PersonalInfoAndSecurityChecksInOrder)
{
    const QString a = QStringLiteral("a");
    EXPECT_EQ(accountSettings::personalInfoError({}, {}, {}, {}), text("请输入安全答案"));
    // Five bytes are one short of the minimum of six.
    EXPECT_EQ(accountSettings::personalInfoError(a, QStringLiteral("12345"), a, a), text("请输入正确的联系QQ"));
    // Six bytes of anything pass: the client checks nothing else about the QQ number.
    EXPECT_EQ(accountSettings::personalInfoError(a, QStringLiteral("abcdef"), a, a), QString());
    // Three characters pass because each takes two bytes in GBK, which makes six.
    EXPECT_EQ(accountSettings::personalInfoError(a, text("扣扣号"), a, a), QString());
    EXPECT_EQ(accountSettings::personalInfoError(a, QStringLiteral("123456"), {}, {}), text("请输入真实姓名"));
    EXPECT_EQ(accountSettings::personalInfoError(a, QStringLiteral("123456"), a, {}), text("请输入支付宝"));

    EXPECT_EQ(accountSettings::securityChangeError({}, {}), text("请输入旧的安全答案"));
    EXPECT_EQ(accountSettings::securityChangeError(a, {}), text("请输入新的安全答案"));
    // The old and the new answer may be the same; only empty ones are refused.
    EXPECT_EQ(accountSettings::securityChangeError(a, a), QString());
}

// The length is counted after encoding to GBK, where an ASCII character takes one byte and a
// Chinese one two. A count of characters would refuse the row of sixteen Chinese characters and
// accept the one with 33 bytes.
TEST(Recharge, TransactionNumberIsExactly32GbkBytes)
{
    // One byte short of the required length, so that the rows can step over the limit by adding
    // one or two.
    const QString digits31(31, QLatin1Char('1'));
    struct Case {
        QString number;
        const char* expected;
    } cases[] = {
        {{}, "请输入支付宝订单交易号"},
        {digits31, "支付宝订单交易号长度不符合"},
        {digits31 + QLatin1Char('1'), ""},
        {digits31 + QStringLiteral("11"), "支付宝订单交易号长度不符合"},
        {QString(30, QLatin1Char('1')) + text("号"), ""},      // 30 + 2 bytes
        {digits31 + text("号"), "支付宝订单交易号长度不符合"}, // 33 bytes in 32 characters
        {QString(16, QChar(0x53F7)), ""},                      // sixteen Chinese characters
        {QString(32, QLatin1Char(' ')), ""},                   // any characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(recharge::transactionNumberError(c.number), text(c.expected)) << c.number.toStdString();
}

// The amount must be plain digits with an optional point, and at least 1. Blanks around it are
// ignored. "1e3" is refused although it would read as 1000 in floating-point notation, and so are
// full-width digits and a number with text behind it.
TEST(Recharge, AmountsBelowOneAndNonNumbersAreRefused)
{
    struct Case {
        const char* amount;
        bool refused;
    } cases[] = {
        {"0.5", true}, {"0.999", true}, {"1", false},   {"5", false},  {"1.00", false}, {" 10 ", false},
        {"", true},    {"abc", true},   {"5abc", true}, {"-5", true},  {"1e3", true},   {"inf", true},
        {"nan", true}, {"１０", true},  {".5", true},   {"2.", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recharge::amountBelowOne(text(c.amount)), c.refused) << c.amount;
        // Both functions must agree on every row: an amount that counts as below one has an error
        // text, and any other has none.
        EXPECT_EQ(recharge::qrAmountError(text(c.amount)).isEmpty(), !c.refused) << c.amount;
    }
    EXPECT_EQ(recharge::qrAmountError(QStringLiteral("0.5")), text("充值金额不能少于1"));
}

TEST(Recharge, ShopAddressesFromRowsTwoToFour)
{
    const auto three = recharge::shopAddresses(text(
        "购买地址<tr><tb>http://a/1</tb>x<tr>y<tb>http://a/2</tb><tr><tb>http://a/3</tb></tb><tr><tb>http://a/4</tb>"));
    // An empty optional must not be dereferenced, so the test stops here if there is no result.
    ASSERT_TRUE(three);
    EXPECT_EQ(*three,
              (QStringList{QStringLiteral("http://a/1"), QStringLiteral("http://a/2"), QStringLiteral("http://a/3")}));
    // Fewer rows, or a row without its markers: those boxes stay empty.
    const auto short_ = recharge::shopAddresses(QStringLiteral("<tr>no markers<tr><tb>http://b</tb>"));
    ASSERT_TRUE(short_);
    EXPECT_EQ(*short_, (QStringList{QString(), QStringLiteral("http://b"), QString()}));
    // A reply without any row gives no list at all, which a caller can tell apart from three empty
    // addresses.
    EXPECT_FALSE(recharge::shopAddresses(text("维护中")));
    EXPECT_FALSE(recharge::shopAddresses(QString()));
}

TEST(Recharge, PayeeLine)
{
    // The name comes first in the reply and the account second, while the shown line puts the
    // account first. Further fields are ignored.
    const auto payee = recharge::readPayee(text("岚雀科技|pay@x.cn|extra"));
    ASSERT_TRUE(payee);
    EXPECT_EQ(recharge::payeeLine(*payee), text("转账支付宝：pay@x.cn （岚雀科技）"));
    EXPECT_FALSE(recharge::readPayee(text("查询失败")));
    EXPECT_FALSE(recharge::readPayee(QString()));
}

TEST(Recharge, QrBodyIsPictureUnlessItHoldsTheMarker)
{
    // Eight signature bytes and four dots make the length of 12. The body must come back byte for
    // byte, with no text decoding on the way.
    const QByteArray png("\x89PNG\r\n\x1a\n....", 12);
    const recharge::QrReply picture = recharge::readQrReply(png);
    EXPECT_FALSE(picture.isMessage);
    EXPECT_EQ(picture.picture, png);

    const QByteArray marker("\xFF\x7B\xE7", 3);
    // The checks below build their replies from this marker, so they would mean nothing if it
    // differed.
    ASSERT_EQ(recharge::qrMessageMarker(), marker);
    const recharge::QrReply message = recharge::readQrReply(marker + gbkEncode(text("金额最低10元")));
    EXPECT_TRUE(message.isMessage);
    EXPECT_EQ(message.message, text("金额最低10元"));
    // The second piece: what comes before the marker is not the message, nor what follows a
    // second one.
    const recharge::QrReply framed = recharge::readQrReply("x" + marker + gbkEncode(text("忙")) + marker + "y");
    EXPECT_EQ(framed.message, text("忙"));
    // A marker with no text behind it still makes the reply a message, so it is not taken for a
    // picture.
    EXPECT_TRUE(recharge::readQrReply(marker).isMessage);
    EXPECT_TRUE(recharge::readQrReply(QByteArray()).picture.isEmpty());
}

TEST(Recharge, CardKeyOutcome)
{
    // A success reply is replaced by a fixed short text, which drops the credited amount. Other
    // replies are shown as they came.
    EXPECT_EQ(recharge::cardKeyOutcome(text("卡密充值成功，到账10元")), text("充值成功！"));
    EXPECT_EQ(recharge::cardKeyOutcome(text("卡密不存在")), text("卡密不存在"));
    EXPECT_EQ(recharge::cardKeyOutcome(QString()), QString());
    // The example key of the usage text is sixteen capital letters and digits.
    const QString usage = recharge::cardKeyUsage();
    // The label is three characters long, so the key starts 3 after it and the text goes on at 3 +
    // 16 = 19. The last check looks there for the comma, which proves that the key is not longer
    // than sixteen.
    const QString example = usage.mid(usage.indexOf(text("列如:")) + 3, 16);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z0-9]{16}$")).match(example).hasMatch())
        << example.toStdString();
    EXPECT_TRUE(usage.mid(usage.indexOf(text("列如:")) + 19).startsWith(text(",将此卡密")));
}

// The answer is checked before the amount, and an empty amount has its own message. Text that is
// no number gets the same message as an amount below 1.
TEST(Withdrawal, ConversionChecksInOrder)
{
    EXPECT_EQ(withdrawal::conversionError({}, {}), text("安全答案不能为空"));
    EXPECT_EQ(withdrawal::conversionError(QStringLiteral("a"), {}), text("不能为空"));
    EXPECT_EQ(withdrawal::conversionError(QStringLiteral("a"), QStringLiteral("0.5")), text("转换金额不能少于1元"));
    EXPECT_EQ(withdrawal::conversionError(QStringLiteral("a"), QStringLiteral("x")), text("转换金额不能少于1元"));
    EXPECT_EQ(withdrawal::conversionError(QStringLiteral("a"), QStringLiteral("1")), QString());
}

TEST(Withdrawal, Replies)
{
    EXPECT_TRUE(withdrawal::accepted(text("提现申请已提交，处理中")));
    // The refusal also contains the word for withdrawal, so that word alone must not count as
    // acceptance.
    EXPECT_FALSE(withdrawal::accepted(text("可提现余额不足")));
    // The second field is the convertible balance. A reply without the separator gives no line.
    EXPECT_EQ(withdrawal::convertibleBalanceLine(QStringLiteral("100.00|12.50")), text("可生成卡密的余额:12.50元"));
    EXPECT_FALSE(withdrawal::convertibleBalanceLine(text("用户名或密码错误")));

    // The text before the first "<tr>" is kept as a line of its own. A reply without "<tr>"
    // becomes a single line, even when it is empty.
    EXPECT_EQ(withdrawal::generatedKeyLines(text("头<tr>卡密:A--金额:1<tr>卡密:B--金额:2")),
              (QStringList{text("头"), text("卡密:A--金额:1"), text("卡密:B--金额:2")}));
    EXPECT_EQ(withdrawal::generatedKeyLines(text("暂无记录")), QStringList{text("暂无记录")});
    EXPECT_EQ(withdrawal::generatedKeyLines(QString()), QStringList{QString()});

    // The key lies between its label and the next "--". A "--" in front of the label does not end
    // it, as the K2 line shows, and without a closing "--" there is no key.
    EXPECT_EQ(withdrawal::cardKeyOfLine(text("卡密:LQ12--金额:10.00--时间:今天")), QStringLiteral("LQ12"));
    EXPECT_EQ(withdrawal::cardKeyOfLine(text("x--金额:1 卡密:K2--金额:3")), QStringLiteral("K2"));
    EXPECT_EQ(withdrawal::cardKeyOfLine(text("卡密:K3")), QString());
    EXPECT_EQ(withdrawal::cardKeyOfLine(text("暂无记录")), QString());
}
