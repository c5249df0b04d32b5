// Catalogue and favourites replies: records, list rows, project items and the "chosen" rule.
#include "core/service/CatalogueRecord.h"
#include "core/service/ProjectItem.h"

#include <gtest/gtest.h>

using namespace lanque;

namespace {
// Decodes UTF-8 literals, so that the tables can keep Chinese texts as char pointers.
QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Builds one record of six fields joined by "#c-": id, name, price, a fixed "12", kind and
// favourite flag. Records are joined by "#c+", which the tests add themselves.
QString rec(const char* id, const char* name, const char* price, const char* kind, const char* favourite = "0")
{
    return QStringList{q(id), q(name), q(price), q("12"), q(kind), q(favourite)}.join(q("#c-"));
}
} // namespace

// The second record has only four fields and is dropped without spoiling the first. The fourth
// field, "12", has no column: the row holds id, name, price, kind and favourite mark, and the flag
// "0" leaves the mark empty.
TEST(CatalogueRows, SixFieldsMakeARowFourDoNot)
{
    const QString reply = rec("1001", "某网站", "0.50", "短信") + q("#c+1002#c-某平台#c-0.6#c-9");
    const auto rows = catalogueRows(reply);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QStringList{q("1001"), q("某网站"), q("0.50"), q("收短信"), QString()}));
}

// Both tests are for the whole field. Only the exact kind "短信" becomes "收短信" and anything else
// falls to "发短信"; only the flag "1" gives a tick. The last row would pass as "短信" and "1" if
// prefixes were enough.
TEST(CatalogueRows, KindAndFavouriteColumns)
{
    struct Case {
        const char* kind;
        const char* favourite;
        const char* kindCell;
        const char* favouriteCell;
    };
    const Case cases[] = {
        {"短信", "1", "收短信", "√"},  {"发短信", "0", "发短信", ""},
        {"语音", "1", "发短信", "√"},  {"短信 ", "0", "收短信", ""}, // blanks go before the test
        {"短信x", "11", "发短信", ""},
    };
    for (const Case& c : cases) {
        const auto rows = catalogueRows(rec("1234", "x", "1", c.kind, c.favourite));
        ASSERT_EQ(rows.size(), 1) << c.kind;
        EXPECT_EQ(rows[0][3], q(c.kindCell)) << c.kind;
        EXPECT_EQ(rows[0][4], q(c.favouriteCell)) << c.favourite;
    }
}

// Blanks are removed inside the fields too, not just at their ends: "云朵 网盘" loses its blank, and
// "短 信" is recognised as the receiving kind.
TEST(CatalogueRows, BlanksLeaveTheWholeReplyNamesIncluded)
{
    const auto rows = catalogueRows(q(" 1003 #c-云朵 网盘 #c-0.80#c-925#c-短 信#c-1 #c+"));
    ASSERT_EQ(rows.size(), 1); // the empty record after the last "#c+" is skipped
    EXPECT_EQ(rows[0], (QStringList{q("1003"), q("云朵网盘"), q("0.80"), q("收短信"), q("√")}));
}

TEST(CatalogueRows, MessagesAndGarbageGiveNoRows)
{
    // The row of four separators makes five empty fields, one short of a row. The last reply
    // starts with a zero-width space and ends in a cut-off separator.
    for (const char* reply : {"", "用户名或密码错误", "#c+#c+", "#c-#c-#c-#c-", "a|b|c", "\xe2\x80\x8b#c-#c"})
        EXPECT_TRUE(catalogueRows(q(reply)).isEmpty()) << reply;
}

// The item text is also where the id is read back from, between the brackets, so a change to its
// format has to keep id() and isChosen() working.
TEST(ProjectItem, TextsAndIds)
{
    const CatalogueRecord r(QStringList{q("1234"), q("某网站"), q("0.5"), q(""), q("短信")});
    EXPECT_EQ(projectItem::text(r, ProjectListKind::Take), q("[1234]某网站 - {价格}：0.5"));
    // The suffix follows the kind of list that is asked for, not the record: this record's own
    // kind is "短信".
    EXPECT_EQ(projectItem::text(r, ProjectListKind::Send), q("[1234]某网站 - {价格}：0.5 - (发短信)"));
    EXPECT_EQ(projectItem::id(q("[1234]某网站 - {价格}：0.5")), q("1234"));
    EXPECT_TRUE(projectItem::isChosen(q("[1234]某网站 - {价格}：0.5")));
}

