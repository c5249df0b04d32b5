/*
 * Sends fetches to a local recording server and compares both what went out and what came back.
 * The fixture answers each path and the four methods used here with the same body and two cookies,
 * so a test differs only in the request it builds. Each fetch is waited for first, and only then
 * is the server's last request read. The tests at the end need no server: they check the text
 * helpers for cookies and headers directly.
 */
#include "net/WebFetch.h"
#include "RecordingServer.h"
#include "Wait.h"

#include <gtest/gtest.h>

using namespace lanque;
using lanque::test::RecordingServer;
using lanque::test::wait;

namespace {

class WebFetchTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        auto answer = [](const httplib::Request&, httplib::Response& res) {
            // The header container keeps repeated names, so both cookies go out: one with a new
            // value and one that marks its cookie as deleted.
            res.headers.emplace("Set-Cookie", "b=3; path=/");
            res.headers.emplace("Set-Cookie", "c=deleted; path=/");
            res.set_content("body", "text/plain");
        };
        auto& s = server.server();
        s.Get(R"(/.*)", answer);
        s.Post(R"(/.*)", answer);
        s.Put(R"(/.*)", answer);
        s.Delete(R"(/.*)", answer);
    }
    RecordingServer server;
    QString url(const char* path) const { return QString::fromStdString(server.base()) + QString::fromLatin1(path); }
};

