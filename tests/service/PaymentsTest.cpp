/*
 * Checks the money side of the service over HTTP: recharging, shop and payee lookups, QR codes,
 * withdrawals, conversion into card keys and the account settings. Many replies go through the
 * client's own parsers, so a test fails when the service's layout and the client's reading of it
 * drift apart. Requests within a test share one account, so later amounts and answers depend on
 * the earlier steps.
 */
#include "ServiceFixture.h"

#include "core/service/AccountSummary.h"
#include "core/service/MoneyReplies.h"
#include "core/text/Gbk.h"
#include "service/ServicePorts.h"

#include <QImage>

using namespace lanque;
using namespace lanque::service;

namespace {
const int AccountPort = ports::AccountServers[0];
const int CodePort = ports::CodeServers[0];

// Makes a list with a single key, for the many endpoints here that take just one value.
RequestKeys key(const char* name, const QString& value)
{
    return {{QString::fromLatin1(name), value}};
}
} // namespace

using PaymentsService = ServiceFixture;

TEST_F(PaymentsService, CardKeysAndTransfersRechargeOnceAndAreRecorded)
{
    // Fetches the account reply on each call. The parsed result is used without a check, so the
    // reply has to be readable.
    const auto balance = [&] {
        return accountSummary::parseRefresh(text(AccountPort, QStringLiteral("/yh_gx/")))->balance;
    };
    ASSERT_EQ(balance(), QStringLiteral("100.00"));
    EXPECT_EQ(text(16866, QStringLiteral("/key/"), key("key", DemoData::CardKey10)),
              QStringLiteral("卡密充值成功，到账10.00元"));
    // A used key gets a different message from an unknown one, such as the empty key below.
    EXPECT_EQ(text(16866, QStringLiteral("/key/"), key("key", DemoData::CardKey10)), QStringLiteral("卡密已被使用"));
    EXPECT_EQ(text(16866, QStringLiteral("/key/"), key("key", QString())), QStringLiteral("卡密不存在"));
    EXPECT_EQ(text(CodePort, QStringLiteral("/cz_tj/"), key("d", DemoData::TransferNumber)),
              QStringLiteral("充值成功，到账20.00元"));
    EXPECT_EQ(text(CodePort, QStringLiteral("/cz_tj/"), key("d", DemoData::TransferNumber)),
              QStringLiteral("该交易号已充值"));
    // 100.00 plus 10.00 from the card key and 20.00 from the transfer; the repeated attempts added
    // nothing.
    EXPECT_EQ(balance(), QStringLiteral("130.00"));
    const QString recharges = text(130, QStringLiteral("/cz_mx/"));
    // In these records the number after the amount tells the kind of recharge: 1 for a card key, 2
    // for a transfer.
    EXPECT_TRUE(recharges.contains(DemoData::CardKey10 + QStringLiteral(",10.00,1,")));
    EXPECT_TRUE(recharges.contains(DemoData::TransferNumber + QStringLiteral(",20.00,2,")));
}

TEST_F(PaymentsService, ShopsAndPayeeInTheirLayouts)
{
    const auto shops = recharge::shopAddresses(text(16866, QStringLiteral("/kamidizhi/")));
    ASSERT_TRUE(shops);
    ASSERT_EQ(shops->size(), 3);
    for (const QString& address : *shops) {
        const QString path = address.mid(address.indexOf(QLatin1Char('/'), 7));
        EXPECT_EQ(open(ports::Site, path).status, 200) << address.toStdString();
    }
    EXPECT_TRUE(text(16866, QStringLiteral("/kamigudingdizhi/")).startsWith(QStringLiteral("http://")));
    const auto payee = recharge::readPayee(text(16888, QStringLiteral("/cx/")));
    ASSERT_TRUE(payee);
    EXPECT_EQ(payee->account, DemoData::PayeeAccount);
}

