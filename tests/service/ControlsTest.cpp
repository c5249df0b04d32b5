/*
 * Exercises the means by which tests steer the local service: scripted, delayed, trickled, cut-off
 * and withheld replies, the request log, a general latency and the choice of ports. A test usually
 * sets a fault for an endpoint, sends a request and then compares the client's outcome and the
 * elapsed time. Where a request is to be held while the service stops, it runs on a second thread,
 * and the test waits until the service has logged it before calling stop(). Elapsed times are
 * checked from below for delays, since a busy machine can only add to them, and from above for
 * stops.
 */
#include "ServiceFixture.h"

#include "service/RequestLog.h"
#include "service/ServicePorts.h"

#include <chrono>
#include <future>

using namespace lanque;
using namespace lanque::service;

namespace {

using Clock = std::chrono::steady_clock;
// A stop "at once": far below the 10 s the held requests below would otherwise last, and far
// above what a loaded machine or a sanitizer build adds.
constexpr qint64 AtOnceMs = 4000;

qint64 msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

} // namespace

class Controls : public ServiceFixture {
  protected:
    // Gives back the whole HttpReply, not just its text, so that tests can tell a timeout from a
    // closed connection. The default timeout is well above the delays that are meant to be sat
    // out.
    HttpReply refresh(int timeoutMs = 5000, int basePort = ports::AccountServers[0])
    {
        return httpGet(requestUrl(service.address(basePort), QStringLiteral("/yh_gx/"), demo()), timeoutMs);
    }
};

TEST_F(Controls, LogKeepsPortEndpointAndDecodedKeysInOrder)
{
    // Holds characters that mean something in a URL, such as &, =, %, # and ?, so the log can
    // match only if they were encoded on sending and decoded on arrival.
    const QString search = QStringLiteral("云朵 网&盘=1|%#?");
    text(83, QStringLiteral("/liebiao_xm/"),
         {{QStringLiteral("lx"), QStringLiteral("1")}, {QStringLiteral("ss"), search}});
    open(82, QStringLiteral("/XL/"));

    const auto log = service.requests();
    ASSERT_EQ(log.size(), 2u);
    // The log keeps both ports: the one really listened on and the base port that tests name.
    EXPECT_EQ(log[0].port, service.port(83));
    EXPECT_EQ(log[0].basePort, 83);
    EXPECT_EQ(log[0].endpoint, "/liebiao_xm/");
    EXPECT_TRUE(log[0].served);
    // The credentials come first, then the request's own keys in the order given; RequestKeys
    // compares the order too.
    const RequestKeys expected{{QStringLiteral("username"), DemoData::DemoUser},
                               {QStringLiteral("password"), DemoData::DemoPassword},
                               {QStringLiteral("lx"), QStringLiteral("1")},
                               {QStringLiteral("ss"), search}};
    EXPECT_EQ(log[0].keys, expected) << log[0].keysText().toStdString();
    EXPECT_EQ(log[1].endpoint, "/XL/");
    EXPECT_TRUE(log[1].keys.isEmpty());

    service.clearRequests();
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Controls, ScriptedReplyForTheNextRequestsOnly)
{
    // The count of 2 is shared by all addresses: one reply is used at the first account server,
    // one at the second, and the third request gets the service's own answer.
    service.setReply("/yh_gx/", QStringLiteral("1.00|2.00"), 2);
    EXPECT_EQ(refresh().text(), QStringLiteral("1.00|2.00"));
    EXPECT_EQ(refresh(5000, ports::AccountServers[1]).text(), QStringLiteral("1.00|2.00"));
    EXPECT_EQ(refresh().text(), QStringLiteral("100.00|12.50"));

    // A scripted reply stands in for the service: nothing is taken.
    service.setReply("/yh_qh/", QStringLiteral("0|暂无号码"));
    EXPECT_EQ(take(QStringLiteral("1001")).all().join(QLatin1Char('|')), QStringLiteral("0|暂无号码"));
    // A normal take would have left an order here.
    EXPECT_TRUE(service.state().orders().empty());
    // Only at the address asked for.
    service.setReply("/yh_qh/", QStringLiteral("0|二号服务器维护中"), 1, ports::NumberServers[1]);
    // This take goes to another address, so it succeeds and leaves the scripted reply waiting for
    // the request below.
    EXPECT_EQ(take(QStringLiteral("1001")).at(1), QStringLiteral("1"));
    EXPECT_EQ(
        text(ports::NumberServers[1], QStringLiteral("/yh_qh/"), {{QStringLiteral("id"), QStringLiteral("1001")}}),
        QStringLiteral("0|二号服务器维护中"));
}

TEST_F(Controls, DelayedReply)
{
    service.delayReply("/yh_gx/", 400);
    const auto start = Clock::now();
    const HttpReply delayed = refresh();
    EXPECT_GE(msSince(start), 400);
    EXPECT_EQ(delayed.text(), QStringLiteral("100.00|12.50"));
}

