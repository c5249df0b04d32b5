/*
 * Pins the GBK conversions at byte level: a Chinese character takes two bytes, input that cannot
 * be converted is replaced by a substitute in either direction instead of failing, and gbkLength
 * counts encoded bytes rather than characters.
 */
#include "core/text/Gbk.h"

#include <gtest/gtest.h>

using namespace lanque;

TEST(Gbk, EncodesChineseAsTwoBytesEach)
{
    EXPECT_EQ(gbkEncode(QStringLiteral("用户")), QByteArray("\xD3\xC3\xBB\xA7"));
    EXPECT_EQ(gbkDecode(QByteArray("\xD3\xC3\xBB\xA7")), QStringLiteral("用户"));
    EXPECT_EQ(gbkDecode(gbkEncode(QStringLiteral("验证码482913，5分钟"))), QStringLiteral("验证码482913，5分钟"));
}

TEST(Gbk, DecodingNeverFails)
{
    // The "ab\xFF" literal is split because the hex escape would otherwise swallow the c and d.
    // The explicit length of 3 keeps the bytes after the NUL.
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray(), QString()},
        {QByteArray("ab\xFF"
                    "cd"),
         QStringLiteral("ab\uFFFDcd")},                                // 0xFF is never a GBK lead byte
        {QByteArray("ok\xD3"), QStringLiteral("ok\uFFFD")},            // lead byte cut off at the end
        {QByteArray("\x80\xFF\xD3\xC3"), QStringLiteral("€\uFFFD用")}, // CP936 maps 0x80 to €
        {QByteArray("a\0b", 3), QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gbkDecode(c.bytes), c.text) << c.bytes.toHex().constData();
}

TEST(Gbk, CharactersGbkLacksBecomeQuestionMarks)
{
    // The emoji is two UTF-16 units but gives a single question mark.
    EXPECT_EQ(gbkEncode(QStringLiteral("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(gbkEncode(QStringLiteral("ñ한")), QByteArray("??"));
}

TEST(Gbk, LengthCountsBytes)
{
    // 张三abc is 2 * 2 + 3 = 7 bytes; the emoji counts 1, the length of its substitute.
    struct Case {
        const char16_t* text;
        int length;
    } cases[] = {{u"", 0}, {u"abc123", 6}, {u"用户", 4}, {u"张三abc", 7}, {u"😀", 1}, {u"，", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(gbkLength(QString::fromUtf16(c.text)), c.length);
}
