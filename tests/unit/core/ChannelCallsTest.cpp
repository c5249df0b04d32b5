/*
 * Checks the requests that number channels send and how their replies are read. A ChannelSpec
 * describes a channel's options, a call is built from it with the user's choices, and only then do
 * a server table and credentials turn that call into a URL. The tests compare whole URLs, so port,
 * path, key order and percent-encoding are all fixed. The reply tests follow the same course: a
 * take gives a number, polls wait for its message, and a release gives it back. Shared lists and
 * records are split into items at the end.
 */
#include "core/service/ChannelCalls.h"

#include <gtest/gtest.h>

using namespace lanque;

namespace {

// The host goes in before the addresses are formed, and every expected URL in the tables starts
// with it.
ServerTable servers()
{
    ServerTable table;
    table.host = QStringLiteral("h");
    table.formFixedAddresses(0);
    return table;
}

const Credentials user{QStringLiteral("demo2026"), QStringLiteral("pw")};
// The sign-in part that most of the expected URLs begin their keys with. Name and password hold no
// character that needs percent-encoding, so it can be compared as plain text. The notice and card
// type addresses go without it.
const QString signedIn = QStringLiteral("username=demo2026&password=pw");

// The codes of the channel's options for these choice texts (one per option, in the channel's order).
QStringList codes(const ChannelSpec& spec, const QStringList& choices)
{
    // Needs one choice for each option, since at() must not go past the end. For channel 2, "广东"
    // and "实卡" become "44" and "2". This is the order of the options, not of the URL, where
    // phonetype=2 comes before Province=44.
    QStringList out;
    for (qsizetype i = 0; i < spec.options.size(); ++i)
        out.append(spec.options.at(i).code(choices.at(i)));
    return out;
}

} // namespace

// The same function gives different keys for different channels. A designated number on channel 2
// drops the Province key, so "新疆" leaves no trace in the URL, while the exclusive channel sends
// Province after the number. The search for "a&b" must arrive as a%26b, or the "&" would start a
// new key.
TEST(ChannelCalls, EachCallGoesToItsChannelWithItsKeysInOrder)
{
    const ChannelSpec& two = channels::channel2();
    // Channel 6 sends the area as percent-encoded text, where channel 2 sends a province code. Its
    // release names the selected project 5002, while its held number also carries 95002 for
    // polling.
    const ChannelSpec& six = channels::channel6();
    // Shares port 18906 with channel 2 and differs in its paths. Its poll and its release both
    // send the second id, 97001, not the selected project 7001.
    const ChannelSpec& exclusive = channels::channel2Exclusive();
    // The default choice still has a code: it gives phonetype 0 for the card and an empty value
    // for the province, whose key is sent all the same.
    const QString deflt = QStringLiteral("默认");
    struct Case {
        const char* name;
        // Holds neither server nor user, so the table can be built first and the loop supplies
        // both.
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
        {"channel 2 poll",
         channelCalls::poll(
             two, {QStringLiteral("5001"), QStringLiteral("95001"), QStringLiteral("138"), QStringLiteral("7"), {}}),
         QStringLiteral("http://h:18906/qm_xm/") + signedIn +
             QStringLiteral("&project_id=95001&phone_num=138&order=7")},
        {"channel 6 release",
         channelCalls::release(six, {QStringLiteral("5002"), QStringLiteral("95002"), QStringLiteral("138"), {}, {}}),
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
         channelCalls::poll(
             exclusive,
             {QStringLiteral("7001"), QStringLiteral("97001"), QStringLiteral("138"), QStringLiteral("7"), {}}),
         QStringLiteral("http://h:18906/zsqm_xm/") + signedIn +
             QStringLiteral("&project_id=97001&phone_num=138&order=7")},
        {"exclusive release",
         channelCalls::release(exclusive,
                               {QStringLiteral("7001"), QStringLiteral("97001"), QStringLiteral("138"), {}, {}}),
         QStringLiteral("http://h:18906/zsjm_sfhm/") + signedIn + QStringLiteral("&project_id=97001&phone_num=138")},
    };
    // The URL is compared as one string, so a key that is missing, added or moved fails the row,
    // and the name tells which one.
    for (const Case& c : cases)
        EXPECT_EQ(c.call.url(servers(), user), c.url) << c.name;
}

