/*
 * Runs isMainlandMobileNumber and PatternMatcher on small fixed texts and checks which numbers are
 * accepted, what is found and what replacement gives. execute runs a pattern over a subject and
 * keeps the outcome in the matcher; matchText, subMatchText and replace then answer from the last
 * call. Matches and groups count from 1, and positions count bytes in GBK.
 */
#include "data/PatternMatcher.h"

#include <gtest/gtest.h>

#include <set>

using namespace lanque;

namespace {
QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
const QString CodePattern = QStringLiteral("[0-9][0-9]{0,}");
// The lazy group ends at the first quote followed by a comma, so it holds just the value.
const QString ProvincePattern = QStringLiteral("province:'(.*?)',");
} // namespace

TEST(MobileNumber, ExactlyTheListedPrefixesQualify)
{
    const std::set<int> listed = {130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 145, 146, 147, 148,
                                  149, 150, 151, 152, 153, 155, 156, 157, 158, 159, 162, 165, 166, 167,
                                  170, 171, 172, 173, 174, 175, 176, 177, 178, 180, 181, 182, 183, 184,
                                  185, 186, 187, 188, 189, 190, 191, 192, 193, 195, 196, 197, 198, 199};
    for (int prefix = 100; prefix <= 199; ++prefix) {
        QString number = QString::number(prefix) + QStringLiteral("12345678");
        EXPECT_EQ(isMainlandMobileNumber(number), listed.count(prefix) == 1) << prefix;
    }
}

TEST(MobileNumber, TrimsBlanksIntoTheCallersTextAndRefusesOtherShapes)
{
    QString number = q("  13812345678 ");
    EXPECT_TRUE(isMainlandMobileNumber(number));
    EXPECT_EQ(number, q("13812345678"));

    const char* refused[] = {
        "15,12345678",   "16,12345678",   "19,12345678", // a comma is no digit
        "1381234567",    "138123456789",  "1381234567a", "",
        "13812345678\n", "\t13812345678", "138 2345678", "１３８12345678",
    };
    for (const char* text : refused) {
        QString n = q(text);
        EXPECT_FALSE(isMainlandMobileNumber(n)) << text;
    }
}

TEST(PatternMatcher, CodePatternFindsTheFirstRunOfDigits)
{
    PatternMatcher m;
    // A valid pattern without a match still makes execute return true; only the count of 0 tells.
    ASSERT_TRUE(m.execute(CodePattern, q("您的验证码为：无")));
    EXPECT_EQ(m.matchCount(), 0);
    EXPECT_EQ(m.matchText(1), QString());

    int position = -7;
    ASSERT_TRUE(m.execute(CodePattern, q("验证34")));
    EXPECT_EQ(m.matchText(1, &position), q("34"));
    EXPECT_EQ(position, 4); // bytes in GBK, while the match starts at character 2

    ASSERT_TRUE(m.execute(CodePattern, q("【岚雀】验证码482913，5分钟内有效")));
    EXPECT_EQ(m.matchCount(), 2);
    EXPECT_EQ(m.matchText(1, &position), q("482913"));
    // Seven characters of two bytes each come before the code: 7 * 2 = 14. The six digits and a
    // two-byte comma then put the 5 at 14 + 6 + 2 = 22.
    EXPECT_EQ(position, 14);
    EXPECT_EQ(m.matchText(2, &position), q("5"));
    EXPECT_EQ(position, 22);
    position = -7;
    // There are two matches, so 3 is past the end and 0 is before the first; both give an empty
    // text and leave position at -7.
    EXPECT_EQ(m.matchText(3, &position), QString());
    EXPECT_EQ(m.matchText(0, &position), QString());
    EXPECT_EQ(position, -7);
}

