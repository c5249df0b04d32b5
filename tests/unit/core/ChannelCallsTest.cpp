#include "core/service/ChannelCalls.h"

#include <gtest/gtest.h>

using namespace lanque;

namespace {

ServerTable servers()
{
    ServerTable table;
    table.host = QStringLiteral("h");
    table.formFixedAddresses(0);
    return table;
}

const Credentials user{QStringLiteral("demo2026"), QStringLiteral("pw")};
const QString signedIn = QStringLiteral("username=demo2026&password=pw");

// The codes of the channel's options for these choice texts (one per option, in the channel's order).
QStringList codes(const ChannelSpec& spec, const QStringList& choices)
{
    QStringList out;
    for (qsizetype i = 0; i < spec.options.size(); ++i)
        out.append(spec.options.at(i).code(choices.at(i)));
    return out;
}

} // namespace

TEST(ChannelCalls, EachCallGoesToItsChannelWithItsKeysInOrder)
{
    const ChannelSpec& two = channels::channel2();
    const ChannelSpec& six = channels::channel6();
    const ChannelSpec& exclusive = channels::channel2Exclusive();
    const QString deflt = QStringLiteral("默认");
    struct Case {
        const char* name;
        ServiceCall call;
        QString url;
    } cases[] = {
        {"channel 2 notice", channelCalls::notice(two), QStringLiteral("http://h:82/xm_td2/")},
        {"channel 6 notice", channelCalls::notice(six), QStringLiteral("http://h:82/xm_td6/")},
        {"channel 2 search", channelCalls::search(two, QStringLiteral("a&b")),
         QStringLiteral("http://h:18906/jm_ssxm/") + signedIn + QStringLiteral("&ss=a%26b")},
        {"channel 6 search", channelCalls::search(six, QStringLiteral("x")),
         QStringLiteral("http://h:18907/jm_ssxm/") + signedIn + QStringLiteral("&ss=x")},
        {"channel 2 take, defaults", channelCalls::take(two, QStringLiteral("5001"), codes(two, {deflt, deflt})),
         QStringLiteral("http://h:18906/jm_hqhm/") + signedIn +
             QStringLiteral("&itemid=5001&phonetype=0&phone=&Province=")},
        {"channel 2 take, 广东 实卡",
         channelCalls::take(two, QStringLiteral("5001"), codes(two, {QStringLiteral("广东"), QStringLiteral("实卡")})),
         QStringLiteral("http://h:18906/jm_hqhm/") + signedIn +
             QStringLiteral("&itemid=5001&phonetype=2&phone=&Province=44")},
        {"channel 2 designated, 新疆 虚卡",
         channelCalls::designated(two, QStringLiteral("5001"),
                                  codes(two, {QStringLiteral("新疆"), QStringLiteral("虚卡")}),
                                  QStringLiteral("13800138000")),
         QStringLiteral("http://h:18906/jm_hqhm/") + signedIn +
             QStringLiteral("&itemid=5001&phonetype=1&phone=13800138000")},
        {"channel 6 take, defaults", channelCalls::take(six, QStringLiteral("5002"), codes(six, {deflt, deflt, deflt})),
         QStringLiteral("http://h:18907/jm_hqhm/") + signedIn +
             QStringLiteral("&itemid=5002&isp=0&card=0&area=&phone=")},
        {"channel 6 designated, 北京 电信 正常号段",
         channelCalls::designated(
             six, QStringLiteral("5002"),
             codes(six, {QStringLiteral("北京"), QStringLiteral("电信"), QStringLiteral("正常号段")}),
             QStringLiteral("13800138000")),
         QStringLiteral("http://h:18907/jm_hqhm/") + signedIn +
             QStringLiteral("&itemid=5002&isp=3&card=2&area=%E5%8C%97%E4%BA%AC&phone=13800138000")},
        {"channel 2 poll", channelCalls::poll(two, QStringLiteral("95001"), QStringLiteral("138"), QStringLiteral("7")),
         QStringLiteral("http://h:18906/qm_xm/") + signedIn +
             QStringLiteral("&project_id=95001&phone_num=138&order=7")},
        {"channel 6 release", channelCalls::release(six, QStringLiteral("5002"), QStringLiteral("138")),
         QStringLiteral("http://h:18907/jm_sfhm/") + signedIn + QStringLiteral("&project_id=5002&phone_num=138")},
        {"exclusive search", channelCalls::search(exclusive, QStringLiteral("快")),
         QStringLiteral("http://h:18906/jm_zsssgjz/") + signedIn + QStringLiteral("&ss=%E5%BF%AB")},
        {"exclusive list", channelCalls::exclusiveList(exclusive, QStringLiteral("6001")),
         QStringLiteral("http://h:18906/jm_zsssxm/") + signedIn + QStringLiteral("&ss=6001")},
        {"exclusive take, 上海 实卡",
         channelCalls::take(exclusive, QStringLiteral("7001"),
                            codes(exclusive, {QStringLiteral("上海"), QStringLiteral("实卡")})),
         QStringLiteral("http://h:18906/jm_zshqhm/") + signedIn +
             QStringLiteral("&itemid=7001&phonetype=2&phone=&Province=31")},
        {"exclusive designated sends the province after the number",
         channelCalls::designated(exclusive, QStringLiteral("7001"), codes(exclusive, {QStringLiteral("上海"), deflt}),
                                  QStringLiteral("13800138000")),
         QStringLiteral("http://h:18906/jm_zshqhm/") + signedIn +
             QStringLiteral("&itemid=7001&phonetype=0&phone=13800138000&Province=31")},
        {"exclusive poll",
         channelCalls::poll(exclusive, QStringLiteral("97001"), QStringLiteral("138"), QStringLiteral("7")),
         QStringLiteral("http://h:18906/zsqm_xm/") + signedIn +
             QStringLiteral("&project_id=97001&phone_num=138&order=7")},
        {"exclusive release", channelCalls::release(exclusive, QStringLiteral("97001"), QStringLiteral("138")),
         QStringLiteral("http://h:18906/zsjm_sfhm/") + signedIn + QStringLiteral("&project_id=97001&phone_num=138")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call.url(servers(), user), c.url) << c.name;
}

TEST(ChannelCalls, ProvincesRunDownTheColumnsWithTheirCodes)
{
    const auto& provinces = channels::provinceCodes();
    ASSERT_EQ(provinces.size(), 31);
    EXPECT_EQ(provinces.first(), qMakePair(QStringLiteral("北京"), QStringLiteral("11")));
    EXPECT_EQ(provinces.at(10), qMakePair(QStringLiteral("浙江"), QStringLiteral("33")));
    EXPECT_EQ(provinces.at(11), qMakePair(QStringLiteral("安徽"), QStringLiteral("34")));
    EXPECT_EQ(provinces.last(), qMakePair(QStringLiteral("新疆"), QStringLiteral("65")));
    // A text that is no choice sends nothing.
    EXPECT_EQ(channels::channel2().options.first().code(QStringLiteral("火星")), QString());
}

TEST(ChannelReplies, ATakeNeedsTheSuccessMarkerAndFourFields)
{
    const auto taken = channelReplies::taken(QStringLiteral("获取成功|95001|13800138000|77"));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->pollProjectId, QStringLiteral("95001"));
    EXPECT_EQ(taken->number, QStringLiteral("13800138000"));
    EXPECT_EQ(taken->orderId, QStringLiteral("77"));
    EXPECT_FALSE(channelReplies::taken(QStringLiteral("获取成功|95001|13800138000")));
    EXPECT_FALSE(channelReplies::taken(QStringLiteral("余额不足|1|2|3")));
    EXPECT_FALSE(channelReplies::taken(QString()));
}

TEST(ChannelReplies, RecordsOnlyFromAReplyWithTheMarker)
{
    EXPECT_EQ(channelReplies::recordItems(QStringLiteral("[1]a</br></br>[2]b")),
              (QStringList{QStringLiteral("[1]a"), QString(), QStringLiteral("[2]b")}));
    EXPECT_TRUE(channelReplies::recordItems(QStringLiteral("[1]a")).isEmpty());
}
