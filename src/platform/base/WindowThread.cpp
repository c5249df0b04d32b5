#include "platform/base/WindowThread.h"

#include "core/Timing.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace lanque::platform {
namespace {

// Qt hands a queued call to the window thread under a lock of its own (a futex inside
// libQt6Core) that ThreadSanitizer, in a build made with it, cannot see. The hand-over is told to
// it here: the poster releases once the call is built, and the call acquires before it runs or is
// dropped unrun. Outside such a build both are empty.
#if defined(__SANITIZE_THREAD__)
char handOverClock;
void releaseHandOver()
{
    __tsan_release(&handOverClock);
}
void acquireHandOver()
{
    __tsan_acquire(&handOverClock);
}
#else
void releaseHandOver() {}
void acquireHandOver() {}
#endif

// A queued call's body, with the acquire of the hand-over before it runs and before it is
// destroyed (its member `acquire` is declared last, so it goes first).
template <class F> struct QueuedCall {
    struct AcquireOnDestroy {
        ~AcquireOnDestroy() { acquireHandOver(); }
    };
    F work;
    AcquireOnDestroy acquire;
    void operator()()
    {
        acquireHandOver();
        work();
    }
};
template <class F> QueuedCall<F> queuedCall(F work)
{
    return QueuedCall<F>{std::move(work), {}};
}

thread_local const std::atomic<bool>* t_stopFlag = nullptr;

// How often a worker waiting for a hand-over looks at its stop request.
constexpr auto StopPollInterval = std::chrono::milliseconds(20);

// Rung on every stop request. A pausing worker sleeps on it until its pause ends or its stop is
// requested, instead of waking now and then to look: a client that holds numbers pauses nearly
// all the time, and those wake-ups were most of its processor time.
struct StopBell {
    std::mutex mutex;
    std::condition_variable rung;
};

StopBell& stopBell()
{
    static StopBell bell;
    return bell;
}

struct HandOver {
    enum class State { Queued, Running, Abandoned };
    std::mutex mutex;
    std::condition_variable done;
    State state = State::Queued;
    bool finished = false;
    bool ran = false;
};

// Held only by the queued call: its destruction (after the call ran, or when Qt dropped the call
// because the context is gone) releases the waiting worker.
struct ReleaseOnDestroy {
    std::shared_ptr<HandOver> handOver;
    ReleaseOnDestroy() = default;
    ReleaseOnDestroy(const ReleaseOnDestroy&) = delete;
    ReleaseOnDestroy& operator=(const ReleaseOnDestroy&) = delete;
    ~ReleaseOnDestroy()
    {
        if (!handOver)
            return;
        std::lock_guard lock(handOver->mutex);
        handOver->finished = true;
        handOver->done.notify_all();
    }
};

} // namespace

bool isWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

const std::atomic<bool>* currentStopFlag()
{
    return t_stopFlag;
}

void setCurrentStopFlag(const std::atomic<bool>* flag)
{
    t_stopFlag = flag;
}

bool currentStopRequested()
{
    return t_stopFlag && t_stopFlag->load();
}

void notifyStopRequested()
{
    StopBell& bell = stopBell();
    // Taking the lock orders this after a waiter's look at its flag: it is either asleep now or
    // sees the flag set.
    std::lock_guard lock(bell.mutex);
    bell.rung.notify_all();
}

bool runBlockingOnWindowThread(QObject* context, std::function<void()> work)
{
    if (!context)
        return false;
    if (isWindowThread()) {
        work();
        return true;
    }
    if (currentStopRequested())
        return false;
    auto handOver = std::make_shared<HandOver>();
    auto release = std::make_shared<ReleaseOnDestroy>();
    release->handOver = handOver;
    auto call = queuedCall([work = std::move(work), release, handOver]() {
        {
            std::lock_guard lock(handOver->mutex);
            // The worker gave up waiting: what it asked for is no longer wanted (a message box
            // after the user closed the program, a read for a routine that has ended).
            if (handOver->state == HandOver::State::Abandoned)
                return;
            handOver->state = HandOver::State::Running;
        }
        work();
        std::lock_guard lock(handOver->mutex);
        handOver->ran = true;
    });
    release.reset();
    releaseHandOver();
    const bool posted = QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
    if (!posted)
        return false;
    std::unique_lock lock(handOver->mutex);
    while (!handOver->finished) {
        if (currentStopRequested()) {
            // A call not yet started never runs now. One already running cannot be called back; the
            // worker leaves it to finish (waiting would deadlock if the window thread is waiting for
            // this worker's end from inside it), so hand-overs capture by value only.
            handOver->state = HandOver::State::Abandoned;
            return false;
        }
        handOver->done.wait_for(lock, StopPollInterval);
    }
    return handOver->ran;
}

void postToWindowThread(QObject* context, std::function<void()> work)
{
    if (!context)
        return;
    auto call = queuedCall(std::move(work));
    releaseHandOver();
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

bool waitPumping(int ms)
{
    const int real = timing::scaled(ms);
    if (isWindowThread()) {
        // The window keeps painting and its timers keep ticking, but clicks and keys wait until the
        // pause has ended: otherwise a second handler could start inside the one that is pausing.
        QEventLoop loop;
        QTimer::singleShot(real, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        return true;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(real);
    StopBell& bell = stopBell();
    std::unique_lock lock(bell.mutex);
    bell.rung.wait_until(lock, end, [] { return currentStopRequested(); });
    return true;
}

void runOffWindowThread(const std::function<void()>& work)
{
    if (!isWindowThread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::atomic<bool> finished{false};
    std::thread helper([&] {
        work();
        finished = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (!finished.load())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    helper.join();
}

} // namespace lanque::platform
