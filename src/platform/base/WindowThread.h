#pragma once
#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace lanque::platform {

// Workers never touch a widget. They read through the window thread with a blocking hand-over
// and write with a queued one; both keep the order in which the worker makes them. A hand-over to
// a window (context) that no longer exists does nothing, and a read of it gives the fallback.

bool isWindowThread();

// The stop request of the worker running on this thread (null on the window thread).
const std::atomic<bool>* currentStopFlag();
void setCurrentStopFlag(const std::atomic<bool>* flag);
bool currentStopRequested();
// Wakes the workers pausing in waitPumping, so that one whose stop was just requested ends its
// pause at once. Whoever sets a stop request calls it afterwards.
void notifyStopRequested();

// Runs `work` on the window thread in the context of `context` and waits for it. On the window
// thread it runs at once. Returns false when it did not run: the context is gone, or the calling
// worker was asked to stop while it waited. A call its worker gave up on before it started never
// runs afterwards; one that had already started finishes on its own, so `work` captures by value.
bool runBlockingOnWindowThread(QObject* context, std::function<void()> work);

template <class T, class F> T onWindowThread(QObject* context, F work, T fallback = T{})
{
    auto result = std::make_shared<std::optional<T>>();
    const bool ran = runBlockingOnWindowThread(context, [result, work]() mutable { *result = work(); });
    return ran && result->has_value() ? **result : fallback;
}

// Queues `work` to the window thread in the context of `context`; dropped when the context is
// gone. On the window thread it is queued too, so writes keep one order whoever makes them.
void postToWindowThread(QObject* context, std::function<void()> work);

// The client's pause: `ms` milliseconds (sped up through the timing seam in tests). On the window
// thread a nested event loop keeps every window painting and its timers ticking meanwhile, but
// delivers no user input (clicks and keys wait until the pause ends); on a worker it is a sleep
// that the worker's stop request ends early. Always returns true.
bool waitPumping(int ms);

// Runs `work` (a blocking transfer) on a helper thread. On the window thread, the windows keep
// painting and timers keep ticking meanwhile, but no user input is taken, so the calling handler
// still reads as one synchronous call. On a worker it simply runs `work`.
void runOffWindowThread(const std::function<void()>& work);

} // namespace lanque::platform
