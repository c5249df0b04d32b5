/*
 * Covers both sides of number rental: rentalCalls describes requests, and rentalReplies turns the
 * answers into list items, table rows and messages. List replies hold records marked off by
 * "<br/>" with fields between bars; without that marker a reply is shown as a message or gives
 * nothing, depending on the list. Items are built as "[name]rest" and later taken apart by
 * itemNumber and durationName, so both sides must keep the same bracket form.
 */
#include "core/service/RentalCalls.h"
#include "core/service/RentalReplies.h"

#include <gtest/gtest.h>

using namespace lanque;
using namespace Qt::StringLiterals;

namespace {
using Rows = QList<QStringList>;

// The host has to be set before formFixedAddresses, which builds the addresses from it. An offset
// of 0 leaves the ports as they are, so they can be read directly in the expected URLs.
ServerTable servers()
{
    ServerTable table;
    table.host = QStringLiteral("h");
    table.formFixedAddresses(0);
    return table;
}

const Credentials user{u"demo2026"_s, u"pw"_s};
// Written out by hand instead of being built by the code under test; it must change together with
// user.
const QString signedIn = u"username=demo2026&password=pw"_s;
} // namespace

TEST(RentalCalls, EachCallGoesToItsServerWithItsKeysInOrder)
{
    struct Case {
        const char* name;
        // A call carries no host and no credentials; both are supplied when url() is asked, so one
        // table and one user serve the whole list. The notice and country calls leave the
        // credentials out even though a user is given.
        ServiceCall call;
        QString url;
    } cases[] = {
        {"notice", rentalCalls::notice(), u"http://h:82/xm_gwzy/"_s},
        {"countries", rentalCalls::countries(), u"http://h:19001/jmss/"_s},
        {"rented numbers", rentalCalls::rentedNumbers(), u"http://h:19001/zyhm/"_s + signedIn},
        // The service spells the number key "numer" here and "number" for the count of a rent.
        {"SMS of a number", rentalCalls::rentedNumberSms(u"447700900123"_s),
         u"http://h:19001/syzyhm/"_s + signedIn + u"&numer=447700900123"_s},
        {"durations", rentalCalls::durations(), u"http://h:19001/cxzyhm/"_s + signedIn},
        {"rent", rentalCalls::rent(u"英国号"_s, u"一个月"_s, u"2"_s),
         u"http://h:19001/qdzyhm/"_s + signedIn +
             u"&zyname=%E8%8B%B1%E5%9B%BD%E5%8F%B7&yfname=%E4%B8%80%E4%B8%AA%E6%9C%88&number=2"_s},
        {"renew", rentalCalls::renew(u"4477&x=1"_s, u"a"_s),
         u"http://h:19001/xfzyhm/"_s + signedIn + u"&numer=4477%26x%3D1&yfname=a"_s},
        {"renewal records", rentalCalls::renewalRecords(), u"http://h:19001/cxzdxfjl/"_s + signedIn},
        {"SMS records", rentalCalls::smsRecords(), u"http://h:19001/cxdxjl/"_s + signedIn},
        {"application records", rentalCalls::applicationRecords(), u"http://h:19001/cxsqjl/"_s + signedIn},
        {"receiving project", rentalCalls::applyReceivingProject(u"ab"_s, u"x y"_s),
         u"http://h:83/sq_dx/"_s + signedIn + u"&m=ab&dx=x%20y&l=1"_s},
        {"sending project", rentalCalls::applySendingProject(u"ab"_s, u"1064,1065"_s),
         u"http://h:83/sq_dx/"_s + signedIn + u"&m=ab&hm=1064%2C1065&l=2"_s},
    };
    // In the renew case the & and = inside the number come out as %26 and %3D, so a value cannot
    // start a key of its own. The two project calls share a path and differ in the l value and in
    // the key of their second argument, dx or hm.
    for (const Case& c : cases)
        EXPECT_EQ(c.call.url(servers(), user), c.url) << c.name;
}