TEST_F(Controls, ClosedWithoutReplyAndCutOffMidReply)
{
    service.closeWithoutReply("/yh_gx/");
    const HttpReply closed = refresh();
    // Closing before any byte gives NothingCame, while a body that ends early gives CutShort.
    EXPECT_EQ(closed.outcome, HttpReply::Outcome::NothingCame);
    EXPECT_TRUE(closed.body.isEmpty());

    service.cutOffReply("/yh_gx/");
    const HttpReply cut = refresh();
    EXPECT_EQ(cut.outcome, HttpReply::Outcome::CutShort);
    // Half of the twelve bytes of "100.00|12.50".
    EXPECT_EQ(cut.body, QByteArray("100.00"));

    // Each fault was for one request, so the third is answered normally. The log counts all three,
    // the failed ones included.
    EXPECT_EQ(refresh().text(), QStringLiteral("100.00|12.50"));
    EXPECT_EQ(service.requestsTo("/yh_gx/").size(), 3u);
}

TEST_F(Controls, TrickledReplyComesWholeByteAfterByte)
{
    // The service's own twelve bytes, "100.00|12.50", one every 50 ms.
    service.trickleReply("/yh_gx/", 50);
    auto start = Clock::now();
    EXPECT_EQ(refresh().text(), QStringLiteral("100.00|12.50"));
    // Twelve bytes at 50 ms each make at least 600 ms.
    EXPECT_GE(msSince(start), 12 * 50);

    // A body of the test's own; a client that gives up first gets part of it.
    service.trickleReply("/yh_gx/", 100, QByteArray("0123456789"));
    // All ten bytes would take about 1000 ms, so a client that waits 450 ms leaves in the middle.
    // How many bytes it has by then depends on the load, so only the beginning is compared.
    const HttpReply cut = refresh(450);
    EXPECT_EQ(cut.outcome, HttpReply::Outcome::TimedOut);
    EXPECT_TRUE(QByteArray("0123456789").startsWith(cut.body)) << cut.body.toStdString();

    // Stopping the service ends a trickle at once.
    service.trickleReply("/yh_gx/", 60000, QByteArray("ab"));
    auto held = std::async(std::launch::async, [&] { return refresh(10000); });
    // Two requests were made above, so the held one is the third. Without this wait, stop() could
    // run before the request arrives and the test would show nothing about held replies.
    ASSERT_TRUE(service.waitForRequests("/yh_gx/", 3, 5000));
    start = Clock::now();
    service.stop();
    EXPECT_LT(msSince(start), AtOnceMs);
    // Only failure is required, since the client may or may not have had a first byte when the
    // service stopped.
    EXPECT_FALSE(held.get().ok());
}

TEST_F(Controls, AnswerNothingForAWhileThenClose)
{
    service.answerNothing("/yh_gx/", 300);
    const auto start = Clock::now();
    const HttpReply held = refresh();
    EXPECT_GE(msSince(start), 300);
    EXPECT_EQ(held.outcome, HttpReply::Outcome::NothingCame);

    // Without a duration the connection stays open beyond the client's 300 ms, so here the client
    // gives up first and the outcome is TimedOut instead of NothingCame.
    service.answerNothing("/yh_gx/");
    EXPECT_EQ(refresh(300).outcome, HttpReply::Outcome::TimedOut);
}

TEST_F(Controls, StopEndsHeldRequestsAtOnce)
{
    // The empty endpoint matches every request, and the count of 2 covers one request to each of
    // two different addresses.
    service.answerNothing("", Fault::UntilStopped, 2);
    auto first = std::async(std::launch::async, [&] { return refresh(10000); });
    auto second = std::async(std::launch::async, [&] { return open(82, QStringLiteral("/XL/"), 10000); });
    ASSERT_TRUE(service.waitForRequests("", 2, 5000));

    const auto start = Clock::now();
    service.stop();
    EXPECT_LT(msSince(start), AtOnceMs);
    EXPECT_EQ(first.get().outcome, HttpReply::Outcome::NothingCame);
    EXPECT_EQ(second.get().outcome, HttpReply::Outcome::NothingCame);
    EXPECT_FALSE(service.isRunning());
}

// A service far away: every reply held, whatever the address or endpoint.
class Latency : public ServiceFixture {
  protected:
    static constexpr int LatencyMs = 300;

    // Keeps the fixture's manual SMS options and changes the latency alone. It is static because
    // it runs before the base class is constructed.
    static LocalServiceOptions farAway(int latencyMs)
    {
        LocalServiceOptions options = manualSms();
        options.latencyMs = latencyMs;
        return options;
    }

    Latency() : ServiceFixture(farAway(LatencyMs)) {}
};

