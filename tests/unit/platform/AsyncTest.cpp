// The asynchronous model's awaits: a handler bound to an object ends, at once and without touching
// it, when the object goes or its window is closed; nothing resumes twice; a request the service
// may have acted on runs to its end beyond the handler.
#include "platform/Awaits.h"
#include "platform/base/ServiceCall.h"

#include "RecordingServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace lanque::platform;

namespace {

// Runs the event loop in short turns so that timers and replies can be delivered while the test
// waits. The result is a fresh look at the condition, so one that is met just as the time runs out
// still counts.
bool spinUntil(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(5);
    return done();
}

struct Trace {
    std::vector<std::string> steps;
};

// Runs at once up to the pause, so "start" is recorded before the caller goes on. The trace is
// shared by value because the coroutine still writes to it after the context is gone; the context
// itself is not used after the pause.
QCoro::Task<> pausingHandler(QObject* context, std::shared_ptr<Trace> trace, int ms)
{
    trace->steps.push_back("start");
    const bool ran = co_await pause(context, ms);
    trace->steps.push_back(ran ? "ran" : "gone");
}

TEST(AsyncTest, PauseRunsItsTimeOrEndsAtOnceWhenItsObjectGoes)
{
    auto trace = std::make_shared<Trace>();
    QObject kept;
    pausingHandler(&kept, trace, 20);
    EXPECT_EQ(waitsInFlight(), 1);
    ASSERT_TRUE(spinUntil([&] { return trace->steps.size() == 2; }));
    EXPECT_EQ(trace->steps.back(), "ran");
    EXPECT_EQ(waitsInFlight(), 0);

    trace->steps.clear();
    auto* dropped = new QObject;
    // A minute is far longer than the test runs, so only the deletion can bring the second step.
    pausingHandler(dropped, trace, 60000);
    delete dropped;
    // Resumed inside the deletion, not a minute later.
    ASSERT_EQ(trace->steps.size(), 2u);
    EXPECT_EQ(trace->steps.back(), "gone");
    EXPECT_EQ(waitsInFlight(), 0);
}

TEST(AsyncTest, ClosingTheWindowEndsItsHandlersButHidingItDoesNot)
{
    auto trace = std::make_shared<Trace>();
    QWidget window;
    auto* child = new QWidget(&window);
    window.show();
    // Bound to the child, not the window, so closing must reach handlers of the widgets inside it
    // as well.
    pausingHandler(child, trace, 60000);
    window.hide(); // to the tray, say: not a close
    QCoreApplication::processEvents();
    EXPECT_EQ(trace->steps.size(), 1u);
    window.show();
    window.close();
    ASSERT_EQ(trace->steps.size(), 2u);
    EXPECT_EQ(trace->steps.back(), "gone");
}

TEST(AsyncTest, PendingResumesOnceAndKeepsTheFirstValue)
{
    Pending<int> pending;
    std::vector<int> seen;
    // The coroutine holds its own copy of the pending value, so copies must share one state for
    // the set calls below to reach it.
    auto waiter = [](Pending<int> p, std::vector<int>* out) -> QCoro::Task<> { out->push_back(co_await p); };
    waiter(pending, &seen);
    EXPECT_TRUE(seen.empty());
    pending.set(1);
    pending.set(2);
    EXPECT_EQ(seen, std::vector<int>{1});
}

// The outer optional tells whether the handler resumed at all, the inner one whether it got a
// reply. An empty inner value therefore means that it ended without one.
QCoro::Task<> fetching(QObject* context, QString url, std::shared_ptr<std::optional<std::optional<QByteArray>>> out,
                       LateReply late = {})
{
    *out = co_await getBytes(lifeline(context), url, 5000, std::move(late));
}

TEST(AsyncTest, RequestBoundToAnObjectIsAbortedWhenItGoesUnlessItMustRunOn)
{
    lanque::test::RecordingServer server;
    // Atomic because the server's handler reads it on another thread than the test that sets it.
    std::atomic<bool> release{false};
    server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        // Holds the reply back for at most 200 x 10 ms, about 2 seconds, which stays within the 5
        // seconds that spinUntil allows.
        for (int i = 0; i < 200 && !release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.set_content("done", "text/plain");
    });
    const QString url = QString::fromStdString(server.base() + "/slow");

    auto out = std::make_shared<std::optional<std::optional<QByteArray>>>();
    QObject kept;
    release = true;
    fetching(&kept, url, out);
    ASSERT_TRUE(spinUntil([&] { return out->has_value(); }));
    EXPECT_EQ(out->value(), QByteArray("done"));

    release = false;
    out->reset();
    auto* dropped = new QObject;
    fetching(dropped, url, out);
    delete dropped;
    // Checked without running the event loop: the handler must have resumed inside the deletion.
    ASSERT_TRUE(out->has_value());
    EXPECT_FALSE(out->value().has_value());

    // A take, say: the handler ends, the reply still arrives and is handed on.
    out->reset();
    QByteArray lateReply;
    auto* closing = new QObject;
    // The callback writes to a local of this test, so the test has to wait for the late reply
    // before it returns.
    fetching(closing, url, out, [&](const QByteArray& reply) { lateReply = reply; });
    delete closing;
    ASSERT_TRUE(out->has_value());
    EXPECT_FALSE(out->value().has_value());
    // Released only after the handler has ended, so the reply cannot have come through it.
    release = true;
    ASSERT_TRUE(spinUntil([&] { return !lateReply.isEmpty(); }));
    EXPECT_EQ(lateReply, QByteArray("done"));
    EXPECT_EQ(waitsInFlight(), 0);
}

} // namespace
