/*
 * Checks the helpers that take apart delimited service texts, and the port picker that chooses one
 * entry of a colon-separated list. Many of the expected values pin the edges: missing markers,
 * empty pieces and positions outside the text.
 */
#include "core/text/Text.h"
#include "core/service/PortPicker.h"

#include <gtest/gtest.h>

using namespace lanque;

TEST(Text, TextBetween)
{
    // The end marker is looked for after the start marker, so "]x[y]" gives "y". Matching respects
    // case: in "AbcaBc" the start is the fourth letter, and the result is "B". #引号 in a marker
    // stands for a double quote.
    struct Case {
        QString text, start, end, expected;
    } cases[] = {
        {QStringLiteral("价格[1.5]元[2]"), QStringLiteral("["), QStringLiteral("]"), QStringLiteral("1.5")},
        {QStringLiteral("a《号码》b"), QStringLiteral("《"), QStringLiteral("》"), QStringLiteral("号码")},
        {QStringLiteral("no start]"), QStringLiteral("["), QStringLiteral("]"), QString()},
        {QStringLiteral("[no end"), QStringLiteral("["), QStringLiteral("]"), QString()},
        {QStringLiteral("]x[y]"), QStringLiteral("["), QStringLiteral("]"), QStringLiteral("y")},
        {QStringLiteral("name=\"v\" x"), QStringLiteral("name=#引号"), QStringLiteral("#引号"), QStringLiteral("v")},
        {QStringLiteral("AbcaBc"), QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("B")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textBetween(c.text, c.start, c.end), c.expected) << c.text.toStdString();
}

TEST(Text, FieldsCountFromOne)
{
    const Fields f(QStringLiteral("12.50|3.00||x"));
    EXPECT_EQ(f.count(), 4);
    EXPECT_EQ(f.at(1), QStringLiteral("12.50"));
    EXPECT_EQ(f.at(3), QString());
    EXPECT_EQ(f.at(4), QStringLiteral("x"));
    // Positions outside 1 to 4 give an empty text, the same as an empty field.
    EXPECT_EQ(f.at(0), QString());
    EXPECT_EQ(f.at(5), QString());
    EXPECT_EQ(Fields(QString()).count(), 1);
    EXPECT_EQ(Fields(QStringLiteral("没有|")).count(), 2);
}

TEST(Text, RefusalsBlanksAndSuccess)
{
    EXPECT_EQ(refusalText(QStringLiteral("0|余额不足")), QStringLiteral("余额不足"));
    // The "0|" is taken out in both places, not just at the front.
    EXPECT_EQ(refusalText(QStringLiteral("0|号码0|已用完")), QStringLiteral("号码已用完"));
    EXPECT_EQ(removeBlanks(QStringLiteral(" ab c  d ")), QStringLiteral("abcd"));
    EXPECT_TRUE(replySucceeded(QStringLiteral("释放成功")));
    EXPECT_FALSE(replySucceeded(QStringLiteral("失败")));
    // The closing delimiter leaves an empty third record.
    EXPECT_EQ(splitRecords(QStringLiteral("a</br>b</br>"), QStringLiteral("</br>")).size(), 3);
}

TEST(PortPicker, EveryPieceCanBePickedAndTheListIsKept)
{
    QStringList kept{QStringLiteral("old")};
    // The old list is replaced by the pieces. The injected function gets the number of pieces and
    // returns an index from zero.
    EXPECT_EQ(pickPort(QStringLiteral("8001:8002"), kept, [](int) { return 1; }), QStringLiteral(":8002"));
    EXPECT_EQ(kept, (QStringList{QStringLiteral("8001"), QStringLiteral("8002")}));
    EXPECT_EQ(pickPort(QStringLiteral("8001:8002"), kept, [](int) { return 0; }), QStringLiteral(":8001"));
    EXPECT_EQ(pickPort(QStringLiteral("9000"), kept, [](int bound) { return bound - 1; }), QStringLiteral(":9000"));
    EXPECT_EQ(kept, QStringList{QStringLiteral("9000")});

    // Uses the default choice; mid(1) drops the colon, so ":1" marks seen[0].
    bool seen[3] = {false, false, false};
    for (int i = 0; i < 200; ++i)
        seen[pickPort(QStringLiteral("1:2:3"), kept).mid(1).toInt() - 1] = true;
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}