TEST(ChannelCalls, ChannelsThreeFourAndTheKeywordChannelsSendTheirKeysInOrder)
{
    // Channel 3 sends the choice texts themselves, percent-encoded, even for the defaults. Its
    // take leaves the keyword out and sends an empty phone key; the keyword goes out with the
    // poll.
    const ChannelSpec& three = channels::channel3();
    // Channel 4 has two modes, and without a mode argument the call is an ordinary one. The
    // exclusive mode uses other paths and drops the operator key, so the "联通" choice has no effect
    // there, while the ordinary call sends operator=2 for it.
    const ChannelSpec& four = channels::channel4();
    // The card types come from the service through suppliedChoices(), so the rows pass the option
    // values directly instead of going through codes(). An untouched card type is an empty value,
    // and its key is still sent.
    const ChannelSpec& foreign = channels::foreignNumbers();
    // Asking for a designated number uses another path and puts the number key in the place of
    // filterate, so the filter value passed in is not sent.
    const ChannelSpec& domestic = channels::domesticNumbers();
    // The five values all differ, so a URL shows which of them a channel sends: selected project,
    // poll project, number, order and keyword. Channel 4 polls with 5001 and not 95001, channel 3
    // polls with the number and the keyword, and the foreign channel with the number alone.
    const ChannelHeld held{QStringLiteral("5001"), QStringLiteral("95001"), QStringLiteral("138"), QStringLiteral("7"),
                           QStringLiteral("青竹")};
    const QString mobile = QStringLiteral("13800138000");
    struct Case {
        const char* name;
        ServiceCall call;
        QString url;
    } cases[] = {
        {"channel 4 notice", channelCalls::notice(four), QStringLiteral("http://h:82/xm_td4/")},
        {"channel 3 notice", channelCalls::notice(three), QStringLiteral("http://h:82/xm_td3/")},
        {"国外号 notice", channelCalls::notice(foreign), QStringLiteral("http://h:82/xm_gwh/")},
        {"国内号 notice", channelCalls::notice(domestic), QStringLiteral("http://h:82/xm_td5/")},
        {"channel 4 search", channelCalls::search(four, QStringLiteral("x")),
         QStringLiteral("http://h:18903/jm_ssxm/") + signedIn + QStringLiteral("&ss=x")},
        {"channel 4 exclusive list", channelCalls::exclusiveList(four, QStringLiteral("5001")),
         QStringLiteral("http://h:18903/jm_zsssxm/") + signedIn + QStringLiteral("&id=5001")},
        {"channel 4 take, ordinary, 虚卡",
         channelCalls::take(four, QStringLiteral("5001"), codes(four, {QStringLiteral("虚卡")})),
         QStringLiteral("http://h:18903/jm_hqhm/") + signedIn + QStringLiteral("&project_id=5001&operator=5")},
        {"channel 4 take, exclusive",
         channelCalls::take(four, QStringLiteral("8001"), codes(four, {QStringLiteral("默认")}),
                            ChannelMode::Exclusive),
         QStringLiteral("http://h:18903/jm_zshqhm/") + signedIn + QStringLiteral("&project_id=8001")},
        {"channel 4 designated, ordinary, 联通",
         channelCalls::designated(four, QStringLiteral("5001"), codes(four, {QStringLiteral("联通")}), mobile),
         QStringLiteral("http://h:18903/jm_zdhqhm/") + signedIn +
             QStringLiteral("&project_id=5001&operator=2&phone_num=13800138000")},
        {"channel 4 designated, exclusive",
         channelCalls::designated(four, QStringLiteral("8001"), codes(four, {QStringLiteral("联通")}), mobile,
                                  ChannelMode::Exclusive),
         QStringLiteral("http://h:18903/jm_zszdhqhm/") + signedIn +
             QStringLiteral("&project_id=8001&phone_num=13800138000")},
        {"channel 4 poll sends the selected project", channelCalls::poll(four, held),
         QStringLiteral("http://h:18903/qm_xm/") + signedIn + QStringLiteral("&project_id=5001&phone_num=138&order=7")},
        {"channel 4 release sends only the number", channelCalls::release(four, held),
         QStringLiteral("http://h:18903/jm_sfhm/") + signedIn + QStringLiteral("&phone_num=138")},
        {"channel 3 take, defaults",
         channelCalls::take(three, QStringLiteral("青竹"),
                            codes(three, {QStringLiteral("全部归属地"), QStringLiteral("全部")})),
         QStringLiteral("http://h:18902/jm_hqhm/") + signedIn +
             QStringLiteral(
                 "&phone=&province=%E5%85%A8%E9%83%A8%E5%BD%92%E5%B1%9E%E5%9C%B0&cardType=%E5%85%A8%E9%83%A8")},
        {"channel 3 designated, 北京 实卡",
         channelCalls::designated(three, QStringLiteral("青竹"),
                                  codes(three, {QStringLiteral("北京"), QStringLiteral("实卡")}), mobile),
         QStringLiteral("http://h:18902/jm_hqhm/") + signedIn +
             QStringLiteral("&phone=13800138000&province=%E5%8C%97%E4%BA%AC&cardType=%E5%AE%9E%E5%8D%A1")},
        {"channel 3 poll sends the keyword", channelCalls::poll(three, held),
         QStringLiteral("http://h:18902/qm_xm/") + signedIn + QStringLiteral("&phone=138&keyWord=%E9%9D%92%E7%AB%B9")},
        {"channel 3 release", channelCalls::release(three, held),
         QStringLiteral("http://h:18902/jm_sfhm/") + signedIn + QStringLiteral("&phone=138")},
        {"国外号 card types", channelCalls::suppliedChoices(foreign, foreign.options.first()),
         QStringLiteral("http://h:19001/jmss/")},
        {"国内号 card types", channelCalls::suppliedChoices(domestic, domestic.options.first()),
         QStringLiteral("http://h:18905/jmss/")},
        {"国外号 take, untouched card type, filter on",
         channelCalls::take(foreign, QStringLiteral("Code"), {QString(), QStringLiteral("1")}),
         QStringLiteral("http://h:19001/jm_hqhm/") + signedIn + QStringLiteral("&keywords=Code&cardType=&filterate=1")},
        {"国内号 designated sends the number, not the filter",
         channelCalls::designated(domestic, QStringLiteral("Code"), {QStringLiteral("移动"), QStringLiteral("0")},
                                  mobile),
         QStringLiteral("http://h:18905/zdjm_hqhm/") + signedIn +
             QStringLiteral("&keywords=Code&cardType=%E7%A7%BB%E5%8A%A8&number=13800138000")},
        {"国外号 poll", channelCalls::poll(foreign, held),
         QStringLiteral("http://h:19001/qm_xm/") + signedIn + QStringLiteral("&phone=138")},
        {"国内号 release", channelCalls::release(domestic, held),
         QStringLiteral("http://h:18905/jm_sfhm/") + signedIn + QStringLiteral("&phone=138")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call.url(servers(), user), c.url) << c.name;
}

// The prefix is added only when the number does not already start with it: for "英国号" 7700900123
// gets 44 in front, and 447700900123 stays as it is. The test is for the code of the chosen type,
// so the same 447700900123 under "波兰号" still gets 48. A type without a known code, or no type at
// all, leaves the number alone.
TEST(ChannelCalls, ADesignatedNumberGetsTheDiallingCodeOfItsCardType)
{
    const ChannelSpec& foreign = channels::foreignNumbers();
    struct Case {
        const char* cardType;
        const char* number;
        const char* sent;
    } cases[] = {
        {"英国号", "7700900123", "447700900123"},   {"波兰号", "7700900123", "487700900123"},
        {"英国号", "447700900123", "447700900123"}, {"波兰号", "447700900123", "48447700900123"},
        {"美国号", "7700900123", "7700900123"},     {"", "7700900123", "7700900123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(channels::withDiallingCode(foreign, QString::fromUtf8(c.cardType), QString::fromUtf8(c.number)),
                  QString::fromUtf8(c.sent))
            << c.cardType << " " << c.number;
}

// The title is the key for finding a channel, so a window whose title is not in the table gets no
// channel.
TEST(ChannelCalls, EveryWindowTitleHasItsChannel)
{
    for (const char* title : {"通道2", "通道3", "通道4", "通道6", "通道2[专属项目]", "国外号", "国内号"}) {
        const ChannelSpec* spec = channels::byTitle(QString::fromUtf8(title));
        // The lookup returns a pointer that is null for an unknown title, so the test must stop
        // before reading from it.
        ASSERT_TRUE(spec) << title;
        EXPECT_EQ(spec->title, QString::fromUtf8(title));
    }
    // The match is for the whole title: this one starts with a known title and still finds
    // nothing.
    EXPECT_FALSE(channels::byTitle(QStringLiteral("国外号[租用]")));
}

// The name and code of a province stand in one pair, and a pair in the wrong place would give the
// user numbers from another province. The test takes both ends and two neighbours in the middle,
// 33 and 34, to catch a shifted or missing entry.
TEST(ChannelCalls, ProvincesRunDownTheColumnsWithTheirCodes)
{
    const auto& provinces = channels::provinceCodes();
    // The positions below are only valid if the list has its full length, so a wrong size ends the
    // test.
    ASSERT_EQ(provinces.size(), 31);
    EXPECT_EQ(provinces.first(), qMakePair(QStringLiteral("北京"), QStringLiteral("11")));
    EXPECT_EQ(provinces.at(10), qMakePair(QStringLiteral("浙江"), QStringLiteral("33")));
    EXPECT_EQ(provinces.at(11), qMakePair(QStringLiteral("安徽"), QStringLiteral("34")));
    EXPECT_EQ(provinces.last(), qMakePair(QStringLiteral("新疆"), QStringLiteral("65")));
    // A text that is no choice sends nothing.
    EXPECT_EQ(channels::channel2().options.first().code(QStringLiteral("火星")), QString());
}

// In this form the fields are the success marker, the project id for polling, the number and the
// order. That id is kept apart from the project the user selected, because some channels must poll
// with it.
TEST(ChannelReplies, ATakeNeedsTheSuccessMarkerAndFourFields)
{
    const auto taken =
        channelReplies::taken(TakeReplyForm::PollProjectNumberOrder, QStringLiteral("获取成功|95001|13800138000|77"));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->pollProjectId, QStringLiteral("95001"));
    EXPECT_EQ(taken->number, QStringLiteral("13800138000"));
    EXPECT_EQ(taken->orderId, QStringLiteral("77"));
    const auto form = TakeReplyForm::PollProjectNumberOrder;
    // Three fields are refused even with the marker, since the order would be missing. The next
    // reply has four fields but no marker and is refused as well, so both conditions are needed.
    EXPECT_FALSE(channelReplies::taken(form, QStringLiteral("获取成功|95001|13800138000")));
    EXPECT_FALSE(channelReplies::taken(form, QStringLiteral("余额不足|1|2|3")));
    EXPECT_FALSE(channelReplies::taken(form, QString()));
}

// NumberOrder needs the marker and two more fields. Number needs only one more and takes the
// blanks out, so "44 7700 900123" becomes 447700900123, while a field of blanks is no number.
// WholeNumber has no marker: the reply itself must be the number once the line end is cut off, so
// "ERROR 13800138000" is refused although it contains one.
TEST(ChannelReplies, EachTakeFormNamesItsNumberOrNone)
{
    struct Case {
        TakeReplyForm form;
        const char* reply;
        const char* number; // nullptr: no number, the window stays idle
        // Empty for the forms that carry no order, which differs from nullptr: there the reply
        // gives no number at all.
        const char* order;
    } cases[] = {
        {TakeReplyForm::NumberOrder, "获取成功|13800138000|77", "13800138000", "77"},
        {TakeReplyForm::NumberOrder, "获取成功|13800138000", nullptr, nullptr},
        {TakeReplyForm::NumberOrder, "项目不存在|1|2", nullptr, nullptr},
        {TakeReplyForm::Number, "获取成功|44 7700 900123", "447700900123", ""},
        {TakeReplyForm::Number, "获取成功", nullptr, nullptr},
        {TakeReplyForm::Number, "获取成功| ", nullptr, nullptr},
        {TakeReplyForm::WholeNumber, "13800138000", "13800138000", ""},
        {TakeReplyForm::WholeNumber, "447700900123\r\n", "447700900123", ""},
        {TakeReplyForm::WholeNumber, "ERROR:余额不足", nullptr, nullptr},
        {TakeReplyForm::WholeNumber, "ERROR 13800138000", nullptr, nullptr},
        {TakeReplyForm::WholeNumber, "", nullptr, nullptr},
        {TakeReplyForm::WholeNumber, "暂无号码", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto taken = channelReplies::taken(c.form, QString::fromUtf8(c.reply));
        // Rows without a number end here, because there is no result to read and the null pointers
        // are not texts to compare with.
        if (!c.number) {
            EXPECT_FALSE(taken) << c.reply;
            continue;
        }
        // The fields are read through the optional, so a refused reply must end the test first.
        ASSERT_TRUE(taken) << c.reply;
        EXPECT_EQ(taken->number, QString::fromUtf8(c.number)) << c.reply;
        EXPECT_EQ(taken->orderId, QString::fromUtf8(c.order)) << c.reply;
    }
}

TEST(ChannelReplies, PollsReleasesAndTheBracketedTime)
{
    const QString number = QStringLiteral("13800138000");
    // With ContainsNumber the reply has to repeat the held number, and the success marker does not
    // help: "获取成功|等待" is still waiting.
    EXPECT_TRUE(
        channelReplies::pollReceived(PollSuccess::ContainsNumber, QStringLiteral("13800138000|【青竹】123"), number));
    EXPECT_FALSE(channelReplies::pollReceived(PollSuccess::ContainsNumber, QStringLiteral("获取成功|等待"), number));
    // Every string contains the empty string, so without a check of its own an empty number would
    // make any reply look like a received message.
    EXPECT_FALSE(channelReplies::pollReceived(PollSuccess::ContainsNumber, QStringLiteral("任何"), QString()));
    // With Marker the success text is enough, and the number need not appear in the reply.
    EXPECT_TRUE(channelReplies::pollReceived(PollSuccess::Marker, QStringLiteral("获取成功|短信"), number));

    // Month, day and minute have one digit here, which shows that the stamp is written without
    // leading zeros: "3月5日14时7分".
    const QDateTime at(QDate(2026, 3, 5), QTime(14, 7, 0));
    const QString wait = QStringLiteral("等待");
    // The second argument tells whether the message has been received. Progress stamps a reply
    // only while it has not, Every stamps it in the received case too, and None leaves the waiting
    // reply as it came.
    EXPECT_EQ(channelReplies::shownPollReply(PollStamp::Progress, false, wait, at),
              QStringLiteral("等待[2026年3月5日14时7分]"));
    EXPECT_EQ(channelReplies::shownPollReply(PollStamp::Progress, true, wait, at), wait);
    EXPECT_EQ(channelReplies::shownPollReply(PollStamp::Every, true, wait, at),
              QStringLiteral("等待[2026年3月5日14时7分]"));
    EXPECT_EQ(channelReplies::shownPollReply(PollStamp::None, false, wait, at), wait);

    // With true as the first argument the reply must be exactly "SUCCESS"; a blank behind it or a
    // success text in Chinese is refused. With false the wording does not matter, and even a reply
    // that reports a failure counts as released.
    EXPECT_TRUE(channelReplies::released(true, QStringLiteral("SUCCESS")));
    EXPECT_FALSE(channelReplies::released(true, QStringLiteral("SUCCESS ")));
    EXPECT_FALSE(channelReplies::released(true, QStringLiteral("释放成功")));
    EXPECT_TRUE(channelReplies::released(false, QStringLiteral("释放失败")));
}

// The text "共享商UID" must occur in the reply, or there is no list, even if the reply could be cut
// at "</br>". Doubled and trailing separators leave no empty items.
TEST(ChannelReplies, ASharedExclusiveListNeedsTheSharerAndSkipsEmptyPieces)
{
    EXPECT_EQ(channelReplies::sharedExclusiveItems(
                  QStringLiteral("[8001]《A》 共享商UID:1</br></br>[8002]《B》 共享商UID:2</br>")),
              (QStringList{QStringLiteral("[8001]《A》 共享商UID:1"), QStringLiteral("[8002]《B》 共享商UID:2")}));
    // The marker text alone is enough and becomes the only item, since no separator is required
    // here.
    EXPECT_EQ(channelReplies::sharedExclusiveItems(QStringLiteral("共享商UID")),
              QStringList{QStringLiteral("共享商UID")});
    EXPECT_FALSE(channelReplies::sharedExclusiveItems(QStringLiteral("[8001]A</br>[8002]B")));
    EXPECT_FALSE(channelReplies::sharedExclusiveItems(QString()));
}

// "</br>" is both the separator and the sign that the reply holds records. Unlike the shared list,
// an empty piece between two separators is kept, so the three pieces give three items.
TEST(ChannelReplies, RecordsOnlyFromAReplyWithTheMarker)
{
    EXPECT_EQ(channelReplies::recordItems(QStringLiteral("[1]a</br></br>[2]b")),
              (QStringList{QStringLiteral("[1]a"), QString(), QStringLiteral("[2]b")}));
    // Without the separator the list is empty, although the text looks like a record, so an error
    // message is not listed as one.
    EXPECT_TRUE(channelReplies::recordItems(QStringLiteral("[1]a")).isEmpty());
}