TEST_F(PaymentsService, QrCodeIsAPictureOrAMarkedMessage)
{
    for (const int port : {16899, 16888, 16877}) {
        // Uses the raw body, because decoding a PNG as text would damage its bytes.
        const HttpReply picture = call(port, QStringLiteral("/sc/"), key("j", QStringLiteral("10")));
        const recharge::QrReply read = recharge::readQrReply(picture.body);
        ASSERT_FALSE(read.isMessage) << port;
        const QImage image = QImage::fromData(read.picture, "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), image.height());
        // A quiet zone of four modules of eight pixels, then the top-left finder: its dark
        // ring, its light ring, its dark centre.
        const auto dark = [&](int moduleX, int moduleY) {
            // Samples the centre of a module: module 2 lies at 32 + 2 * 8 + 4 = 52, away from its
            // edges.
            return qGray(image.pixel(32 + moduleX * 8 + 4, 32 + moduleY * 8 + 4)) < 128;
        };
        // Pixel 31 is the last one of the quiet zone, directly before the finder starts at 32.
        EXPECT_GT(qGray(image.pixel(31, 31)), 128);
        EXPECT_TRUE(dark(0, 0) && dark(6, 0) && dark(0, 6) && dark(6, 6));
        EXPECT_FALSE(dark(1, 1) || dark(5, 1) || dark(1, 5) || dark(5, 5));
        EXPECT_TRUE(dark(2, 2) && dark(3, 3) && dark(4, 4));
    }
    // An amount of 1 is below the minimum of 10.00, so the reply carries a marked message in place
    // of a picture.
    const recharge::QrReply low =
        recharge::readQrReply(call(16899, QStringLiteral("/sc/"), key("j", QStringLiteral("1"))).body);
    EXPECT_TRUE(low.isMessage);
    EXPECT_EQ(low.message, QStringLiteral("充值金额最低10.00元"));
}

TEST_F(PaymentsService, WithdrawalAndConversionTakeTheWithdrawableBalance)
{
    const auto withdrawable = [&] {
        return accountSummary::parseRefresh(text(AccountPort, QStringLiteral("/yh_gx/")))->withdrawable;
    };
    ASSERT_EQ(withdrawable(), QStringLiteral("12.50"));
    // 20 exceeds the 12.50 available and must leave it unchanged; the accepted 10 then gives 2.50.
    EXPECT_EQ(text(38123, QStringLiteral("/tj/"), key("j", QStringLiteral("20"))), QStringLiteral("可提现余额不足"));
    EXPECT_TRUE(withdrawal::accepted(text(38123, QStringLiteral("/tj/"), key("j", QStringLiteral("10")))));
    EXPECT_EQ(withdrawable(), QStringLiteral("2.50"));
    EXPECT_TRUE(text(130, QStringLiteral("/tx_mx/")).contains(QStringLiteral("|10.00|")));

    const RequestKeys wrong{{QStringLiteral("je"), QStringLiteral("1")},
                            {QStringLiteral("problem"), QStringLiteral("你喜欢的颜色？")},
                            {QStringLiteral("answer"), QStringLiteral("红色")}};
    EXPECT_FALSE(replySucceeded(text(16866, QStringLiteral("/jezh/"), wrong)));
    // Differs from the refused request only in the answer. The index 2 relies on `answer` being
    // the third pair above.
    RequestKeys right = wrong;
    right[2].second = QStringLiteral("蓝色");
    const QString made = text(16866, QStringLiteral("/jezh/"), right);
    ASSERT_TRUE(replySucceeded(made));
    // Only the accepted conversion of 1 is taken off, so 2.50 becomes 1.50.
    EXPECT_EQ(withdrawable(), QStringLiteral("1.50"));
    const QStringList lines = withdrawal::generatedKeyLines(text(16866, QStringLiteral("/cxjl/")));
    // A single line also shows that the refused attempt made no key.
    ASSERT_EQ(lines.size(), 1);
    const QString cardKey = withdrawal::cardKeyOfLine(lines[0]);
    EXPECT_TRUE(made.contains(cardKey));
    // The key made recharges like a bought one.
    EXPECT_TRUE(replySucceeded(text(16866, QStringLiteral("/key/"), key("key", cardKey))));
}

TEST_F(PaymentsService, SettingsNeedTheSecurityAnswer)
{
    EXPECT_EQ(text(82, QStringLiteral("/xg_zl/"),
                   {{QStringLiteral("w"), QStringLiteral("红色")},
                    {QStringLiteral("q"), QStringLiteral("1")},
                    {QStringLiteral("z"), QStringLiteral("2")},
                    {QStringLiteral("f"), QStringLiteral("3")}}),
              QStringLiteral("安全答案错误"));
    // This replaces the question and its answer, so the password change below must give "开店"
    // instead of "蓝色".
    EXPECT_EQ(text(82, QStringLiteral("/xg_aq/"),
                   {{QStringLiteral("w"), QStringLiteral("蓝色")},
                    {QStringLiteral("xt"), QStringLiteral("你的梦想是什么？")},
                    {QStringLiteral("w1"), QStringLiteral("开店")}}),
              QStringLiteral("修改成功"));
    EXPECT_EQ(service.state().account(DemoData::DemoUser)->securityQuestion, QStringLiteral("你的梦想是什么？"));
    EXPECT_EQ(text(82, QStringLiteral("/xg_mm/"),
                   {{QStringLiteral("w"), QStringLiteral("开店")}, {QStringLiteral("p"), QStringLiteral("newpass1")}}),
              QStringLiteral("修改成功"));
    // The old password no longer signs in.
    EXPECT_EQ(text(82, QStringLiteral("/sign/")), QStringLiteral("用户名或密码错误"));
}
