/*
 * Drives one HTTP request object through real sockets on loopback and checks both ends of each
 * exchange: what the caller reads back, and what the server saw on the wire. Most tests follow the
 * same path: open an address, wait for the send to finish, then read status, body, cookies or
 * error, and compare them with the recorded request. Well-formed replies come from a routed server
 * set up afresh for each test; broken, silent or hand-framed ones come from small servers that
 * send fixed bytes or none. A failed exchange shows as status 0 with an error text. Two things are
 * shared by the whole process, the cookie store and the loaded TLS library, so the tests that
 * touch them depend on what ran before.
 */
#include "net/HttpRequest.h"
#include "RecordingServer.h"
#include "Wait.h"
#include "core/service/RequestUrl.h"
#include "core/text/Gbk.h"
#include "net/CookieStore.h"
#include "net/UrlParts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <QUrl>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace lanque;
using lanque::test::RecordingServer;
using lanque::test::SilentServer;
using lanque::test::wait;

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The client's own recipe for every service call.
HttpRequest clientRequest(const QString& url)
{
    // The result of the wait is dropped here, so a caller learns of a failure from the status of
    // the returned request.
    HttpRequest request;
    request.setTimeouts(15000, 15000, 15000, 15000);
    request.open(QStringLiteral("GET"), url);
    wait(request.send());
    return request;
}

// gtest builds a new fixture for each test, so every test starts with its own server and an empty
// record of requests; the exact request counts below rely on that.
class HttpRequestTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Routes are tried in the order they are registered, so the specific ones come first and
        // the catch-all patterns last. With the catch-all first, each GET would be answered "any".
        auto& s = server.server();
        s.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            // The reply goes out as GBK bytes with no charset named, so the text comes back right
            // only if the reader decodes it as GBK.
            const QByteArray gbk = gbkEncode(QStringLiteral("12.50|余额充足|用户"));
            res.set_content(gbk.toStdString(), "text/plain");
        });
        s.Get("/set", [](const httplib::Request& req, httplib::Response& res) {
            // One Set-Cookie line per query parameter. The parameters are kept sorted by name, so
            // "/set?b=2&a=1" would send a before b as well.
            for (const auto& [name, value] : req.params)
                res.headers.emplace("Set-Cookie", name + "=" + value + "; path=/");
            res.set_content("ok", "text/plain");
        });
        s.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The chain ends at 25, which puts "/hop/0" 25 redirects from the end and "/hop/10"
            // only 15: one start on each side of the limit of 20.
            const int n = std::stoi(req.matches[1]);
            if (n >= 25) {
                res.set_content("end", "text/plain");
                return;
            }
            res.status = 302;
            res.set_header("Location", "/hop/" + std::to_string(n + 1));
        });
        s.Get("/location", [](const httplib::Request& req, httplib::Response& res) {
            // The status stays 200, so the header is there to be read but nothing is followed. The
            // parameter arrives already percent-decoded.
            res.set_header("Location", req.get_param_value("v"));
            res.set_content("x", "text/plain");
        });
        s.Get("/utf8", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("用户", "text/plain; charset=utf-8");
        });
        // These two bytes can't occur in valid UTF-8, so a strict decoding has to fail on them.
        s.Get("/bad",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("\xff\xfe", "text/plain"); });
        s.Get(R"(/.*)", [](const httplib::Request&, httplib::Response& res) { res.set_content("any", "text/plain"); });
        s.Post(R"(/.*)",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("posted", "text/plain"); });
    }

    RecordingServer server;
    QString base() const { return q(server.base()); }
};

TEST_F(HttpRequestTest, ClientUseSendsAPlainGetWithTheDefaultUserAgent)
{
    const HttpRequest r = clientRequest(base() + QStringLiteral("/text"));
    EXPECT_EQ(r.status(), 200);
    EXPECT_EQ(r.responseAsText(), QStringLiteral("12.50|余额充足|用户"));
    const auto sent = server.last();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.header("User-Agent"), "Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.2)");
    for (const char* absent : {"Cookie", "Content-Type", "Expect"})
        EXPECT_FALSE(sent.hasHeader(absent)) << absent;
}