TEST(PatternMatcher, ProvincePatternGivesItsGroup)
{
    const QString reply =
        q("__GetZoneResult_ = {\n    mts:'1380013',\n    province:'广东',\n    catName:'中国移动'\n}");
    PatternMatcher m;
    ASSERT_TRUE(m.execute(ProvincePattern, reply));
    int position = -1;
    EXPECT_EQ(m.subMatchText(1, 1, &position), q("广东"));
    // Where the group starts, not the match: 21 bytes of the first line, 19 of the second, 4
    // blanks and the 10 of province:' make 54.
    EXPECT_EQ(position, 54);
    EXPECT_EQ(m.subMatchCount(), 1);
    EXPECT_EQ(m.subMatchText(1, 2), QString());
    EXPECT_EQ(m.subMatchText(2, 1), QString());

    ASSERT_TRUE(m.execute(ProvincePattern, q("province:'',")));
    EXPECT_EQ(m.subMatchText(1, 1), QString());
    ASSERT_TRUE(m.execute(ProvincePattern, q("province:'\n',"))); // "." stops at the line break
    EXPECT_EQ(m.matchCount(), 0);
}

TEST(PatternMatcher, QuoteMarkerStandsForADoubleQuote)
{
    PatternMatcher m;
    // The last argument turns the marker into a quote before matching; without it the marker is
    // matched as plain text.
    ASSERT_TRUE(m.execute(q("a#引号b"), q("xa\"b"), false, true, true, true));
    EXPECT_EQ(m.patternText(), q("a\"b"));
    EXPECT_EQ(m.matchText(1), q("a\"b"));
    ASSERT_TRUE(m.execute(q("a#引号b"), q("xa\"b")));
    EXPECT_EQ(m.patternText(), q("a#引号b"));
    EXPECT_EQ(m.matchCount(), 0);
}

TEST(PatternMatcher, RejectedPatternLeavesNothing)
{
    PatternMatcher m;
    EXPECT_EQ(m.patternText(), QString());
    ASSERT_TRUE(m.execute(q("(\\d)"), q("7")));
    // The unclosed group does not compile, and the failure also drops the match that the previous
    // call had found.
    EXPECT_FALSE(m.execute(q("(\\d"), q("7")));
    EXPECT_EQ(m.matchCount(), 0);
    EXPECT_EQ(m.matchText(1), QString());
    EXPECT_EQ(m.subMatchText(1, 1), QString());
    EXPECT_EQ(m.subMatchCount(), 0);
    EXPECT_EQ(m.replace(q("x")), QString());
}

TEST(PatternMatcher, Options)
{
    // With multiline on, $ also holds before \r\n, which is why the row with two lines of x counts
    // 2.
    const struct {
        const char *pattern, *subject;
        bool caseSensitive, multiline, global;
        int matches;
    } cases[] = {
        {"abc", "xABCx", false, true, true, 1},
        {"abc", "xABCx", true, true, true, 0},
        {"a.b", "a\nb a\rb a\r\nb", false, true, true, 0}, // "." never matches a line break
        {"a.b", "a b", false, true, true, 1},
        {"^x$", "y\nx\r\nx", false, true, true, 2},
        {"^x$", "y\nx", false, false, true, 0},
        {"\\d", "1 2 3", false, true, true, 3},
        {"\\d", "1 2 3", false, true, false, 1},
        {"x*", "ab", false, true, true, 3}, // empty matches at every position
    };
    for (const auto& c : cases) {
        PatternMatcher m;
        ASSERT_TRUE(m.execute(q(c.pattern), q(c.subject), c.caseSensitive, c.multiline, c.global)) << c.pattern;
        EXPECT_EQ(m.matchCount(), c.matches) << c.pattern << " in " << c.subject;
    }
}

TEST(PatternMatcher, Replace)
{
    PatternMatcher m;
    ASSERT_TRUE(m.execute(q("(\\d)(\\d*)"), q("a1b22c")));
    // In the first match $2 is empty. The pattern has no third group, so $3 stays as written, and
    // $$ gives one dollar sign.
    EXPECT_EQ(m.replace(q("[$&|$1|$2|$3|$$]")), q("a[1|1||$3|$]b[22|2|2|$3|$]c"));
    // $` is the text before the match in the subject as it was: a1b for the second match, without
    // the first replacement.
    EXPECT_EQ(m.replace(q("<$`>")), q("a<a>b<a1b>c"));
    ASSERT_TRUE(m.execute(q("\\d+"), q("a1b22c"), false, true, false));
    EXPECT_EQ(m.replace(q("#")), q("a#b22c"));
    ASSERT_TRUE(m.execute(q("z"), q("abc")));
    EXPECT_EQ(m.replace(q("#")), q("abc"));
}
