/*
 * Checks the docking lists and the account records by passing the service's replies to the
 * client's own parsers in docking and records, so that both sides must agree on the format. The
 * docking tests change a user's list through join, restore and delete requests and fetch it again
 * after each change. The record tests compare row counts and a few fields with the demo data.
 */
#include "ServiceFixture.h"

#include "core/service/DockingRecord.h"
#include "core/service/RecordReplies.h"
#include "service/ServicePorts.h"

using namespace lanque;
using namespace lanque::service;

namespace {
const int AccountPort = ports::AccountServers[0];

// The join, restore and delete endpoints all take the docking code under this one key.
RequestKeys code(const QString& value)
{
    return {{QStringLiteral("d"), value}};
}
} // namespace

using Dockings = ServiceFixture;

TEST_F(Dockings, PublicListHasMoreThanTheClientShowsWithoutKeyword)
{
    const QString reply = text(AccountPort, QStringLiteral("/yh_zs_gk_lb/"));
    EXPECT_EQ(docking::recordTexts(reply).size(), DemoData::PublicDockingCount);
    // The service sends the full list; the client's parser cuts it to PublicRowLimit rows when the
    // keyword is empty.
    EXPECT_EQ(docking::publicRows(reply, {}).size(), docking::PublicRowLimit);
    for (const QString& record : docking::recordTexts(reply))
        EXPECT_EQ(record.split(QStringLiteral("#c-")).size(), DockingRecord::FieldCount);
    EXPECT_TRUE(reply.contains(QStringLiteral("(发送短信)")));
}

TEST_F(Dockings, JoinDeleteAndRestoreChangeTheOwnList)
{
    // Each call fetches the list anew, so it shows the effect of the requests made before it.
    const auto own = [&] { return docking::ownRows(text(AccountPort, QStringLiteral("/yh_zs_lb/"))); };
    // Ends the test if the list is short, since the next line reads its first row.
    ASSERT_EQ(own().size(), 2);
    EXPECT_EQ(own()[0][docking::StateColumn], QStringLiteral("暂停"));

    EXPECT_EQ(text(AccountPort, QStringLiteral("/yh_zs_jr/"), code(DemoData::PrivateDockingCode)),
              QStringLiteral("加入对接成功"));
    EXPECT_EQ(text(AccountPort, QStringLiteral("/yh_zs_jr/"), code(DemoData::PrivateDockingCode)),
              QStringLiteral("您已加入该对接"));
    EXPECT_EQ(text(AccountPort, QStringLiteral("/yh_zs_jr/"), code(QStringLiteral("NOSUCHCODE00000"))),
              QStringLiteral("对接码不存在"));
    ASSERT_EQ(own().size(), 3);
    // A joined docking goes to the end: the list had two rows, so the new one has index 2. The
    // repeated join and the unknown code added nothing.
    EXPECT_EQ(own()[2][docking::CodeColumn], DemoData::PrivateDockingCode);

    EXPECT_EQ(text(AccountPort, QStringLiteral("/yh_zs_fhzt/"), code(DemoData::PausedDockingCode)),
              QStringLiteral("恢复对接成功"));
    EXPECT_EQ(own()[0][docking::StateColumn], QStringLiteral("正常"));
    // The docking is no longer paused, so restoring it again fails.
    EXPECT_FALSE(replySucceeded(text(AccountPort, QStringLiteral("/yh_zs_fhzt/"), code(DemoData::PausedDockingCode))));

    EXPECT_EQ(text(AccountPort, QStringLiteral("/yh_zs_sc/"), code(DemoData::PausedDockingCode)),
              QStringLiteral("删除对接成功"));
    // Two rows at the start, three after the join and two again after the delete; the second
    // delete finds nothing to remove.
    EXPECT_EQ(own().size(), 2);
    EXPECT_FALSE(replySucceeded(text(AccountPort, QStringLiteral("/yh_zs_sc/"), code(DemoData::PausedDockingCode))));
}

using Records = ServiceFixture;

TEST_F(Records, EveryListHasRowsTheClientShows)
{
    EXPECT_EQ(records::smsRows(text(130, QStringLiteral("/yh_mx/"))).size(), 12);
    EXPECT_EQ(records::withdrawalRows(text(130, QStringLiteral("/tx_mx/"))).size(), 2);
    EXPECT_EQ(records::rechargeRows(text(130, QStringLiteral("/cz_mx/"))).size(), 3);
    EXPECT_EQ(records::referralRows(text(130, QStringLiteral("/tj_mx/"))).size(), 3);
    const QString summary = text(82, QStringLiteral("/tglj/"));
    EXPECT_EQ(summary.split(QLatin1Char('|')).size(), 5);
    // The first four fields are fixed; the fifth is only counted by the split above.
    EXPECT_TRUE(summary.startsWith(QStringLiteral("2|12.50|3|18.60|")));
}

TEST_F(Records, EveryAlternativeChannelAnswersItsOwnLines)
{
    for (const int port : {18902, 18903, 18905, 18906, 18907, 19001}) {
        const QStringList lines = records::channelSmsLines(text(port, QStringLiteral("/cxjl/")));
        ASSERT_EQ(lines.size(), 3) << port;
        // The remainder is the channel's number, for example 18906 % 100 = 6 and 19001 % 100 = 1,
        // so each port must answer with lines of its own.
        EXPECT_TRUE(lines[0].contains(QString::number(port % 100))) << port;
    }
    // The main channel's records are not served there.
    EXPECT_EQ(call(130, QStringLiteral("/cxjl/")).status, 404);
}