TEST_F(Latency, EveryReplyIsHeldThenAnswered)
{
    // Builds a plain URL without credentials, for addresses that need none.
    const auto at = [this](int basePort, const QString& path) -> QString {
        return QStringLiteral("http://") + service.address(basePort) + path;
    };
    // The 404 case matters as much as the others: an error reply must be held for the full latency
    // too.
    const struct {
        const char* what;
        QString url;
        long status;
    } cases[] = {
        {"an account server", requestUrl(service.address(ports::AccountServers[0]), QStringLiteral("/yh_gx/"), demo()),
         200},
        {"the web site", at(ports::Site, QStringLiteral("/xxb/xl.txt")), 200},
        {"an unknown endpoint", at(82, QStringLiteral("/nothing/")), 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = Clock::now();
        const HttpReply reply = httpGet(c.url);
        EXPECT_GE(msSince(start), LatencyMs);
        EXPECT_EQ(reply.outcome, HttpReply::Outcome::Complete);
        EXPECT_EQ(reply.status, c.status);
    }
}

// A silent service: connections are taken and never answered, until the service stops.
TEST(LatencyUntilStopped, ConnectionsStayUnansweredUntilTheServiceStops)
{
    // Needs a latency without end, so it builds a service of its own instead of using the fixture.
    LocalServiceOptions options;
    options.latencyMs = Fault::UntilStopped;
    LocalService service(options);
    ASSERT_TRUE(service.start());
    const QString url = QStringLiteral("http://") + service.siteHost() + QStringLiteral("/xxb/xl.txt");
    EXPECT_EQ(httpGet(url, 300).outcome, HttpReply::Outcome::TimedOut);

    auto held = std::async(std::launch::async, [&] { return httpGet(url, 10000); });
    // The request that timed out above is already in the log, so the held one makes two.
    ASSERT_TRUE(service.waitForRequests("", 2, 5000));
    const auto start = Clock::now();
    service.stop();
    EXPECT_LT(msSince(start), AtOnceMs);
    EXPECT_EQ(held.get().outcome, HttpReply::Outcome::NothingCame);
}

TEST(LocalServicePorts, ParallelServicesNeverShareAPort)
{
    LocalService a;
    LocalService b;
    QString error;
    ASSERT_TRUE(a.start(&error)) << error.toStdString();
    ASSERT_TRUE(b.start(&error)) << error.toStdString();
    // Both were started with default options and run at the same time, so each must have found an
    // offset of its own.
    EXPECT_NE(a.portOffset(), b.portOffset());
    for (const LocalService* s : {&a, &b}) {
        EXPECT_GE(s->portOffset(), ports::MinUnprivilegedOffset);
        EXPECT_LE(s->portOffset(), ports::MaxOffset);
        EXPECT_EQ(httpGet(QStringLiteral("http://") + s->address(82) + QStringLiteral("/XL/")).status, 200);
    }

    // A third service at a taken offset fails to start instead of sharing the ports.
    LocalServiceOptions same;
    // Service a is still running and holds the ports at this offset.
    same.portOffset = a.portOffset();
    LocalService c(same);
    EXPECT_FALSE(c.start(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("cannot listen")));
    EXPECT_FALSE(c.isRunning());

    // Offsets that the service cannot use at all.
    same.portOffset = ports::MaxOffset + 1;
    LocalService d(same);
    EXPECT_FALSE(d.start(&error));

    // The search only reports an offset; the ports are taken when e starts.
    const int offset = LocalService::findFreePortOffset();
    ASSERT_GE(offset, ports::MinUnprivilegedOffset);
    same.portOffset = offset;
    LocalService e(same);
    EXPECT_TRUE(e.start(&error)) << error.toStdString();
    // The body of this page is the service's own host, which shows that e itself answered.
    EXPECT_EQ(httpGet(QStringLiteral("http://") + e.address(ports::Site) + QStringLiteral("/xxb/xl.txt")).text(),
              e.host());
}

TEST(RequestLogBound, KeepsTheLatestRequestsOnly)
{
    RequestLog log;
    // Each request carries its index as its port, so the ports tell which ones were kept. With
    // five too many, indexes 0 to 4 drop out and 5 becomes the oldest.
    const std::size_t total = RequestLog::MaxRequests + 5;
    for (std::size_t i = 0; i < total; ++i) {
        LoggedRequest request;
        request.port = static_cast<int>(i);
        // Only the newest request gets this endpoint, so finding it once shows that the log
        // dropped old entries and did not refuse new ones.
        request.endpoint = i + 1 == total ? "/last/" : "/yh_qm/";
        log.add(request);
    }
    const auto kept = log.all();
    ASSERT_EQ(kept.size(), RequestLog::MaxRequests);
    EXPECT_EQ(kept.front().port, 5); // the oldest five went
    EXPECT_EQ(kept.back().port, static_cast<int>(total - 1));
    EXPECT_EQ(log.to("/last/").size(), 1u);
}
