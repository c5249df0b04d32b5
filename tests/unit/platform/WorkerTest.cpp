#include "platform/base/Worker.h"
#include "WaitWithoutEvents.h"
#include "platform/base/WindowThread.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using lanque::platform::postToWindowThread;
using lanque::platform::Worker;

namespace {

TEST(WorkerTest, StopCalledAgainWhileItsStopWaitsJoinsOnce)
{
    QObject context;
    Worker worker;
    std::atomic<bool> queued{false};
    std::atomic<bool> innerStopStarted{false};
    std::atomic<int> routineEnds{0};
    worker.setRoutine([&] {
        // Delivered by the events the first stop processes while it waits; it stops again.
        postToWindowThread(&context, [&] {
            innerStopStarted = true;
            worker.stopAndWait();
        });
        queued = true;
        waitWithoutEvents(innerStopStarted);
        ++routineEnds;
    });
    worker.start();
    ASSERT_TRUE(waitWithoutEvents(queued));

    worker.stopAndWait();

    EXPECT_TRUE(innerStopStarted.load());
    EXPECT_EQ(routineEnds.load(), 1);
    EXPECT_FALSE(worker.isRunning());
    worker.stopAndWait(); // and once more after the end: nothing left to do
}

TEST(WorkerTest, WorkerDestroyedWhileItsStopWaits)
{
    QObject context;
    auto* worker = new Worker;
    std::atomic<bool> queued{false};
    std::atomic<bool> deleted{false};
    std::atomic<int> routineEnds{0};
    worker->setRoutine([&context, &queued, &deleted, &routineEnds, worker] {
        // Its owner goes away while the stop below waits for this routine.
        postToWindowThread(&context, [&deleted, worker] {
            delete worker;
            deleted = true;
        });
        queued = true;
        while (!lanque::platform::currentStopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++routineEnds;
    });
    worker->start();
    ASSERT_TRUE(waitWithoutEvents(queued));

    worker->stopAndWait();

    EXPECT_TRUE(deleted.load());
    EXPECT_EQ(routineEnds.load(), 1);
}

TEST(WorkerTest, StartWhileRunningStopsTheRunFirst)
{
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::atomic<int> ends{0};
    Worker worker([&] {
        most = std::max(most.load(), ++running);
        while (!lanque::platform::currentStopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --running;
        ++ends;
    });
    worker.start();
    worker.start();
    worker.stopAndWait();
    EXPECT_EQ(ends.load(), 2);
    EXPECT_EQ(most.load(), 1);
}

TEST(WorkerTest, StopAllEndsEveryWorker)
{
    auto untilStopped = [] {
        while (!lanque::platform::currentStopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    Worker first(untilStopped);
    Worker second(untilStopped);
    first.start();
    second.start();
    Worker::stopAll();
    EXPECT_FALSE(first.isRunning());
    EXPECT_FALSE(second.isRunning());
}

// How often the thread `tid` of this process has gone to sleep (Linux).
long voluntarySwitches(pid_t tid)
{
    QFile status(QStringLiteral("/proc/self/task/%1/status").arg(tid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toLong();
    return -1;
}

// A pausing worker sleeps until its pause ends or its stop is requested. Waking now and then to
// look at the request cost a client holding numbers most of its processor time.
TEST(WorkerTest, PauseSleepsThroughAndEndsAtTheStop)
{
    using namespace std::chrono_literals;
    std::atomic<pid_t> tid{0};
    std::atomic<bool> pausing{false};
    Worker worker([&] {
        tid = static_cast<pid_t>(syscall(SYS_gettid));
        pausing = true;
        lanque::platform::waitPumping(60000);
    });
    worker.start();
    ASSERT_TRUE(waitWithoutEvents(pausing));
    std::this_thread::sleep_for(50ms); // until it is in its pause
    const long before = voluntarySwitches(tid);
    ASSERT_GE(before, 0);
    std::this_thread::sleep_for(500ms); // the time over which its wake-ups are counted
    EXPECT_LE(voluntarySwitches(tid) - before, 2);

    const auto stopAt = std::chrono::steady_clock::now();
    worker.stopAndWait();
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, 1s);
}

} // namespace
