/*
 * Runs the alternative channels through their cycle: search for a project, take a number, poll for
 * its SMS, release the number. The fields of the take reply supply the keys of the later requests,
 * so the steps of a test depend on their order. Messages arrive when a test calls
 * deliverChannelSmsNow() on the service's state, which lets it check the poll both before and
 * after. Each channel has its own reply format, and the expectations spell these out.
 */
#include "ServiceFixture.h"

#include "data/ChannelSearch.h"

using namespace lanque;
using namespace lanque::service;

namespace {
// Base ports, which the fixture's helpers take; the port really listened on can differ by the
// service's offset.
constexpr int Channel2 = 18906;
constexpr int Channel6 = 18907;
} // namespace

class Channels : public ServiceFixture {};

TEST_F(Channels, SearchAnswersJsonWhoseQuotedNamesTheClientReads)
{
    for (const int port : {Channel2, Channel6}) {
        const auto items = channelSearchItems(
            text(port, QStringLiteral("/jm_ssxm/"), {{QStringLiteral("ss"), QStringLiteral("快手")}}));
        // The result may be empty, so it is checked before *items reads it; the streamed port
        // tells which channel failed.
        ASSERT_TRUE(items) << port;
        EXPECT_EQ(*items, QStringList{QStringLiteral("[5001]《快手 极速版》 - {价格}：0.8")}) << port;
    }
    EXPECT_EQ(open(82, QStringLiteral("/xm_td6/")).text(), QStringLiteral("通道6公告：可按运营商、号段和地区取号。"));
}

TEST_F(Channels, ATakenNumberGetsItsSmsWhenItArrivesAndIsReleasedOnce)
{
    // An empty phone leaves the choice of number to the service. In the reply, field 1 is the
    // outcome and fields 2 to 4 are the project, number and order that the poll sends back.
    const Fields taken(text(Channel2, QStringLiteral("/jm_hqhm/"),
                            {{QStringLiteral("itemid"), DemoData::ChannelProjectId},
                             {QStringLiteral("phonetype"), QStringLiteral("0")},
                             {QStringLiteral("phone"), QString()},
                             {QStringLiteral("Province"), QString()}}));
    ASSERT_EQ(taken.at(1), QStringLiteral("获取成功"));
    const RequestKeys poll{{QStringLiteral("project_id"), taken.at(2)},
                           {QStringLiteral("phone_num"), taken.at(3)},
                           {QStringLiteral("order"), taken.at(4)}};
    // Nothing has been delivered yet, so this poll must not succeed; otherwise the success after
    // the delivery would prove nothing.
    EXPECT_FALSE(text(Channel2, QStringLiteral("/qm_xm/"), poll).contains(QStringLiteral("获取成功")));
    // The order is channel 2's: channel 6 does not know it.
    EXPECT_EQ(text(Channel6, QStringLiteral("/qm_xm/"), poll), QStringLiteral("订单不存在"));
    // Makes the SMS arrive at this moment, so the test needs no waiting or timing.
    ASSERT_TRUE(service.state().deliverChannelSmsNow(taken.at(3)));
    EXPECT_TRUE(text(Channel2, QStringLiteral("/qm_xm/"), poll).startsWith(QStringLiteral("获取成功|【快手】")));
    // A release names the project and the number but not the order.
    const RequestKeys release{{QStringLiteral("project_id"), DemoData::ChannelProjectId},
                              {QStringLiteral("phone_num"), taken.at(3)}};
    EXPECT_EQ(text(Channel2, QStringLiteral("/jm_sfhm/"), release), QStringLiteral("释放成功"));
    // The first release gave the number back, so the same request now gets another answer.
    EXPECT_NE(text(Channel2, QStringLiteral("/jm_sfhm/"), release), QStringLiteral("释放成功"));
}

