// The bounds every request of the transport has: a total deadline beside the phase limits, a cap on
// the reply, and an abort that ends a waiting request at once.
#include "RecordingServer.h"
#include "Wait.h"
#include "net/HttpRequest.h"
#include "net/TransferWatch.h"
#include "net/WebFetch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <QEventLoop>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

using namespace lanque;
using namespace std::chrono_literals;
using lanque::test::RecordingServer;
using lanque::test::SilentServer;
using lanque::test::TrickleServer;
using lanque::test::wait;
using Clock = std::chrono::steady_clock;

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// What one request came back with.
struct Outcome {
    int status = 0;
    QByteArray body;
    QString error;
    Clock::duration took{};
};

enum class Via { HttpRequest, WebFetch };

TEST(RequestLimits, AReplyTrickledInIsCutAtTheTotalDeadline)
{
    // A byte every second keeps the reply inside its 1.5-second receive limit; the whole body
    // would take six seconds.
    struct Case {
        const char* what;
        Via via;
        std::optional<int> totalMs; // none: the sum of the phases
        int expectedMs;
    } cases[] = {
        {"HttpRequest, the sum of its phases", Via::HttpRequest, std::nullopt, 300 + 300 + 300 + 1500},
        {"HttpRequest, a total of its own", Via::HttpRequest, 1200, 1200},
        {"WebFetch, a total of its own", Via::WebFetch, 1500, 1500},
    };
    // The cases run side by side, each on a thread of its own with its own event loop: each waits
    // for its own deadline.
    std::vector<std::future<Outcome>> outcomes;
    for (const Case& c : cases) {
        outcomes.push_back(std::async(std::launch::async, [c] {
            // A plain thread has no event dispatcher until an event loop is made on it; the
            // transfer's timers need it from the start.
            const QEventLoop threadLoop;
            TrickleServer server("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n", "abcdef", 1000ms);
            Outcome o;
            const auto start = Clock::now();
            if (c.via == Via::HttpRequest) {
                HttpRequest r;
                r.setTimeouts(300, 300, 300, 1500);
                if (c.totalMs)
                    r.setTotalTimeout(*c.totalMs);
                r.open(q(server.url()));
                wait(r.send());
                o = {r.status(), r.responseBody(), r.lastError(), {}};
            } else {
                WebFetchRequest fetch;
                fetch.url = q(server.url());
                fetch.timeout = 2;
                fetch.totalTimeoutMs = c.totalMs;
                fetch.requestObject = std::make_shared<PlatformRequest>();
                fetch.status = &o.status;
                o.body = wait(WebFetch(fetch));
                o.error = fetch.requestObject->lastError();
            }
            o.took = Clock::now() - start;
            return o;
        }));
    }
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const Case& c = cases[i];
        const Outcome o = outcomes[i].get();
        EXPECT_EQ(o.status, 0) << c.what;
        EXPECT_TRUE(o.body.isEmpty()) << c.what << ": " << o.body.constData();
        EXPECT_EQ(o.error.toStdString(), TransferWatch::describe(TransferWatch::Verdict::DeadlinePassed).toStdString())
            << c.what;
        EXPECT_GE(o.took, std::chrono::milliseconds(c.expectedMs)) << c.what;
        EXPECT_LT(o.took, std::chrono::milliseconds(c.expectedMs + 700)) << c.what;
    }
}

