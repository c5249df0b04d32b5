/*
 * Checks how a request target is split into an endpoint and its keys, in two styles: keys in the
 * last part of the path, or after a "?". The decoder underneath is tested directly for escapes,
 * repeated names and keys without a value. Expected keys are written as short lists, compared in
 * order.
 */
#include "service/RequestTarget.h"

#include <gtest/gtest.h>

using namespace lanque;
using namespace lanque::service;

namespace {

// Appends the pairs as given, so order and repeated names survive; UTF-8 decoding lets the
// literals hold Chinese text.
ServiceKeys keys(std::initializer_list<std::pair<const char*, const char*>> list)
{
    ServiceKeys out;
    for (const auto& [k, v] : list)
        out.append({QString::fromUtf8(k), QString::fromUtf8(v)});
    return out;
}

} // namespace

TEST(RequestTarget, PathStyleSplitsEndpointAndDecodesEachValue)
{
    struct Case {
        const char* target;
        const char* endpoint;
        ServiceKeys keys;
    } cases[] = {
        {"/yh_qm/username=demo&password=x&order=123", "/yh_qm/",
         keys({{"username", "demo"}, {"password", "x"}, {"order", "123"}})},
        // An encoded "&" or "=" stays inside its value; UTF-8 becomes the text.
        {"/liebiao_xm/username=a&password=p%26q%3D1&lx=1&ss=%E4%BA%91%E6%9C%B5%20%E7%BD%91", "/liebiao_xm/",
         keys({{"username", "a"}, {"password", "p&q=1"}, {"lx", "1"}, {"ss", "云朵 网"}})},
        // Empty values are kept; a raw "=" after the first belongs to the value.
        {"/liebiao_xm/username=a&password=&lx=0&ss=", "/liebiao_xm/",
         keys({{"username", "a"}, {"password", ""}, {"lx", "0"}, {"ss", ""}})},
        {"/x/k=a=b", "/x/", keys({{"k", "a=b"}})},
        // Broken escapes stay as they are; "+" is not a blank here.
        {"/x/k=%zz%4&j=1+2%", "/x/", keys({{"k", "%zz%4"}, {"j", "1+2%"}})},
        // Without credentials the path ends the request.
        {"/XL/", "/XL/", {}},
        {"/favicon.ico", "/favicon.ico", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        const ParsedTarget parsed = RequestTarget::parsePathStyle(c.target);
        EXPECT_EQ(parsed.endpoint, c.endpoint) << c.target;
        EXPECT_EQ(parsed.keys, c.keys) << c.target;
    }
}

TEST(TargetDecoder, OnlyWholeEscapesAreDecoded)
{
    struct Case {
        const char* text;
        // Bytes rather than text, since "%00x" decodes to a zero byte that would end a plain C
        // string; that row therefore gives its length of 2.
        QByteArray bytes;
    } cases[] = {
        {"%41%62", "Ab"},   {"%e4%BA%91", "\xe4\xba\x91"},
        {"%2B+%20", "++ "}, {"%%41", "%A"},
        {"%4", "%4"},       {"%4g", "%4g"},
        {"a%", "a%"},       {"%00x", QByteArray("\0x", 2)},
        {"", ""},
    };
    // Decoding runs once from left to right: in "%%41" the first "%" has no two hex digits after
    // it and stays, then "%41" becomes "A".
    for (const Case& c : cases)
        EXPECT_EQ(targetDecoder::unescape(c.text), c.bytes) << c.text;
}

TEST(TargetDecoder, TheFirstKeyOfANameGivesItsValue)
{
    // "b" has no "=" and gets an empty value, "=3" has an empty name, and the second "a" is kept
    // in the list although lookups return the first.
    const ServiceKeys given = targetDecoder::splitKeys("a=1&b&a=2&=3&c=");
    EXPECT_EQ(given, keys({{"a", "1"}, {"b", ""}, {"a", "2"}, {"", "3"}, {"c", ""}}));
    EXPECT_EQ(targetDecoder::firstValue(given, QStringLiteral("a")), QStringLiteral("1"));
    // A missing name compares equal to an empty value, so holdsKey is what tells the two apart.
    EXPECT_EQ(targetDecoder::firstValue(given, QStringLiteral("z")), QString());
    EXPECT_TRUE(targetDecoder::holdsKey(given, QStringLiteral("b")));
    EXPECT_TRUE(targetDecoder::holdsKey(given, QStringLiteral("c")));
    // Key names are case-sensitive.
    EXPECT_FALSE(targetDecoder::holdsKey(given, QStringLiteral("A")));
}

TEST(RequestTarget, QueryStyleForTheWebSite)
{
    const ParsedTarget region = RequestTarget::parseQueryStyle("/region?tel=13800138000");
    EXPECT_EQ(region.endpoint, "/region");
    EXPECT_EQ(region.keys, keys({{"tel", "13800138000"}}));

    // Without a "?" the whole target, file name included, is the endpoint.
    const ParsedTarget file = RequestTarget::parseQueryStyle("/xxb/xl.txt");
    EXPECT_EQ(file.endpoint, "/xxb/xl.txt");
    EXPECT_TRUE(file.keys.isEmpty());
}
