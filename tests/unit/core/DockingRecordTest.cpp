/*
 * Pins how docking replies become table rows, which codes are accepted and how a column is
 * searched. Records are joined by "#c+" and their fields by "#c-"; record() builds such texts, and
 * ownRows and publicRows take them apart with different rules for sending projects, keywords and
 * length.
 */
#include "core/service/DockingRecord.h"

#include <gtest/gtest.h>

using namespace lanque;
using namespace Qt::StringLiterals;

namespace {
using Rows = QList<QStringList>;

// Gives a record of exactly the wanted number of fields: six set ones, then fillers named by their
// position, so a default record ends in f7, f8, f9. A count below six would cut the set ones.
QString record(const QString& state, const QString& code, const QString& name, int fields = 9)
{
    QStringList parts{state, code, name, QStringLiteral("1.50"), QStringLiteral("x"), QStringLiteral("30")};
    while (parts.size() < fields)
        parts << QStringLiteral("f%1").arg(parts.size() + 1);
    return parts.mid(0, fields).join(QStringLiteral("#c-"));
}
} // namespace

TEST(DockingRecord, OwnRowsNeedNineFields)
{
    struct Case {
        const char* name;
        QString reply;
        // A row is not in record order: code, name, fourth field, kind, state, sixth field. The
        // fifth field and those from the seventh on are not shown.
        Rows rows;
    } cases[] = {
        {"eight fields", record(u"正常"_s, u"ZS0000000000001"_s, u"某网站"_s, 8), {}},
        {"nine fields",
         record(u"暂停"_s, u"ZS0000000000001"_s, u" 某网站 "_s, 9),
         {{u"ZS0000000000001"_s, u" 某网站 "_s, u"1.50"_s, u"收短信"_s, u"暂停"_s, u"30"_s}}},
        // The own list never marks sending projects.
        {"sending name kept",
         record(u"正常"_s, u"c"_s, u"某项目(发送短信)"_s),
         {{u"c"_s, u"某项目(发送短信)"_s, u"1.50"_s, u"收短信"_s, u"正常"_s, u"30"_s}}},
        {"empty", QString(), {}},
        {"a message", u"用户名或密码错误"_s, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(docking::ownRows(c.reply), c.rows) << c.name;
}

TEST(DockingRecord, PublicRowsMarkSendingProjectsAndCutTheName)
{
    const QString reply = record(u"正常"_s, u"a"_s, u"某项目(发送短信)"_s) + u"#c+"_s +
                          record(u"正常"_s, u"b"_s, u"甲(发送)乙(发送)"_s) + u"#c+"_s +
                          record(u"正常"_s, u"c"_s, u"收码项目"_s);
    const Rows rows = docking::publicRows(reply, {});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{u"a"_s, u"某项目"_s, u"1.50"_s, u"发短信"_s, u"正常"_s, u"30"_s}));
    // The name is cut at its first sending mark, so 甲(发送)乙(发送) leaves 甲, not 甲(发送)乙.
    EXPECT_EQ(rows[1][1], u"甲"_s);
    EXPECT_EQ(rows[2][3], u"收短信"_s);
}

TEST(DockingRecord, PublicKeywordCountsCaseAndLimitHoldsOnlyWithoutKeyword)
{
    QStringList records;
    for (int i = 1; i <= 60; ++i)
        records << record(u"正常"_s, QStringLiteral("code%1").arg(i), QStringLiteral("Proj AB %1").arg(i));
    // A short record that matches counts for nothing.
    records << u"AB#c-short"_s;
    const QString reply = records.join(u"#c+"_s);
    // Sixty records pass the limit of 50, so the unfiltered list ends at code50, while a keyword
    // brings back all 60 matches.
    EXPECT_EQ(docking::publicRows(reply, {}).size(), 50);
    EXPECT_EQ(docking::publicRows(reply, {}).last()[0], u"code50"_s);
    EXPECT_EQ(docking::publicRows(reply, u"AB"_s).size(), 60);
    // The filter is case-sensitive, unlike findRow: the names hold "AB" and no record holds "ab".
    EXPECT_TRUE(docking::publicRows(reply, u"ab"_s).isEmpty());
    // The keyword is looked for in the whole record, the state and the hidden fields included.
    EXPECT_EQ(docking::publicRows(reply, u"f9"_s).size(), 60);
    // Matching is by substring; code7 is found once only because the codes end at 60, before
    // code70.
    EXPECT_EQ(docking::publicRows(reply, u"code7"_s).size(), 1);
}

TEST(DockingRecord, CodesLongerThanTwelveBytes)
{
    // Exactly 12 bytes is still too short; acceptance starts at 13.
    EXPECT_FALSE(docking::codeAccepted(u"123456789012"_s));
    EXPECT_TRUE(docking::codeAccepted(u"1234567890123"_s));
    // Six Chinese characters are 12 bytes; a seventh makes 14.
    EXPECT_FALSE(docking::codeAccepted(u"一二三四五六"_s));
    EXPECT_TRUE(docking::codeAccepted(u"一二三四五六七"_s));
    EXPECT_FALSE(docking::codeAccepted(QString()));
}

TEST(DockingRecord, FindIgnoresCaseAndNeverWraps)
{
    // The start row is itself examined, so a search for the next hit must start one step beyond
    // the last one: from 0, alpha is found at 0 again, from 1 at 2. Starting at 4 or -1, just
    // outside the column, is allowed and gives -1.
    const QStringList column{u"Alpha"_s, u"beta"_s, u"ALPHA two"_s, u"gamma"_s};
    struct Case {
        const char* name;
        QString keyword;
        int from;
        int step;
        int found;
    } cases[] = {
        {"first down", u"alpha"_s, 0, 1, 0},      {"next down", u"alpha"_s, 1, 1, 2},
        {"none below", u"alpha"_s, 3, 1, -1},     {"up", u"ALPHA"_s, 1, -1, 0},
        {"none above", u"gamma"_s, 2, -1, -1},    {"past the end", u"a"_s, 4, 1, -1},
        {"before the start", u"a"_s, -1, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(docking::findRow(column, c.keyword, c.from, c.step), c.found) << c.name;
}