TEST_F(Channels, ExclusiveProjectsAreRecordsOfTheirProject)
{
    const QString found =
        text(Channel2, QStringLiteral("/jm_zsssgjz/"), {{QStringLiteral("ss"), QStringLiteral("快手")}});
    // The keyword matches two exclusive projects, with "</br>" between the records.
    EXPECT_EQ(splitRecords(found, QStringLiteral("</br>")).size(), 2);
    // Here the search text is a project's id, 6001, and the answer lists exclusive projects under
    // ids of their own, such as 7001.
    const QString listed =
        text(Channel2, QStringLiteral("/jm_zsssxm/"), {{QStringLiteral("ss"), QStringLiteral("6001")}});
    EXPECT_TRUE(listed.startsWith(QStringLiteral("[7001]《快手专属A》 共享商UID:10086</br>")));
    // A filled phone key asks for that very number, and the reply must name it.
    const Fields taken(text(Channel2, QStringLiteral("/jm_zshqhm/"),
                            {{QStringLiteral("itemid"), DemoData::ExclusiveProjectId},
                             {QStringLiteral("phonetype"), QStringLiteral("0")},
                             {QStringLiteral("phone"), QStringLiteral("13912345678")},
                             {QStringLiteral("Province"), QString()}}));
    EXPECT_EQ(taken.at(3), QStringLiteral("13912345678"));
    // Exclusive numbers have their own release endpoint, and the project id sent to it is the one
    // from the take reply.
    EXPECT_EQ(text(Channel2, QStringLiteral("/zsjm_sfhm/"),
                   {{QStringLiteral("project_id"), taken.at(2)}, {QStringLiteral("phone_num"), taken.at(3)}}),
              QStringLiteral("释放成功"));
}

TEST_F(Channels, Channel3AnswersTheNumberItselfAndReleasesWithSuccess)
{
    constexpr int Channel3 = 18902;
    const RequestKeys designated{{QStringLiteral("phone"), QStringLiteral("447700900123")},
                                 {QStringLiteral("province"), QStringLiteral("全部归属地")},
                                 {QStringLiteral("cardType"), QStringLiteral("全部")}};
    // The reply is the bare number, with no outcome text or further fields, so it is compared
    // whole.
    EXPECT_EQ(text(Channel3, QStringLiteral("/jm_hqhm/"), designated), QStringLiteral("447700900123"));
    // The number is still held from the take above, so asking for it again is an error.
    EXPECT_TRUE(text(Channel3, QStringLiteral("/jm_hqhm/"), designated).startsWith(QStringLiteral("ERROR")));
    const RequestKeys poll{{QStringLiteral("phone"), QStringLiteral("447700900123")},
                           {QStringLiteral("keyWord"), QStringLiteral("青竹")}};
    // While no SMS has come the reply lacks the number; once delivered, the reply begins with it.
    // The keyword "青竹" is the sender name within the brackets of the message.
    EXPECT_FALSE(text(Channel3, QStringLiteral("/qm_xm/"), poll).contains(QStringLiteral("447700900123")));
    ASSERT_TRUE(service.state().deliverChannelSmsNow(QStringLiteral("447700900123")));
    EXPECT_TRUE(text(Channel3, QStringLiteral("/qm_xm/"), poll).startsWith(QStringLiteral("447700900123|【青竹】")));
    const RequestKeys release{{QStringLiteral("phone"), QStringLiteral("447700900123")}};
    EXPECT_EQ(text(Channel3, QStringLiteral("/jm_sfhm/"), release), QStringLiteral("SUCCESS"));
    EXPECT_NE(text(Channel3, QStringLiteral("/jm_sfhm/"), release), QStringLiteral("SUCCESS"));
}

TEST_F(Channels, KeywordChannelsSupplyTheirCardTypesWithoutCredentials)
{
    // open() sends no user name or password, and the card types must come all the same.
    EXPECT_EQ(open(19001, QStringLiteral("/jmss/")).text(),
              QStringLiteral("点我选择国家代号</br>英国号</br>波兰号</br>美国号</br>德国号"));
    EXPECT_EQ(open(18905, QStringLiteral("/jmss/")).text(), QStringLiteral("移动</br>联通</br>电信"));
    // A take under a card type hands out a number with its prefix.
    const Fields taken(text(19001, QStringLiteral("/jm_hqhm/"),
                            {{QStringLiteral("keywords"), QStringLiteral("Code")},
                             {QStringLiteral("cardType"), QStringLiteral("波兰号")},
                             {QStringLiteral("filterate"), QStringLiteral("1")}}));
    EXPECT_EQ(taken.at(1), QStringLiteral("获取成功"));
    // The card type asked for is the Polish one, and 48 is Poland's country code.
    EXPECT_TRUE(taken.at(2).startsWith(QStringLiteral("48"))) << taken.at(2).toStdString();
}
