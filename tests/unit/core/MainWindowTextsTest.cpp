// The main window's small texts: account summary, server choosers, contact links, the region and
// channel lists, whole numbers.
#include "core/service/AccountSummary.h"
#include "core/service/ChannelChoice.h"
#include "core/service/ContactLinks.h"
#include "core/service/RegionList.h"
#include "core/service/ServerChoice.h"
#include "core/text/WholeNumber.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lanque;

namespace {
// Decodes the literal as UTF-8, so the Chinese texts come out right only if the compiler also
// stores narrow literals as UTF-8.
QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

TEST(AccountSummary, StatusTexts)
{
    CurrentUser user;
    user.userName = q("demo2026");
    user.balance = q("100.00");
    user.withdrawable = q("12.50");
    user.serviceQq = q("800012345");
    // The application is left at its defaults and no version is set here, so a change of the
    // version needs the expected 版本 text changed as well.
    App application;
    EXPECT_EQ(
        accountSummary::statusTexts(user, application),
        (QStringList{q("用户:demo2026"), q("余额:100.00"), q("可提现:12.50"), q("版本:4.10"), q("客服QQ:800012345")}));
}

TEST(AccountSummary, RefreshReply)
{
    // The first field is the balance and the second the withdrawable sum; fields after them are
    // ignored.
    const auto r = accountSummary::parseRefresh(q("12.50|3.00"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->balance, q("12.50"));
    EXPECT_EQ(r->withdrawable, q("3.00"));
    const auto extra = accountSummary::parseRefresh(q("1|2|3"));
    ASSERT_TRUE(extra.has_value());
    EXPECT_EQ(extra->withdrawable, q("2"));
    // One bar is enough for two fields, even if both are empty. A reply without a bar, such as an
    // error message, gives no value, so a caller can tell it from a refresh with an empty balance.
    const auto empty = accountSummary::parseRefresh(q("|"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->balance.isEmpty());
    for (const char* reply : {"", "12.50", "用户名或密码错误"})
        EXPECT_FALSE(accountSummary::parseRefresh(q(reply)).has_value()) << reply;
}

TEST(ServerChoice, ItemsAndSelection)
{
    // The item text counts servers from 1, while selectedServerChoice returns an index from 0:
    // port 8002 is 2号服务器 at index 1.
    const auto choices = serverChoices({q("8001"), q("8002")});
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0].text, q("1号服务器"));
    EXPECT_EQ(choices[0].port, 8001);
    EXPECT_EQ(choices[1].text, q("2号服务器"));
    // Only the port after the colon is compared, since the choices are made from ports alone; an
    // address without a port selects nothing.
    EXPECT_EQ(selectedServerChoice(choices, q("127.0.0.1:8002")), 1);
    EXPECT_EQ(selectedServerChoice(choices, q("127.0.0.1:9000")), -1);
    EXPECT_EQ(selectedServerChoice(choices, q("127.0.0.1")), -1);
    EXPECT_EQ(selectedServerChoice(serverChoices({q("8001"), q("8001")}), q("h:8001")), 1); // the last one
    EXPECT_EQ(chosenServer(q("127.0.0.1"), 8001), q("127.0.0.1:8001"));
}

TEST(ServerChoice, EmptyListsGiveNoItems)
{
    EXPECT_TRUE(serverChoices({}).isEmpty());
    EXPECT_TRUE(serverChoices({QString()}).isEmpty()); // what an empty port list text splits into
    EXPECT_EQ(selectedServerChoice({}, q("h:8001")), -1);
}

TEST(ContactLinks, SiteAndCustomerService)
{
    EXPECT_EQ(contactLinks::site(q("127.0.0.1:28080")).toString(), q("http://127.0.0.1:28080/"));
    // Keys without a value stay in the query with their equals sign.
    EXPECT_EQ(contactLinks::customerService(q("www.example.cn")).toString(),
              q("http://www.example.cn/index/index/home"
                "?visiter_id=&visiter_name=&avatar=&business_id=2&groupid=0&special=2"));
}

TEST(ContactLinks, QqChatOnlyForANumber)
{
    EXPECT_EQ(contactLinks::qqChat(q("800012345")).toString(), q("tencent://message/?uin=800012345&Site=&Menu=yes"));
    // The number becomes part of a link, so only plain ASCII digits pass: full-width digits, a
    // leading space and text that would add a key or a path are refused. Length is limited too;
    // nine digits pass and thirteen do not.
    for (const char* qq : {"", "80001a", "800&uin=1", "１２３", " 800", "1234567890123", "8000/../x"})
        EXPECT_FALSE(contactLinks::qqChat(q(qq)).isValid()) << qq;
}

TEST(RegionList, ThirtyThreeEntriesWithLiaoningTwice)
{
    const QStringList& entries = regionEntries();
    ASSERT_EQ(entries.size(), 33);
    // The repeated name is expected. A lookup by text stops at index 9, so the entry at 16 can be
    // told apart only by its position.
    EXPECT_EQ(entries.count(q("辽宁")), 2);
    EXPECT_EQ(entries[9], q("辽宁"));
    EXPECT_EQ(entries[16], q("辽宁"));
    EXPECT_EQ(entries.first(), q("北京"));
    EXPECT_EQ(entries.last(), q("香港"));
    EXPECT_FALSE(entries.contains(DefaultRegion));
}

TEST(ChannelChoice, WindowsOfTheItems)
{
    EXPECT_EQ(channelChoice::channelItems(),
              (QStringList{q("默认"), q("通道2"), q("通道3"), q("通道4"), q("通道5"), q("通道6"), q("国外号")}));
    // 通道5 is the one tested item whose window bears another name. The default item and 通道1, which
    // is not in this list, give an empty title.
    EXPECT_EQ(channelChoice::windowTitle(q("通道5")), q("国内号"));
    EXPECT_EQ(channelChoice::windowTitle(q("通道3")), q("通道3"));
    EXPECT_EQ(channelChoice::windowTitle(q("国外号")), q("国外号"));
    EXPECT_EQ(channelChoice::windowTitle(q("默认")), QString());
    EXPECT_EQ(channelChoice::windowTitle(q("通道1")), QString());
    // The records list starts with 通道1 where channelItems starts with 默认. Both have seven entries,
    // so their sizes do not tell them apart.
    EXPECT_EQ(channelChoice::recordsChannelItems().first(), q("通道1"));
    EXPECT_EQ(channelChoice::recordsChannelItems().size(), 7);
}

TEST(WholeNumber, ReadsLikeTheClient)
{
    struct Case {
        const char* text;
        int value;
    };
    // Leading spaces and one sign are accepted, then digits are read up to the first other
    // character: "12ab" gives 12 and "0x10" stops at the x with 0. Text that starts with no number
    // gives 0, and a value beyond the int range is clamped to the nearer end instead of wrapping.
    const Case cases[] = {
        {"1234", 1234},
        {"12ab", 12},
        {"", 0},
        {"abc", 0},
        {"  7", 7},
        {"-5", -5},
        {"+8", 8},
        {"0x10", 0},
        {"1 2", 1},
        {"发短信项目", 0},
        {"99999999999", std::numeric_limits<int>::max()},
        {"-99999999999", std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wholeNumber(q(c.text)), c.value) << c.text;
}
