/*
 * Exercises JsonDocument through short JSON texts: parsing, reading by path, editing in place and
 * writing back, often with the whole text compared so that member order and formatting count. A
 * path is relative to the root, whose own name is "da", and an empty path means the root itself.
 * Failures show as false, zero or an empty text, and a refused edit has to leave the tree as it
 * was.
 */
#include "data/JsonDocument.h"
#include "data/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace lanque;

namespace {
QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

JsonDocument parsed(const char* utf8)
{
    JsonDocument doc;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns one.
    EXPECT_TRUE(doc.parse(q(utf8))) << utf8;
    return doc;
}
} // namespace

TEST(JsonDocument, ReadsASearchReplyAsTheChannelWindowsDo)
{
    JsonDocument reply;
    ASSERT_TRUE(reply.parse(q(R"({"code":"0","list":[{"project_id":"101","project_name":"甲","price":1.5}]})")));
    // getObject() and getItemObject() give documents of their own, in which the value taken is the
    // root, so an empty path now means the list.
    const JsonDocument list = reply.getObject(q("list"));
    ASSERT_EQ(list.count(QString()), 1);
    const JsonDocument item = list.getItemObject(0, QString());
    EXPECT_EQ(item.toJson(q("project_id")), q(R"("101")"));
    EXPECT_EQ(item.toJson(q("project_name")), q(R"("甲")"));
    EXPECT_EQ(item.toJson(q("price")), q("1.5"));
    EXPECT_EQ(list.getItemObject(1, QString()).toJson(q("project_id")), QString());
    // The same member by a full path.
    EXPECT_EQ(reply.toJson(q("list[0].price")), q("1.5"));
    EXPECT_EQ(reply.toJson(q("da.list[0].project_id")), q(R"("101")"));
}