// An item counts as chosen when the number at the start of its bracketed id is 1000 or more. The
// placeholders have brackets too, but their content is no number. 99999999999 does not fit in 32
// bits and must still count, and a bracket that is missing or in the wrong order gives no id.
TEST(ProjectItem, ChosenFromOneThousandUp)
{
    struct Case {
        const char* item;
        const char* id;
        bool chosen;
    };
    const Case cases[] = {
        {"[1000]a", "1000", true},
        {"[999]a", "999", false},
        {"[1000x]a", "1000x", true}, // read as a whole number: the leading digits
        {"[ 1500]a", " 1500", true},
        {"[-2000]a", "-2000", false},
        {"[99999999999]a", "99999999999", true},
        {"未搜索到相关项目", "", false},
        {"您未收藏[短信项目]，可通过关键字或项目ID进行搜索。", "短信项目", false},
        {"您未收藏[发短信项目]，可通过关键字或项目ID进行搜索。", "发短信项目", false},
        {"[1234", "", false},
        {"]1234[", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(projectItem::id(q(c.item)), q(c.id)) << c.item;
        EXPECT_EQ(projectItem::isChosen(q(c.item)), c.chosen) << c.item;
    }
}

// The record's kind decides which of the two lists it joins, so one reply serves both.
TEST(ProjectLists, SearchKeepsReplyOrderAndTheKindOfTheList)
{
    const QString reply = rec("1001", "A", "1", "短信") + q("#c+") + rec("2001", "B", "2", "发短信") + q("#c+") +
                          rec("1002", "C", "3", "短信") + q("#c+2002#c-D#c-4#c-0"); // four fields: skipped
    EXPECT_EQ(searchListItems(reply, ProjectListKind::Take),
              (QStringList{q("[1001]A - {价格}：1"), q("[1002]C - {价格}：3")}));
    EXPECT_EQ(searchListItems(reply, ProjectListKind::Send), QStringList{q("[2001]B - {价格}：2 - (发短信)")});
}

// The kind is the fifth field, and that is the last one the lists need. A catalogue row also shows
// the favourite flag, the sixth, so the same record gives no row there.
TEST(ProjectLists, FiveFieldsAreEnoughForTheLists)
{
    const QString reply = q("1001#c-A#c-1#c-0#c-短信");
    EXPECT_EQ(searchListItems(reply, ProjectListKind::Take), QStringList{q("[1001]A - {价格}：1")});
    EXPECT_TRUE(catalogueRows(reply).isEmpty());
}

TEST(ProjectLists, Placeholders)
{
    const QString onlySending = rec("2001", "B", "2", "发短信");
    // Records that hold none of the wanted kind mean "not found" in a search, while an empty
    // search reply gives the favourites placeholder. The favourites list uses its own placeholder
    // in both situations.
    EXPECT_EQ(searchListItems(onlySending, ProjectListKind::Take), QStringList{projectItem::NoProjectFound});
    EXPECT_EQ(searchListItems(q(""), ProjectListKind::Send), QStringList{projectItem::NoSendingFavourites});
    EXPECT_EQ(favouriteListItems(onlySending, ProjectListKind::Take), QStringList{projectItem::NoReceivingFavourites});
    EXPECT_EQ(favouriteListItems(q("用户名或密码错误"), ProjectListKind::Send),
              QStringList{projectItem::NoSendingFavourites});
    // Placeholders stand in the list like projects, so isChosen() must refuse them, or a call
    // could go out without a real project id.
    for (const QString& placeholder :
         {projectItem::NoProjectFound, projectItem::NoReceivingFavourites, projectItem::NoSendingFavourites})
        EXPECT_FALSE(projectItem::isChosen(placeholder));
}

// Favourites come in the reverse of the reply's order, unlike search results, and are filtered by
// kind in the same way.
TEST(ProjectLists, FavouritesLastFirst)
{
    const QString reply = rec("1001", "A", "1", "短信") + q("#c+") + rec("2001", "S", "2", "发短信") + q("#c+") +
                          rec("1002", "B", "1", "短信") + q("#c+") + rec("1003", "C", "1", "短信");
    EXPECT_EQ(favouriteListItems(reply, ProjectListKind::Take),
              (QStringList{q("[1003]C - {价格}：1"), q("[1002]B - {价格}：1"), q("[1001]A - {价格}：1")}));
    EXPECT_EQ(favouriteListItems(reply, ProjectListKind::Send), QStringList{q("[2001]S - {价格}：2 - (发短信)")});
}

// The reply is cut at commas and its content is not checked. An empty reply gives an empty list,
// not a list with one empty number.
TEST(SendToNumbers, OneOrSeveral)
{
    EXPECT_EQ(sendToNumbers(q("10690000123")), QStringList{q("10690000123")});
    EXPECT_EQ(sendToNumbers(q("1069,1070")), (QStringList{q("1069"), q("1070")}));
    EXPECT_EQ(sendToNumbers(q("项目不存在")), QStringList{q("项目不存在")}); // listed as the service answered
    EXPECT_TRUE(sendToNumbers(QString()).isEmpty());
}