TEST(RentalReplies, RentedNumbersHideExpiredOnesAndShowAMessageWhole)
{
    // An item is "[second field]third field", and the fourth field decides whether it is hidden.
    // The first reply thus gives one item: 447700900123 is listed, and 48500100200 is left out
    // because its fourth field is 已到期. An empty reply still gives one empty item, whereas a reply
    // with the marker but no usable record gives an empty list.
    struct Case {
        const char* name;
        QString reply;
        QStringList items;
    } cases[] = {
        {"two, one expired",
         u"1|英国号|447700900123|2026年5月1日<br/>2|波兰号|48500100200|已到期<br/>"_s,
         {u"[英国号]447700900123"_s}},
        {"a message", u"暂无租用号码"_s, {u"暂无租用号码"_s}},
        {"a single record without the marker is a message",
         u"1|英国号|4477|2026年5月1日"_s,
         {u"1|英国号|4477|2026年5月1日"_s}},
        {"empty", QString(), {QString()}},
        {"pieces without a bar are no records", u"<br/>garbled<br/>"_s, {}},
        {"a short record gives empty parts", u"1|英国号<br/>"_s, {u"[英国号]"_s}},
        {"only exactly 已到期 hides", u"1|a|1|已到期 <br/>"_s, {u"[a]1"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rentalReplies::rentedNumberItems(c.reply), c.items) << c.name;
}

TEST(RentalReplies, RecordListsShowTheirFieldsAndSkipRecordsWithoutTheirKey)
{
    using Parse = Rows (*)(const QString&);
    // The parsers share one signature, so a plain function pointer picks the one for each case.
    // The field that must not be empty differs: the second for messages, renewals and
    // applications, the third for rental records.
    struct Case {
        const char* name;
        Parse parse;
        QString reply;
        // A row keeps its full number of cells even when the record is short: "1|R002|x" still
        // gives seven, and x is not among them because the third field is not shown. A last record
        // without a closing marker counts, provided the marker occurs earlier in the reply.
        Rows rows;
    } cases[] = {
        {"SMS: two records",
         rentalReplies::smsRows,
         u"1|4477|码123|10时<br/>2|4478|码456|11时<br/>"_s,
         {{u"4477"_s, u"码123"_s, u"10时"_s}, {u"4478"_s, u"码456"_s, u"11时"_s}}},
        {"SMS: empty number skipped",
         rentalReplies::smsRows,
         u"1||码|t<br/>2|4477|码|t"_s,
         {{u"4477"_s, u"码"_s, u"t"_s}}},
        {"SMS: one record without the marker", rentalReplies::smsRows, u"1|4477|码|t"_s, {}},
        {"SMS: short record gives empty cells",
         rentalReplies::smsRows,
         u"1|4477<br/>"_s,
         {{u"4477"_s, QString(), QString()}}},
        {"records: expired listed, empty number skipped",
         rentalReplies::rentalRecordRows,
         u"1|英国号|4477|已到期<br/>2|波兰号||x<br/>"_s,
         {{u"英国号"_s, u"4477"_s, u"已到期"_s}}},
        {"renewals: field 3 never shown",
         rentalReplies::renewalRows,
         u"1|demo|ORD|英国号|4477|一个月|12时<br/>2||ORD|a|b|c|d<br/>"_s,
         {{u"demo"_s, u"英国号"_s, u"4477"_s, u"一个月"_s, u"12时"_s}}},
        {"applications: nine fields, field 3 not shown",
         rentalReplies::applicationRows,
         u"1|R001|demo|英国号|1|2|100.00|审核中|9时<br/>"_s,
         {{u"R001"_s, u"英国号"_s, u"1"_s, u"2"_s, u"100.00"_s, u"审核中"_s, u"9时"_s}}},
        {"applications: short record",
         rentalReplies::applicationRows,
         u"1|R002|x<br/>"_s,
         {{u"R002"_s, QString(), QString(), QString(), QString(), QString(), QString()}}},
        {"garbled", rentalReplies::applicationRows, u"<br/><br/>||||<br/>"_s, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.parse(c.reply), c.rows) << c.name;
}

TEST(RentalReplies, DurationsAndItemParts)
{
    // An item joins the second and fourth fields and leaves the third out, so the bare 7 is not
    // seen. The record without a fourth field ends at its bracket, and x, having no bar, is
    // dropped.
    EXPECT_EQ(rentalReplies::durationItems(u"1|一周|7|7天 15.00元<br/>2|一个月<br/>x<br/>"_s),
              (QStringList{u"[一周]7天 15.00元"_s, u"[一个月]"_s}));
    // Without the marker nothing is listed, whereas rentedNumberItems would show this text as a
    // message.
    EXPECT_EQ(rentalReplies::durationItems(u"1|一周|7|7天"_s), QStringList());
    EXPECT_EQ(rentalReplies::durationName(u"[一个月]30天 50.00元"_s), u"一个月"_s);
    // The cut is made at the first closing bracket, so a later one stays in the result. Text
    // without brackets comes back whole, and namesNumber is what tells such a message from an item
    // with a number.
    EXPECT_EQ(rentalReplies::itemNumber(u"[英国号]4477]1"_s), u"4477]1"_s);
    EXPECT_EQ(rentalReplies::itemNumber(u"暂无租用号码"_s), u"暂无租用号码"_s);
    EXPECT_FALSE(rentalReplies::namesNumber(u"暂无租用号码"_s));
    EXPECT_FALSE(rentalReplies::isDurationItem(u"暂无"_s));
}

TEST(RentalReplies, CountButtons)
{
    // An empty count is taken as 0. Down stops at 0 and up stops at the largest int instead of
    // overflowing. The result is written afresh, so leading zeros vanish: 007 gives 8 and 6.
    struct Case {
        QString count;
        QString up;
        QString down;
    } cases[] = {
        {QString(), u"1"_s, u"0"_s},
        {u"0"_s, u"1"_s, u"0"_s},
        {u"1"_s, u"2"_s, u"0"_s},
        {u"007"_s, u"8"_s, u"6"_s},
        {u"2147483647"_s, u"2147483647"_s, u"2147483646"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rentalReplies::countUp(c.count), c.up) << c.count.toStdString();
        EXPECT_EQ(rentalReplies::countDown(c.count), c.down) << c.count.toStdString();
    }
}

TEST(RentalReplies, ApplicationReplies)
{
    // The whole reply must equal the text; even a trailing line mark makes it a different answer.
    EXPECT_TRUE(rentalReplies::applicationUnderReview(u"审核中"_s));
    EXPECT_FALSE(rentalReplies::applicationUnderReview(u"审核中</br>"_s));
    // The flag decides whether "</br>" becomes a CRLF line end or the text stays as received. This
    // mark is not the "<br/>" that separates records in the lists.
    EXPECT_EQ(rentalReplies::applicationMessage(u"a</br>b</br>"_s, true), u"a\r\nb\r\n"_s);
    EXPECT_EQ(rentalReplies::applicationMessage(u"a</br>b"_s, false), u"a</br>b"_s);
}