TEST(JsonDocument, CountIsZeroForAnythingButAnArray)
{
    const JsonDocument doc = parsed(R"({"o":{"a":1},"t":"abc","n":null,"z":0,"arr":[1,[2,3],{}]})");
    // An object has a count of zero even with members, so the root, named by the empty path, gives
    // zero too. A path that runs through a number or is malformed, such as "[", also gives zero.
    const struct {
        const char* path;
        int count;
    } cases[] = {{"o", 0},     {"t", 0},   {"n", 0},      {"z", 0}, {"missing", 0},
                 {"o.a.b", 0}, {"arr", 3}, {"arr[1]", 2}, {"", 0},  {"[", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(doc.count(q(c.path)), c.count) << c.path;
}

TEST(JsonDocument, NullAndInvalidTextsFailAndLeaveNothing)
{
    // The list mixes syntax errors with "null", which is valid JSON but is treated as no document,
    // and "[1] [2]", which has text left after a complete value.
    for (const char* text : {"null", "", "   ", "{\"a\":", "[1,]", "{a:1}", "'x'", "nonsense", "[1] [2]"}) {
        JsonDocument doc;
        EXPECT_FALSE(doc.parse(q(text))) << text;
        EXPECT_EQ(doc.toJson(QString()), QString()) << text;
        EXPECT_EQ(doc.toJson(q("a")), QString()) << text;
        EXPECT_EQ(doc.toText(), QString()) << text;
        EXPECT_FALSE(doc.setText(q("a"), q("x"))) << text; // nothing to set a member on
        EXPECT_EQ(doc.getNumber(q("a")), 0) << text;
    }
    // Deep nesting is refused, not walked.
    JsonDocument deep;
    EXPECT_FALSE(deep.parse(QString(200000, u'[') + QString(200000, u']')));
    // A later good text replaces the failed document.
    EXPECT_TRUE(deep.parse(q("[1]")));
    EXPECT_EQ(deep.toText(), q("[1]"));
}

TEST(JsonDocument, TheTreeBuiltFromSeveralTextsKeepsTheNestingCap)
{
    // The return type is spelled out because, where Qt's string builder is enabled, + yields a
    // builder object and not a QString, and deduction would return that.
    const auto nested = [](int levels) -> QString { return QString(levels, u'[') + QString(levels, u']'); };
    JsonDocument doc;
    ASSERT_TRUE(doc.setCode(q("a"), nested(300)));
    // The innermost array of "a", 300 steps below the root.
    QString inner = q("a");
    // Path "a" is already the outermost array, so 299 steps of "[0]" lead to the 300th.
    for (int i = 1; i < 300; ++i)
        inner += q("[0]");
    ASSERT_EQ(doc.typeOf(inner), JsonDocument::ArrayValue);
    ASSERT_EQ(doc.count(inner), 0);
    // Each text alone is within the cap; together they would nest 300 + 300 deep.
    EXPECT_FALSE(doc.setCode(inner, nested(300)));
    EXPECT_FALSE(doc.setText(inner, nested(300), true));
    EXPECT_FALSE(doc.append(nested(300), inner, true));
    EXPECT_FALSE(doc.setItem(0, inner, nested(300), true));
    EXPECT_EQ(doc.count(inner), 0);
    // Up to the cap itself is fine: the root, the 300 levels of "a" and the element's 211 make 512.
    EXPECT_FALSE(doc.append(nested(212), inner, true));
    EXPECT_TRUE(doc.append(nested(211), inner, true));
    // The deepest tree that editing allows must also parse again from its own text, so the cap has
    // to be the same for both.
    JsonDocument copy;
    EXPECT_TRUE(copy.parse(doc.toText()));
}

TEST(JsonDocument, AnIndexOnePastTheEndNamesNothing)
{
    // Index 3 is where setItem() would append, but for reading and removal it names nothing.
    JsonDocument doc = parsed(R"({"a":[1,2,3]})");
    EXPECT_FALSE(doc.exists(q("a[3]")));
    EXPECT_EQ(doc.typeOf(q("a[3]")), JsonDocument::NoValue);
    EXPECT_EQ(doc.getText(q("a[3]")), QString());
    EXPECT_FALSE(doc.remove(q("a[3]")));
    EXPECT_EQ(doc.toText(), q(R"({"a":[1,2,3]})"));
    EXPECT_TRUE(doc.remove(q("a[2]")));
    EXPECT_EQ(doc.toText(), q(R"({"a":[1,2,null]})"));
}

TEST(JsonDocument, ParseErrorsAreDescribed)
{
    JsonDocument doc;
    ScriptError error;
    EXPECT_FALSE(doc.parse(q("{\n  \"a\": tru\n}"), false, &error));
    EXPECT_NE(error.Number, 0);
    // Lines and columns count from one. The second line has ten characters, so column 11 is the
    // place just after the broken word, and Text holds that line without its line break.
    EXPECT_EQ(error.Line, 2);
    EXPECT_EQ(error.Column, 11);
    EXPECT_EQ(error.Text, q("  \"a\": tru"));
    EXPECT_FALSE(error.Description.isEmpty());
    EXPECT_FALSE(error.Description.contains(q("json.exception")));

    // A good parse clears the record; "null" parses but is no document.
    EXPECT_TRUE(doc.parse(q("{}"), false, &error));
    EXPECT_EQ(error.Number, 0);
    EXPECT_EQ(error.Line, 0);
    // A false result with Number 0 therefore means null, not a syntax error.
    EXPECT_FALSE(doc.parse(q("null"), false, &error));
    EXPECT_EQ(error.Number, 0);
}

TEST(JsonDocument, TypeCodes)
{
    // typeOf() gives 0 for null as well as for a missing member or element, so the code alone
    // cannot tell them apart.
    const JsonDocument doc = parsed(R"({"b":true,"n":-2.5,"o":{},"a":[],"t":"x","z":null})");
    const struct {
        const char* path;
        int code;
    } cases[] = {{"missing", 0}, {"z", 0}, {"b", 1}, {"n", 2}, {"o", 4}, {"a", 5}, {"t", 6}, {"", 4}, {"a[0]", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(doc.typeOf(q(c.path)), c.code) << c.path;
}

TEST(JsonDocument, NamesKeepMemberOrder)
{
    const JsonDocument doc = parsed(R"({"b":1,"a":{"y":1,"x":2},"list":[1,2]})");
    // The stale entry shows that names() replaces the caller's list; the array further down
    // empties it and gives zero.
    QStringList names{q("stale")};
    EXPECT_EQ(doc.names(names, QString()), 3);
    EXPECT_EQ(names, (QStringList{q("b"), q("a"), q("list")}));
    EXPECT_EQ(doc.names(names, q("a")), 2);
    EXPECT_EQ(names, (QStringList{q("y"), q("x")}));
    EXPECT_EQ(doc.names(names, q("list")), 0);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(doc.toText(), q(R"({"b":1,"a":{"y":1,"x":2},"list":[1,2]})"));
}

TEST(JsonDocument, TextsSetByHandKeepTheirBackslashesSingle)
{
    JsonDocument doc;
    ASSERT_TRUE(doc.setText(q("x"), q(R"(say "hi" in C:\dir, it's)")));
    // The double quotes get a backslash, while the backslash in C:\dir is written as it stands.
    EXPECT_EQ(doc.toText(), q(R"({"x":"say \"hi\" in C:\dir, it's"})"));
    EXPECT_EQ(doc.getText(q("x")), q(R"(say "hi" in C:\dir, it's)"));

    // A value written as an escape by hand comes out exactly so.
    ASSERT_TRUE(doc.setText(q("y"), q(R"(\u4e2d)")));
    EXPECT_EQ(doc.toJson(q("y")), q(R"("\u4e2d")"));
    // A copy reads the document's text again, so there the escape stands for its character.
    EXPECT_EQ(doc.getObject(q("y")).getText(QString()), q("中"));

    // Backslashes of a parsed text are ordinary characters and come out escaped.
    const JsonDocument reply = parsed(R"({"p":"a\\b\"c"})");
    EXPECT_EQ(reply.getText(q("p")), q(R"(a\b"c)"));
    // The same character is thus written in two ways, depending on whether it came through
    // setText() or parse().
    EXPECT_EQ(reply.toJson(q("p")), q(R"("a\\b\"c")"));
}

TEST(JsonDocument, WritesTextsAndNumbersAsTheScriptWriterDoes)
{
    const JsonDocument doc = parsed(
        R"({"s":"\u0001\u001f\u007f\u009f\u00ad\u0600\u070f\u17b4\u200c\u2028\u2060\ufeff\ufff0\u00a0中\b\t\n\f\r/"})");
    EXPECT_EQ(doc.toText(),
              q(R"({"s":"\u0001\u001f\u007f\u009f\u00ad\u0600\u070f\u17b4\u200c\u2028\u2060\ufeff\ufff0)") +
                  QChar(0xA0) + q(R"(中\b\t\n\f\r/"})"));

    // The text uses the shortest digits that read back as the same number. Plain notation runs
    // from 0.000001 up to below 1e21; beyond either end an exponent is used, with a plus sign when
    // positive. Negative zero loses its sign.
    const struct {
        double value;
        const char* text;
    } numbers[] = {{1.5, "1.5"},
                   {101, "101"},
                   {-2.5, "-2.5"},
                   {1e21, "1e+21"},
                   {1e20, "100000000000000000000"},
                   {123456789012345680000.0, "123456789012345680000"},
                   {1e-7, "1e-7"},
                   {0.000001, "0.000001"},
                   {1.25e-10, "1.25e-10"},
                   {-0.0, "0"},
                   {0.1 + 0.2, "0.30000000000000004"},
                   {1.7976931348623157e308, "1.7976931348623157e+308"},
                   {5e-324, "5e-324"}};
    for (const auto& n : numbers)
        EXPECT_EQ(json::numberText(n.value), q(n.text)) << n.text;

    // Numbers are written with double precision, so 12345678901234567890 keeps 17 digits and is
    // filled up with zeros.
    EXPECT_EQ(parsed("[1.0,1e21,-0,12345678901234567890]").toText(), q("[1,1e+21,0,12345678901234567000]"));

    // JSON has no form for infinity or NaN, so they are written as null, while getText() still
    // names them because the value itself is kept.
    JsonDocument doc2;
    doc2.setNumber(q("inf"), std::numeric_limits<double>::infinity());
    doc2.setNumber(q("nan"), std::nan(""));
    EXPECT_EQ(doc2.toText(), q(R"({"inf":null,"nan":null})"));
    EXPECT_EQ(doc2.getText(q("inf")), q("Infinity"));
    EXPECT_EQ(doc2.getText(q("nan")), q("NaN"));
}

TEST(JsonDocument, PlainTextForms)
{
    const JsonDocument doc = parsed(R"({"a":[1,"x",null,true,[2,3],{}],"n":2.50,"b":false,"o":{"k":1}})");
    // Elements are joined with commas: null gives an empty piece, which makes the double comma,
    // the inner array is flattened to 2,3, and an object becomes a fixed text.
    EXPECT_EQ(doc.getText(q("a")), q("1,x,,true,2,3,[object Object]"));
    EXPECT_EQ(doc.getText(q("n")), q("2.5"));
    EXPECT_EQ(doc.getText(q("b")), q("false"));
    EXPECT_EQ(doc.getText(q("o")), q("[object Object]"));
    EXPECT_EQ(doc.getText(q("o"), true), q(R"({"k":1})"));
    EXPECT_EQ(doc.getText(q("missing")), QString());
    EXPECT_EQ(doc.getItemText(1, q("a")), q("x"));
    EXPECT_EQ(doc.getItemText(0, q("a")), QString()); // plain form only for texts
    // With true, a value that is not a text comes as JSON; the indexes 6 and -1 lie outside the
    // array and give an empty text.
    EXPECT_EQ(doc.getItemText(4, q("a"), true), q("[2,3]"));
    EXPECT_EQ(doc.getItemText(6, q("a"), true), QString());
    EXPECT_EQ(doc.getItemText(-1, q("a"), true), QString());
    EXPECT_EQ(doc.getNumber(q("n")), 2.5);
    EXPECT_EQ(doc.getNumber(q("o")), 0);
}

TEST(JsonDocument, ResolvePathRewritesTheCallersPath)
{
    const JsonDocument doc = parsed(R"({"list":[{"a.b":7}],"data":1})");
    const struct {
        const char* path;
        const char* resolved;
        bool names;
    } cases[] = {
        {"", "da", true},
        {"list", "da.list", true},
        {"[0]", "da[0]", false},
        {"da.list", "da.list", true},
        {"da.missing", "da.da.missing", false}, // a root-name path that names nothing is taken as relative
        {"data", "da.data", true},              // starts with the root name but is another member
        {"list[0]['a.b']", "da.list[0]['a.b']", true},
        {"list..x", "da.list..x", false},
    };
    for (const auto& c : cases) {
        // resolvePath() changes its argument, so each row works on a copy. The path is rewritten
        // even when the result is false.
        QString path = q(c.path);
        EXPECT_EQ(doc.resolvePath(path), c.names) << c.path;
        EXPECT_EQ(path, q(c.resolved)) << c.path;
        EXPECT_EQ(doc.exists(q(c.path)), c.names) << c.path;
    }
    EXPECT_EQ(doc.toJson(q("list[0]['a.b']")), q("7"));
}

TEST(JsonDocument, AppendTurnsANonArrayIntoAnArray)
{
    JsonDocument doc = parsed(R"({"n":5,"o":{}})");
    ASSERT_TRUE(doc.append(q("x"), q("n")));
    // The number 5 is discarded, not kept as the first element.
    EXPECT_EQ(doc.toJson(q("n")), q(R"(["x"])"));
    // The first flag reads the text as JSON, the second puts the element at the front, hence
    // {"k":1} before "x".
    ASSERT_TRUE(doc.append(q(R"({"k":1})"), q("n"), true, true));
    ASSERT_TRUE(doc.append(q(R"(it's "quoted")"), q("n")));
    EXPECT_EQ(doc.toJson(q("n")), q(R"([{"k":1},"x","it's \"quoted\""])"));
    EXPECT_EQ(doc.count(q("n")), 3);
    ASSERT_TRUE(doc.append(q("1"), q("fresh"), true));
    EXPECT_EQ(doc.toJson(q("fresh")), q("[1]"));
    EXPECT_FALSE(doc.append(q("{bad"), q("n"), true));
    // A missing last name is created, as "fresh" above, but a missing parent is not.
    EXPECT_FALSE(doc.append(q("x"), q("missing.deeper")));
    EXPECT_EQ(doc.count(q("n")), 3);
}

TEST(JsonDocument, EditsElementsAndMembers)
{
    JsonDocument doc = parsed(R"({"a":[1,2,3],"m":{"x":1,"y":2}})");
    EXPECT_TRUE(doc.setItem(1, q("a"), q("two")));
    EXPECT_TRUE(doc.setItem(3, q("a"), q("[4]"), true)); // one past the end appends
    EXPECT_FALSE(doc.setItem(9, q("a"), q("far")));
    EXPECT_FALSE(doc.setItem(0, q("m"), q("x")));
    // removeItem() closes the gap, so the array goes from [1,"two",3,[4]] to ["two",3,[4]] and
    // index 3 no longer exists.
    EXPECT_TRUE(doc.removeItem(0, q("a")));
    EXPECT_FALSE(doc.removeItem(3, q("a")));
    EXPECT_EQ(doc.toJson(q("a")), q(R"(["two",3,[4]])"));
    EXPECT_TRUE(doc.remove(q("m.x")));
    EXPECT_FALSE(doc.remove(q("m.x")));
    EXPECT_TRUE(doc.remove(q("a[0]"))); // an element deleted by path leaves a hole
    EXPECT_EQ(doc.toText(), q(R"({"a":[null,3,[4]],"m":{"y":2}})"));
    EXPECT_TRUE(doc.setCode(q("m.z"), q("[true]")));
    // Text that does not parse leaves no member behind: m.w is absent from the result below.
    EXPECT_FALSE(doc.setCode(q("m.w"), q("{oops")));
    EXPECT_TRUE(doc.setNumber(q("a[1]"), 0.5));
    EXPECT_EQ(doc.toText(), q(R"({"a":[null,0.5,[4]],"m":{"y":2,"z":[true]}})"));
    EXPECT_FALSE(doc.setText(q("m.y.deeper"), q("x"))); // a number holds no members
    EXPECT_TRUE(doc.clear());
    EXPECT_EQ(doc.toText(), q("{}"));
}

TEST(JsonDocument, SetTextAsCodeMergesIntoAnObject)
{
    JsonDocument doc = parsed(R"({"o":{"a":"x","keep":1,"sub":{"p":1},"arr":[1]},"t":"old"})");
    // The merge goes member by member: a is overwritten, keep stays, sub is merged in turn and
    // gets q, arr is extended to [1,2], and new is added.
    ASSERT_TRUE(doc.setText(q("o"), q(R"({"a":"y","sub":{"q":2},"arr":[2],"new":true})"), true));
    EXPECT_EQ(doc.toJson(q("o")), q(R"({"a":"y","keep":1,"sub":{"p":1,"q":2},"arr":[1,2],"new":true})"));
    ASSERT_TRUE(doc.setText(q("t"), q("[1,2]"), true)); // not an object: replaced
    ASSERT_TRUE(doc.setText(q("e"), QString(), true));  // empty counts as {}
    EXPECT_FALSE(doc.setText(q("t"), q("[1,"), true));
    EXPECT_EQ(doc.toJson(q("t")), q("[1,2]"));
    EXPECT_EQ(doc.toJson(q("e")), q("{}"));
}

TEST(JsonDocument, CopiesAreIndependent)
{
    JsonDocument doc = parsed(R"({"list":[{"id":"1"}]})");
    JsonDocument item = doc.getItemObject(0, q("list"));
    item.setText(q("id"), q("changed"));
    JsonDocument copy = doc;
    copy.clear();
    EXPECT_EQ(doc.toText(), q(R"({"list":[{"id":"1"}]})"));
    EXPECT_EQ(item.toText(), q(R"({"id":"changed"})"));
}

TEST(JsonDocument, AllValuesWithAndWithoutRecursion)
{
    const JsonDocument doc = parsed(R"({"a":"x","b":{"c":1,"d":[true,"y",null]},"e":2.5})");
    QStringList values;
    EXPECT_EQ(doc.allValues(values, QString()), 2);
    // Without recursion b is skipped, since it is an object. With it, the values come in document
    // order and the null is left out, which gives five.
    EXPECT_EQ(values, (QStringList{q("x"), q("2.5")}));
    EXPECT_EQ(doc.allValues(values, QString(), true), 5);
    EXPECT_EQ(values, (QStringList{q("x"), q("1"), q("true"), q("y"), q("2.5")}));
    EXPECT_EQ(doc.allValues(values, q("a")), 0);
    EXPECT_TRUE(values.isEmpty());

    JsonDocument edited;
    edited.setText(q("p"), q(R"(C:\x)"));
    EXPECT_EQ(edited.allValues(values, QString()), 1);
    EXPECT_EQ(values.first(), q(R"(C:\x)"));
}