TEST(RequestLimits, AReplyAboveItsCapReadsAsNoReply)
{
    constexpr qint64 MiB = PlatformRequest::DefaultMaxReplyBytes;
    static_assert(MiB == 1024 * 1024);
    RecordingServer server;
    // "/size?n=...": n bytes, announced by Content-Length unless "chunked" is given.
    server.server().Get("/size", [](const httplib::Request& req, httplib::Response& res) {
        const size_t n = std::stoul(req.get_param_value("n"));
        if (!req.has_param("chunked")) {
            res.set_content(std::string(n, 'x'), "text/plain");
            return;
        }
        res.set_chunked_content_provider("text/plain", [n](size_t offset, httplib::DataSink& sink) {
            const std::string piece(std::min<size_t>(n - offset, 64 * 1024), 'x');
            sink.write(piece.data(), piece.size());
            if (offset + piece.size() >= n)
                sink.done();
            return true;
        });
    });
    struct Case {
        Via via;
        std::optional<qint64> cap; // none: the default
        qint64 size;
        bool chunked;
        bool passes;
    } cases[] = {
        {Via::HttpRequest, std::nullopt, MiB, false, true},
        {Via::HttpRequest, std::nullopt, MiB + 1, false, false},
        {Via::HttpRequest, std::nullopt, MiB, true, true},
        {Via::HttpRequest, std::nullopt, MiB + 1, true, false},
        {Via::HttpRequest, 4 * MiB, 2 * MiB, true, true},
        {Via::HttpRequest, 100, 100, false, true},
        {Via::HttpRequest, 100, 101, false, false},
        {Via::HttpRequest, 100, 101, true, false},
        {Via::WebFetch, std::nullopt, MiB, true, true},
        {Via::WebFetch, std::nullopt, MiB + 1, true, false},
        {Via::WebFetch, 10, 11, false, false},
    };
    for (const Case& c : cases) {
        const QString url =
            q(server.base()) +
            QStringLiteral("/size?n=%1%2").arg(c.size).arg(c.chunked ? QStringLiteral("&chunked=1") : QString());
        int status = 0;
        QByteArray body;
        if (c.via == Via::HttpRequest) {
            HttpRequest r;
            if (c.cap)
                r.setMaxReplyBytes(*c.cap);
            r.open(url);
            wait(r.send());
            status = r.status();
            body = r.responseBody();
        } else {
            WebFetchRequest fetch;
            fetch.url = url;
            fetch.maxReplyBytes = c.cap;
            fetch.status = &status;
            body = wait(WebFetch(fetch));
        }
        const std::string what = (c.via == Via::HttpRequest ? "HttpRequest " : "WebFetch ") + url.toStdString();
        EXPECT_EQ(status, c.passes ? 200 : 0) << what;
        EXPECT_EQ(body.size(), c.passes ? c.size : 0) << what;
    }
}

TEST(RequestLimits, AnAbortEndsAWaitingRequestAtOnce)
{
    const std::string halfReply = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial";
    for (const Via via : {Via::HttpRequest, Via::WebFetch}) {
        for (const std::string& partial : {std::string(), halfReply}) {
            const std::string what = std::string(via == Via::HttpRequest ? "HttpRequest" : "WebFetch") +
                                     (partial.empty() ? ", silent" : ", half a reply");
            SilentServer server(partial);
            const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(server.port());
            HttpRequest r;
            r.setTimeouts(10000, 10000, 10000, 10000);
            auto engine = std::make_shared<PlatformRequest>();
            std::optional<QCoro::Task<QByteArray>> fetching;
            std::optional<QCoro::Task<bool>> sending;
            if (via == Via::WebFetch) {
                WebFetchRequest fetch;
                fetch.url = url;
                fetch.timeout = 10;
                fetch.requestObject = engine;
                fetching.emplace(WebFetch(fetch));
            } else {
                r.open(url);
                sending.emplace(r.send());
            }
            // The abort comes once the request is connected and waiting: nothing more comes for
            // longer than any of its limits.
            QDeadlineTimer connected(5000);
            while (!server.waitForClient(0ms) && !connected.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            ASSERT_TRUE(server.waitForClient(0ms)) << what;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (via == Via::WebFetch)
                engine->abort();
            else
                r.abort();
            // Ended inside the abort, not on a later turn of the loop.
            if (via == Via::WebFetch) {
                ASSERT_TRUE(fetching->isReady()) << what;
                EXPECT_TRUE(wait(std::move(*fetching)).isEmpty()) << what;
                EXPECT_EQ(engine->status(), 0) << what;
            } else {
                ASSERT_TRUE(sending->isReady()) << what;
                wait(std::move(*sending));
                EXPECT_EQ(r.status(), 0) << what;
                EXPECT_TRUE(r.responseBody().isEmpty()) << what;
            }
        }
    }
}

} // namespace
