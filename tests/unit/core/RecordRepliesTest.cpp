/*
 * Pins how the record lists turn replies into rows that start with a number counted from 1. The
 * lists differ in separators, order and minimum number of fields, and records that are too short
 * are dropped before numbering, so the numbers have no gaps. Channel messages are only split into
 * lines, and the referral summary becomes one line with an optional explanation.
 */
#include "core/service/RecordReplies.h"

#include <gtest/gtest.h>

using namespace lanque;
using namespace Qt::StringLiterals;

namespace {
using Rows = QList<QStringList>;
}

TEST(RecordReplies, WithdrawalsNeedMoreThanFiveFields)
{
    // The sixth field must be there although it is not shown: a row is the number and the first
    // five fields.
    struct Case {
        const char* name;
        QString reply;
        Rows rows;
    } cases[] = {
        {"six fields",
         u"张三|a@b.c|10.00|2026年1月1日|已处理|x"_s,
         {{u"1"_s, u"张三"_s, u"a@b.c"_s, u"10.00"_s, u"2026年1月1日"_s, u"已处理"_s}}},
        {"five fields", u"张三|a@b.c|10.00|2026年1月1日|已处理"_s, {}},
        {"three numbered",
         u"a|b|c|d|e|f,g|h|i|j|k|l,m|n|o|p|q|r"_s,
         {{u"1"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s},
          {u"2"_s, u"g"_s, u"h"_s, u"i"_s, u"j"_s, u"k"_s},
          {u"3"_s, u"m"_s, u"n"_s, u"o"_s, u"p"_s, u"q"_s}}},
        {"skipped records do not count", u"x|y,a|b|c|d|e|f"_s, {{u"1"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}}},
        {"empty", QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(records::withdrawalRows(c.reply), c.rows) << c.name;
}

TEST(RecordReplies, RechargesLastFirstWithoutTheThirdField)
{
    // The separators are the reverse of the withdrawals': bars between records, commas between
    // fields. Numbers are given after the order is turned round, so KB, last in the reply, is
    // number 1.
    EXPECT_EQ(records::rechargeRows(u"KA,10,x,t1,ok|KB,20,y,t2,wait"_s),
              (Rows{{u"1"_s, u"KB"_s, u"20"_s, u"t2"_s, u"wait"_s}, {u"2"_s, u"KA"_s, u"10"_s, u"t1"_s, u"ok"_s}}));
    // Four fields pass; the missing result is an empty cell. Three do not.
    EXPECT_EQ(records::rechargeRows(u"KA,10,x,t1|KB,20,y"_s), (Rows{{u"1"_s, u"KA"_s, u"10"_s, u"t1"_s, u""_s}}));
}

TEST(RecordReplies, ReferralAndSmsRecordsWithShortRecords)
{
    // Three fields are enough here and the missing fourth becomes an empty cell; u2 with two is
    // dropped, so u3 takes number 2.
    EXPECT_EQ(records::referralRows(u"u1#c-注册#c-1.00#c-t#c+u2#c-x#c+u3#c-y#c-2"_s),
              (Rows{{u"1"_s, u"u1"_s, u"注册"_s, u"1.00"_s, u"t"_s}, {u"2"_s, u"u3"_s, u"y"_s, u"2"_s, u""_s}}));
    // A message record needs six fields: o2 with five is dropped, and the six-field record below
    // passes with an empty message.
    EXPECT_EQ(records::smsRows(u"o#c-1001#c-某网站#c-138#c-0.5#c-t#c-验证码1234#c+o2#c-1#c-2#c-3#c-4"_s),
              (Rows{{u"1"_s, u"o"_s, u"1001"_s, u"某网站"_s, u"138"_s, u"0.5"_s, u"t"_s, u"验证码1234"_s}}));
    EXPECT_EQ(records::smsRows(u"o#c-1#c-2#c-3#c-4#c-5"_s),
              (Rows{{u"1"_s, u"o"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u""_s}}));
}

TEST(RecordReplies, ChannelLinesSplitOnlyAtTheExactMarker)
{
    EXPECT_EQ(records::channelSmsLines(u"a</tf>b</tf>c"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(records::channelSmsLines(u"a</TF>b"_s), QStringList{u"a</TF>b"_s});
    // An empty reply gives one empty line, not an empty list.
    EXPECT_EQ(records::channelSmsLines(QString()), QStringList{QString()});
}

TEST(RecordReplies, ReferralSummary)
{
    // The fields are, in order, level, withdrawable sum, people invited, reward and explanation;
    // the first four fill the line and the fifth is returned apart from it.
    const auto full = records::referralSummary(u"2|3.50|7|12.00|邀请好友注册可得奖励"_s, u"demo2026"_s);
    EXPECT_EQ(full.line, u"账号:demo2026 | 等级:lv2| 可提现余额:3.50元 | 累计邀请人数:7人 | 累计奖励分成:12.00元 |"_s);
    EXPECT_EQ(full.explanation, std::optional<QString>(u"邀请好友注册可得奖励"_s));

    // Without a bar the whole reply is the line. The explanation is then unset rather than empty,
    // which lets a caller leave the text it already shows.
    const auto message = records::referralSummary(u"用户名或密码错误"_s, u"demo2026"_s);
    EXPECT_EQ(message.line, u"用户名或密码错误"_s);
    EXPECT_FALSE(message.explanation.has_value());

    // A short reply shows its fields and empty places, and keeps the last explanation.
    const auto shortReply = records::referralSummary(u"1|2"_s, u"u"_s);
    EXPECT_EQ(shortReply.line, u"账号:u | 等级:lv1| 可提现余额:2元 | 累计邀请人数:人 | 累计奖励分成:元 |"_s);
    EXPECT_FALSE(shortReply.explanation.has_value());
}