TEST_F(WebFetchTest, ABareFetchSendsExactlyTheDefaultHeaders)
{
    const QString target = url("/xm_td1/");
    EXPECT_EQ(wait(WebFetch(target)), QByteArray("body"));
    const auto sent = server.last();
    EXPECT_EQ(sent.method, "GET");
    // Four defaults plus Host and Connection make the six headers counted below, so an extra
    // default fails the test even if these values are right.
    std::vector<std::pair<std::string, std::string>> expected{
        {"Accept", "*/*"},
        {"Referer", target.toStdString()},
        {"Accept-Language", "zh-cn"},
        {"User-Agent", "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(sent.header(name), value) << name;
    // Beside them only what every request of the engine carries: Host, and the connection ending
    // with the exchange. No encoding is asked for: nothing is decoded.
    EXPECT_EQ(sent.headers.size(), expected.size() + 2);
    EXPECT_TRUE(sent.hasHeader("Host"));
    EXPECT_EQ(sent.header("Connection"), "close");
}

TEST_F(WebFetchTest, GivenHeadersWinAndKeepAliveIsNeverSent)
{
    WebFetchRequest r;
    r.url = url("/x");
    // The name is given in lower case, yet its value must take the place of the default
    // User-Agent.
    r.headers = QStringLiteral("user-agent: Own/2\r\nConnection: keep-alive\r\nx-extra: 1");
    wait(WebFetch(r));
    auto sent = server.last();
    EXPECT_EQ(sent.header("User-Agent"), "Own/2");
    EXPECT_EQ(sent.header("X-Extra"), "1");
    // The given line is not sent: what goes is the connection header of the engine itself.
    EXPECT_EQ(sent.header("Connection"), "close");

    r.headers = QStringLiteral("Connection: close\r\n");
    wait(WebFetch(r));
    EXPECT_EQ(server.last().header("Connection"), "close");
}

TEST_F(WebFetchTest, MethodsPostAndOutOfRange)
{
    struct Case {
        // 9 and -1 lie outside the known methods and fall back to GET instead of failing.
        int method;
        const char* sent;
    } cases[] = {{9, "GET"}, {-1, "GET"}, {1, "POST"}, {3, "PUT"}, {5, "DELETE"}};
    for (const auto& c : cases) {
        WebFetchRequest r;
        r.url = url("/m");
        r.method = c.method;
        r.body = QStringLiteral("k=v");
        wait(WebFetch(r));
        EXPECT_EQ(server.last().method, c.sent) << c.method;
        if (std::string(c.sent) != "GET") { // the test server reads no body of a GET
            EXPECT_EQ(server.last().body, "k=v") << c.method;
        }
        // Only method 1 gets a content type: PUT and DELETE carry the same body without one.
        EXPECT_EQ(server.last().hasHeader("Content-Type"), c.method == 1) << c.method;
    }
}

TEST_F(WebFetchTest, CookiesStatusAndHeadersComeBack)
{
    // The text may begin with the header's own name, which must not be repeated in the value sent.
    // It is also an output: the fetch writes the merged cookies back into it, so it has to outlive
    // the wait.
    QString cookies = QStringLiteral("Cookie: a=1; b=2");
    QString replyCookies, replyHeaders;
    int status = 0;
    WebFetchRequest r;
    r.url = url("/c");
    r.cookies = &cookies;
    r.replyCookies = &replyCookies;
    r.replyHeaders = &replyHeaders;
    r.status = &status;
    wait(WebFetch(r));
    EXPECT_EQ(server.last().header("Cookie"), "a=1; b=2");
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(replyHeaders.contains(QStringLiteral("Set-Cookie: b=3")));
    // The new b=3 comes first and replaces b=2, a=1 is kept from the old text, and c is dropped
    // because its new value is the deletion mark.
    EXPECT_EQ(replyCookies, QStringLiteral("b=3; a=1"));
    EXPECT_EQ(cookies, QStringLiteral("b=3; a=1"));
}

TEST(CookieTexts, MergeAsDescribed)
{
    struct Case {
        QString oldCookies, newCookies, merged;
    } cases[] = {
        {QStringLiteral("a=1; b=2"), QStringLiteral("b=3; c=deleted"), QStringLiteral("b=3; a=1")},
        {QStringLiteral(" a=1; "), QString(), QStringLiteral("a=1")},
        {QString(), QStringLiteral("x=1; x=1; y=2;"), QStringLiteral("x=1; y=2")},
        {QStringLiteral("c=DELETED"), QStringLiteral("d=4"), QStringLiteral("d=4; c=DELETED")},
    };
    for (auto c : cases) {
        QString oldText = c.oldCookies;
        QString newText = c.newCookies;
        // The call returns the merged text and also writes it into both arguments, hence the local
        // copies.
        EXPECT_EQ(mergeCookieTexts(oldText, newText), c.merged);
        EXPECT_EQ(oldText, c.merged);
        EXPECT_EQ(newText, c.merged);
    }
}

TEST(HeaderHelpers, NamesBeforeBase64)
{
    // A line without a colon is dropped along with its line break. Capitals already present stay,
    // so CSRF is not lowered, and the text after the colon keeps its spacing.
    EXPECT_EQ(normaliseHeaderNames(QStringLiteral("content-type: a\r\nnoColon\r\nX-CSRF-token:b\r\naccept:c")),
              QStringLiteral("Content-Type: a\r\nX-CSRF-Token:b\r\nAccept:c"));
    EXPECT_EQ(headerName(QStringLiteral(" Set-Cookie : a=1")), QStringLiteral("Set-Cookie"));
    // Only the first colon divides name from value, so the second one stays in the value.
    EXPECT_EQ(headerValue(QStringLiteral("Set-Cookie: a=1: b ")), QStringLiteral("a=1: b"));
    EXPECT_EQ(textBefore(QStringLiteral("a: b: c"), QStringLiteral(": ")), QStringLiteral("a"));
    // A start of -1 searches from the end, so the cut falls at the last separator.
    EXPECT_EQ(textBefore(QStringLiteral("a: b: c"), QStringLiteral(": "), -1), QStringLiteral("a: b"));
    // Ignoring case, the first match is the capital B at index 1, which leaves A; an exact match
    // would leave ABca.
    EXPECT_EQ(textBefore(QStringLiteral("ABcab"), QStringLiteral("b"), 0, true), QStringLiteral("A"));
    EXPECT_EQ(textBefore(QStringLiteral("abc"), QStringLiteral("x")), QString());
    EXPECT_EQ(base64Encode(QByteArray("user:pass")), QStringLiteral("dXNlcjpwYXNz"));
    EXPECT_EQ(base64Encode(QByteArray("ab")), QStringLiteral("YWI="));
}

} // namespace