TEST_F(HttpRequestTest, AUserAgentOfTheCallerWins)
{
    HttpRequest r;
    r.open(QStringLiteral("GET"), base() + QStringLiteral("/x"));
    // The name is given in lower case on purpose: the default must give way whatever the case of
    // the caller's header name.
    r.setRequestHeader(QStringLiteral("user-agent"), QStringLiteral("Mine/1.0"));
    wait(r.send());
    EXPECT_EQ(server.last().header("User-Agent"), "Mine/1.0");
    // The flag is per request: the next open brings the default back.
    r.open(QStringLiteral("POST"), base() + QStringLiteral("/x"));
    // No Content-Type is set here, so the form type checked below is the one the object adds by
    // itself when there is a body.
    wait(r.send(QStringLiteral("a=1")));
    EXPECT_EQ(server.last().header("User-Agent"), "Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.2)");
    EXPECT_EQ(server.last().header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(server.last().body, "a=1");
}

TEST_F(HttpRequestTest, ValuesWithAmpersandAndChineseArriveAsOneValue)
{
    // Holds each character that could break the address apart: "&" would start another parameter,
    // "#" would cut off the rest, and "%" would read as the start of an escape.
    const QString value = QStringLiteral("a&b=c 中文#?%");
    const QString url = requestUrl(base().mid(7), QStringLiteral("/fdx_tj/"),
                                   Credentials{QStringLiteral("用户"), QStringLiteral("p&w")},
                                   {{QStringLiteral("content"), value}, {QStringLiteral("id"), QString()}});
    clientRequest(url);
    const QString target = q(server.last().target);
    ASSERT_TRUE(target.startsWith(QStringLiteral("/fdx_tj/username=")));
    // An unescaped "&" in the password or the content would raise the number of pieces above four,
    // so the count is checked before any piece is decoded.
    const QStringList pieces = target.mid(QStringLiteral("/fdx_tj/").size()).split(QLatin1Char('&'));
    ASSERT_EQ(pieces.size(), 4);
    auto decoded = [](const QString& piece) {
        // Takes all that follows the first "=", so a further "=" inside the value is kept. The
        // escapes are read as UTF-8.
        return QUrl::fromPercentEncoding(piece.section(QLatin1Char('='), 1).toUtf8());
    };
    EXPECT_EQ(decoded(pieces[0]), QStringLiteral("用户"));
    EXPECT_EQ(decoded(pieces[1]), QStringLiteral("p&w"));
    EXPECT_EQ(decoded(pieces[2]), value);
    // A null value still sends its name with nothing after the "=".
    EXPECT_EQ(pieces[3], QStringLiteral("id="));
}

TEST_F(HttpRequestTest, RawNonAsciiInAnOpenedUrlIsPercentEncoded)
{
    HttpRequest r;
    // Each Chinese character becomes the escapes of its three UTF-8 bytes and the space becomes
    // %20, while "/", "?" and "=" keep their meaning and stay as they are.
    r.open(base() + QStringLiteral("/路径/x y?k=中"));
    wait(r.send());
    EXPECT_EQ(r.status(), 200);
    EXPECT_EQ(server.last().target, "/%E8%B7%AF%E5%BE%84/x%20y?k=%E4%B8%AD");
}

TEST_F(HttpRequestTest, UrlWithoutSchemeGetsHttp)
{
    struct Case {
        QString given, opened;
    } cases[] = {
        {base().mid(7) + QStringLiteral("/x"), base() + QStringLiteral("/x")},
        {QStringLiteral("HTTPS://example.invalid/"), QStringLiteral("HTTPS://example.invalid/")},
        {QStringLiteral("a.b"), QStringLiteral("http://a.b")},
        {QStringLiteral("ftp://h/x"), QStringLiteral("http://ftp://h/x")},
    };
    for (const auto& c : cases) {
        HttpRequest r;
        r.open(QStringLiteral("GET"), c.given);
        EXPECT_EQ(r.url(), c.opened);
    }
    EXPECT_EQ(clientRequest(base().mid(7) + QStringLiteral("/x")).responseAsText(), QStringLiteral("any"));
}

TEST_F(HttpRequestTest, CookieModeZeroIgnoresSetCookie)
{
    HttpRequest r;
    r.open(base() + QStringLiteral("/set?a=1"));
    wait(r.send());
    // The cookies of the reply can be read in mode 0 too, without attributes such as the path;
    // they are just not kept for the next request.
    EXPECT_EQ(r.responseCookies(), QStringLiteral("a=1"));
    EXPECT_EQ(r.responseCookie(QStringLiteral("a")), QStringLiteral("1"));
    r.open(base() + QStringLiteral("/x"));
    wait(r.send());
    EXPECT_FALSE(server.last().hasHeader("Cookie"));
    EXPECT_EQ(r.cookieString(), QString());
}

TEST_F(HttpRequestTest, CookieModeOneKeepsOrDropsDeletedCookies)
{
    for (const bool keepOnDelete : {true, false}) {
        // A new object for each round, so that no cookie of the round before is left in its text.
        HttpRequest r;
        r.setCookieMode(1);
        {
            // The initial "; " goes out as an empty Cookie header (seen on the raw wire).
            SilentServer capture("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
            r.open(QStringLiteral("http://127.0.0.1:%1/x").arg(capture.port()));
            wait(r.send());
            EXPECT_NE(capture.received().find("\r\nCookie: \r\n"), std::string::npos) << capture.received();
        }

        r.open(base() + QStringLiteral("/set?a=1&b=2"));
        wait(r.send());
        EXPECT_EQ(r.cookieString(), QStringLiteral("a=1; b=2"));
        // The value "deleted" is what marks a cookie for removal. With the flag true the old a=1
        // survives and is not overwritten by "deleted"; with false the cookie a goes and b=2
        // remains.
        r.open(base() + QStringLiteral("/set?a=deleted"));
        wait(r.send(std::nullopt, keepOnDelete));
        // One more request, to show that the header sent agrees with the stored text.
        r.open(base() + QStringLiteral("/x"));
        wait(r.send());
        if (keepOnDelete) {
            EXPECT_EQ(r.cookieString(), QStringLiteral("a=1; b=2"));
            EXPECT_EQ(server.last().header("Cookie"), "a=1; b=2");
        } else {
            EXPECT_EQ(r.cookieString(), QStringLiteral("b=2"));
            EXPECT_EQ(server.last().header("Cookie"), "b=2");
        }
    }
}

TEST_F(HttpRequestTest, CookieModeOneTextOperations)
{
    HttpRequest r;
    r.setCookieMode(1);
    // A piece without "=" is skipped, here "c", and the call still succeeds. Adding a name that is
    // already there replaces its value, so b goes from 2 to 3 without a second entry.
    EXPECT_TRUE(r.addCookies(QStringLiteral("a=1; b=2;c")));
    EXPECT_EQ(r.cookieString(), QStringLiteral("a=1; b=2"));
    EXPECT_TRUE(r.addCookies(QStringLiteral("b=3")));
    EXPECT_EQ(r.cookie(QStringLiteral("b")), QStringLiteral("3"));
    EXPECT_EQ(r.cookie(QStringLiteral("b"), true), QStringLiteral("b=3"));
    EXPECT_EQ(r.cookie(QString()), QString());
    // True as soon as one of the names was found: "a; zz" removes a and ignores zz, while "zz"
    // alone gives false.
    EXPECT_TRUE(r.deleteCookies(QStringLiteral("a; zz")));
    EXPECT_FALSE(r.deleteCookies(QStringLiteral("zz")));
    EXPECT_EQ(r.cookieString(), QStringLiteral("b=3"));
    // With an argument the call replaces the whole text, and the trailing ";" is dropped.
    r.cookieString(QStringLiteral("x=9;"));
    EXPECT_EQ(r.cookieString(), QStringLiteral("x=9"));
    r.setCookieMode(0);
    // Mode 0 keeps no cookies, so adding one is refused.
    EXPECT_FALSE(r.addCookies(QStringLiteral("a=1")));
}

TEST_F(HttpRequestTest, CookieModeTwoSharesTheProcessStore)
{
    // The store outlives each request object and each test. Cookies left by an earlier test could
    // add to the exact header expected below.
    cookieStore::clear();
    HttpRequest first;
    first.setCookieMode(2);
    first.open(base() + QStringLiteral("/set?sid=77"));
    wait(first.send());
    // This object never saw the Set-Cookie line, so the cookie it sends can only have come from
    // the shared store.
    HttpRequest second;
    second.setCookieMode(2);
    second.open(base() + QStringLiteral("/x"));
    wait(second.send());
    EXPECT_EQ(server.last().header("Cookie"), "sid=77");
}

TEST_F(HttpRequestTest, OwnRedirectFollowingStopsAfterTwentyHops)
{
    HttpRequest r;
    r.setCookieMode(1); // the object follows redirects itself in the cookie modes
    r.open(base() + QStringLiteral("/hop/0"));
    wait(r.send());
    EXPECT_EQ(server.requests().size(), 21u); // the first request and 20 hops
    EXPECT_EQ(server.last().target, "/hop/20");
    // When the limit is reached the last redirect itself is handed back as the reply. The hops the
    // object makes itself do not show in redirectCount, here or in the finished chain below.
    EXPECT_EQ(r.status(), 302);
    EXPECT_EQ(r.redirectCount(), 0);

    server.clear();
    // The same object again: its hop count must start over for each send. From 10 to 25 makes 15
    // hops and 16 requests, which would not fit if the 20 hops above still counted.
    r.open(base() + QStringLiteral("/hop/10"));
    wait(r.send());
    EXPECT_EQ(r.status(), 200);
    EXPECT_EQ(r.responseAsText(), QStringLiteral("end"));
    EXPECT_EQ(r.redirectCount(), 0);
    EXPECT_EQ(server.requests().size(), 16u);
}

TEST_F(HttpRequestTest, LocationIsMadeAbsolute)
{
    // An empty "absolute" means the value is already a full address and must come back unchanged,
    // upper-case scheme included. "next.html" is resolved against the directory of "/location",
    // which gives "/next.html".
    struct Case {
        QString value, opened, absolute;
    } cases[] = {
        {QStringLiteral("/b/c"), QStringLiteral("/location?v=%2Fb%2Fc"), QStringLiteral("/b/c")},
        {QStringLiteral("next.html"), QStringLiteral("/location?v=next.html"), QStringLiteral("/next.html")},
        {QStringLiteral("HTTP://other/x"), QStringLiteral("/location?v=HTTP%3A%2F%2Fother%2Fx"), QString()},
    };
    for (const auto& c : cases) {
        HttpRequest r;
        r.open(base() + c.opened);
        wait(r.send());
        EXPECT_EQ(r.location(false), c.value);
        EXPECT_EQ(r.location(true), c.absolute.isEmpty() ? c.value : base() + c.absolute);
    }
}

TEST(SplitUrl, SchemeHostPortPath)
{
    // The scheme comes back in lower case and with its "://". A missing path becomes "/", a
    // missing port 80 or 443 by scheme, and a colon after the first slash belongs to the path, as
    // in "/x:1".
    struct Case {
        QString url, scheme, host;
        int port;
        QString path;
    } cases[] = {
        {QStringLiteral("http://h:8080/a/b"), QStringLiteral("http://"), QStringLiteral("h"), 8080,
         QStringLiteral("/a/b")},
        {QStringLiteral("HTTPS://h"), QStringLiteral("https://"), QStringLiteral("h"), 443, QStringLiteral("/")},
        {QStringLiteral("h:5/x"), QStringLiteral("http://"), QStringLiteral("h"), 80, QStringLiteral("/x")},
        {QStringLiteral("http://h/x:1"), QStringLiteral("http://"), QStringLiteral("h"), 80, QStringLiteral("/x:1")},
    };
    for (const auto& c : cases) {
        const UrlParts p = splitUrl(c.url);
        EXPECT_EQ(p.scheme, c.scheme);
        EXPECT_EQ(p.host, c.host);
        EXPECT_EQ(p.port, c.port);
        EXPECT_EQ(p.path, c.path);
    }
}

TEST(HttpRequestFailures, SilentOrStalledServersReturnWithinTheirTimeouts)
{
    // Promises 100 bytes and sends 7, so the reader has a valid status line and then waits for a
    // rest that doesn't come.
    const std::string stalled = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial";
    for (const std::string& partial : {std::string(), stalled}) {
        SilentServer silent(partial);
        HttpRequest r;
        // The four phases add up to 1.2 seconds, which leaves ample room under the 3-second bound
        // for a slow machine.
        r.setTimeouts(300, 300, 300, 300);
        const auto start = std::chrono::steady_clock::now();
        r.open(QStringLiteral("http://127.0.0.1:%1/yh_qm/").arg(silent.port()));
        // The send finishes with true even though no reply came: its result says nothing about
        // success. The status 0 does, and the 200 already received and the partial body are not
        // shown.
        EXPECT_TRUE(wait(r.send()));
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_LT(elapsed, std::chrono::seconds(3));
        EXPECT_EQ(r.status(), 0);
        EXPECT_TRUE(r.responseBody().isEmpty());
        EXPECT_TRUE(r.responseAsText().isEmpty());
        EXPECT_FALSE(r.lastError().isEmpty());
    }
}

TEST(HttpRequestFailures, RefusedConnection)
{
    int freePort = 0;
    {
        SilentServer probe; // take a port, then free it: nobody listens there afterwards
        freePort = probe.port();
    }
    HttpRequest r;
    r.open(QStringLiteral("http://127.0.0.1:%1/").arg(freePort));
    wait(r.send());
    EXPECT_EQ(r.status(), 0);
    EXPECT_FALSE(r.lastError().isEmpty());
}

TEST_F(HttpRequestTest, ResponseDecodings)
{
    HttpRequest r;
    r.open(base() + QStringLiteral("/utf8"));
    wait(r.send());
    EXPECT_EQ(r.responseTextUtf8(), QStringLiteral("用户"));
    EXPECT_EQ(r.responseText(), QStringLiteral("用户"));
    EXPECT_EQ(r.responseStream()->readAll(), QByteArray("用户"));
    r.open(base() + QStringLiteral("/bad"));
    wait(r.send());
    // Invalid UTF-8 gives an empty text rather than replacement characters; the raw bytes remain
    // available from the body.
    EXPECT_EQ(r.responseTextUtf8(), QString());
    EXPECT_EQ(r.responseBody(), QByteArray("\xff\xfe"));
}

TEST_F(HttpRequestTest, RetryHelpersStopOnAnswer)
{
    HttpRequest r;
    EXPECT_TRUE(wait(r.getWithRetry(base() + QStringLiteral("/text"))));
    // An answer at the first attempt must end the helper; a second request would show in this
    // count.
    EXPECT_EQ(server.requests().size(), 1u);

    SilentServer silent;
    HttpRequest failing;
    failing.setTimeouts(200, 200, 200, 200);
    EXPECT_FALSE(wait(failing.getWithRetry(QStringLiteral("http://127.0.0.1:%1/").arg(silent.port()), {}, {}, {}, 2)));
}

} // namespace

namespace {

// Whether a TLS library of Qt's (a plugin under "tls/") is in the process.
bool tlsLoaded()
{
    // Linux lists the libraries mapped into the process here. A file that can't be opened counts
    // as not loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/tls/lib");
}

TEST(Transport, TlsLoadsOnlyForAnHttpsAddress)
{
    RecordingServer server;
    server.server().Get("/",
                        [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    // A library once loaded stays mapped, so this test has to run before any that sends to an
    // https address. Opening one without sending, as a test above does, has to leave TLS unloaded
    // too.
    ASSERT_FALSE(tlsLoaded());
    HttpRequest plain;
    plain.open(QString::fromStdString(server.base()) + QStringLiteral("/"));
    wait(plain.send());
    EXPECT_EQ(plain.status(), 200);
    EXPECT_FALSE(tlsLoaded());

    // An https address loads it, even when nothing answers there.
    SilentServer silent;
    HttpRequest secure;
    // The server accepts but never answers the TLS handshake, so these limits are what ends the
    // request.
    secure.setTimeouts(300, 300, 300, 300);
    secure.open(QStringLiteral("https://127.0.0.1:%1/").arg(silent.port()));
    wait(secure.send());
    EXPECT_EQ(secure.status(), 0);
    EXPECT_TRUE(tlsLoaded());
}

} // namespace

namespace {

// Accepts connections, reads what comes and closes each without a byte of reply; counts them.
class ClosingServer {
  public:
    ClosingServer()
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the kernel picks a free one at bind; getsockname then reads
        // back which one it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Listening starts before the thread does, so a client may connect as soon as the
        // constructor returns: it waits in the queue until accept takes it.
        listen(m_listen, 8);
        m_thread = std::thread([this] {
            while (true) {
                const int client = accept(m_listen, nullptr, nullptr);
                if (client < 0)
                    return;
                char buffer[4096];
                // Counts only connections that brought data. The count goes up before the close,
                // so a client that has seen the connection end is already counted.
                if (recv(client, buffer, sizeof buffer, 0) > 0)
                    ++m_requests;
                close(client);
            }
        });
    }
    ~ClosingServer()
    {
        // The shutdown wakes the accept the thread is blocked in, which then fails and ends the
        // loop. Closing the descriptor alone need not wake it, and the join would then wait
        // forever.
        shutdown(m_listen, SHUT_RDWR);
        close(m_listen);
        m_thread.join();
    }
    int port() const { return m_port; }
    int requests() const { return m_requests; }

  private:
    int m_listen = -1;
    int m_port = 0;
    // Written by the accepting thread and read by the test's thread.
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

TEST(HttpRequestFailures, AConnectionClosedWithoutAReplyIsNotSentAgain)
{
    // The service may have acted on the request (a take, a payment) before it closed.
    for (const char* method : {"GET", "POST"}) {
        ClosingServer server;
        HttpRequest r;
        r.setTimeouts(2000, 2000, 2000, 2000);
        r.open(QString::fromLatin1(method), QStringLiteral("http://127.0.0.1:%1/yh_qh/").arg(server.port()));
        wait(r.send());
        EXPECT_EQ(r.status(), 0) << method;
        // Keeps the event loop running a little longer, so that a late second attempt would still
        // reach the server and be counted.
        QTest::qWait(200);
        EXPECT_EQ(server.requests(), 1) << method;
    }
}

} // namespace

namespace {

// A plain address through an HTTP proxy goes to the proxy itself, naming the whole address, with
// the proxy's credentials; an https address goes through a tunnel the proxy is asked to open.
// (After the test of TLS loading: the tunnel loads it.)
TEST(Proxy, APlainAddressIsAskedOfTheProxyAndAnHttpsOneTunnels)
{
    SilentServer proxy("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    HttpRequest plain;
    plain.setProxy(QStringLiteral("127.0.0.1:%1").arg(proxy.port()), QStringLiteral("pu"), QStringLiteral("pp"));
    // Names under ".invalid" never resolve, so a reply shows that the proxy was asked and that the
    // host was not looked up here.
    plain.open(QStringLiteral("GET"), QStringLiteral("http://lanque.invalid:8080/a?b=1"));
    wait(plain.send());
    EXPECT_EQ(plain.status(), 200) << plain.lastError().toStdString();
    EXPECT_EQ(plain.responseBody(), QByteArray("ok"));
    const std::string asked = proxy.received();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the request begins with this line.
    EXPECT_EQ(asked.rfind("GET http://lanque.invalid:8080/a?b=1 HTTP/1.1\r\n", 0), 0u) << asked;
    EXPECT_NE(asked.find("\r\nHost: lanque.invalid:8080\r\n"), std::string::npos) << asked;
    EXPECT_NE(asked.find("\r\nProxy-Authorization: Basic " + QByteArray("pu:pp").toBase64().toStdString() + "\r\n"),
              std::string::npos)
        << asked;

    // This proxy refuses to open the tunnel.
    SilentServer tunnel("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
    HttpRequest secure;
    secure.setTimeouts(300, 300, 300, 300);
    secure.setProxy(QStringLiteral("127.0.0.1:%1").arg(tunnel.port()));
    secure.open(QStringLiteral("GET"), QStringLiteral("https://lanque.invalid/a?b=1"));
    wait(secure.send());
    // The proxy's 403 is not passed off as the answer of the service: a tunnel that fails reads as
    // no reply, with an error.
    EXPECT_EQ(secure.status(), 0);
    EXPECT_FALSE(secure.lastError().isEmpty());
    const std::string opened = tunnel.received();
    // The tunnel is asked for by host and port, with 443 filled in because the address names none.
    EXPECT_EQ(opened.rfind("CONNECT lanque.invalid:443 HTTP/1.1\r\n", 0), 0u) << opened;
    // Nothing of the request itself reaches the proxy.
    EXPECT_EQ(opened.find("b=1"), std::string::npos) << opened;
}

} // namespace

namespace {

// How a reply's body is told apart: by its announced length, by chunks, or by the connection
// closing; an interim answer is passed over; a reply cut short reads as none.
TEST(ReplyFraming, EachWayABodyCanComeIsRead)
{
    using lanque::test::TrickleServer;
    // In the chunked case "2;x=y" announces two bytes and its extension is ignored: "he" and then
    // three bytes "llo" make "hello", the zero chunk ends the body and the trailer stays out of
    // it. In the cut cases, 3 of 5 and 5 of 9 bytes arrive, and what did arrive is discarded.
    const struct Case {
        const char* what;
        std::string head;
        std::string body;
        int status;
        QByteArray read;
    } cases[] = {
        {"announced", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", "hello", 200, "hello"},
        {"until closed", "HTTP/1.1 200 OK\r\n\r\n", "hello", 200, "hello"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
         "2;x=y\r\nhe\r\n3\r\nllo\r\n0\r\nX-Trailer: 1\r\n\r\n", 200, "hello"},
        {"after an interim answer", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Made\r\nContent-Length: 5\r\n\r\n",
         "hello", 201, "hello"},
        {"chunks cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "5\r\nhel", 0, ""},
        {"length cut short", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n", "hello", 0, ""},
    };
    for (const Case& c : cases) {
        // The body trickles in byte by byte, so chunk sizes and line ends are split across reads
        // and the reader has to cope with unfinished pieces.
        TrickleServer server(c.head, c.body, std::chrono::milliseconds(1));
        HttpRequest r;
        r.setTimeouts(2000, 2000, 2000, 2000);
        r.open(QStringLiteral("GET"), QString::fromStdString(server.url()));
        wait(r.send());
        EXPECT_EQ(r.status(), c.status) << c.what << ": " << r.lastError().toStdString();
        EXPECT_EQ(r.responseBody(), c.read) << c.what;
        // An error text and a status exclude each other: exactly the cases with status 0 must have
        // one.
        EXPECT_EQ(r.lastError().isEmpty(), c.status != 0) << c.what;
    }
}

TEST(ReplyFraming, StatusTextAndEveryHeaderLineComeBack)
{
    // A 404 is still a full reply, with status, text and body. "Not Here" differs from the usual
    // wording, so the text must come from the wire and not from a table of codes.
    SilentServer server("HTTP/1.1 404 Not Here\r\nX-One: 1\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\n"
                        "Content-Length: 2\r\n\r\nno");
    HttpRequest r;
    r.open(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
    wait(r.send());
    EXPECT_EQ(r.status(), 404);
    EXPECT_EQ(r.statusText(), QStringLiteral("Not Here"));
    EXPECT_EQ(r.responseBody(), QByteArray("no"));
    // The lines come back in the order sent, each ended by CRLF and without the status line; the
    // two Set-Cookie lines are neither merged nor reduced to one.
    EXPECT_EQ(r.allResponseHeaders(),
              QStringLiteral("X-One: 1\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\nContent-Length: 2\r\n"));
}

} // namespace
