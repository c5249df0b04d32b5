#include "platform/base/Worker.h"

#include "platform/base/WindowThread.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <mutex>
#include <set>

namespace lanque::platform {

// One run of a routine. Held by the Worker, by the registry until it is joined, by the thread
// itself and by every call waiting for it, so whichever of them ends last frees it.
struct Worker::Run {
    std::atomic<bool> stop{false};
    std::atomic<bool> running{true};
    std::mutex joinMutex;
    std::thread thread;

    ~Run()
    {
        // Only reached with a joinable thread if the thread itself dropped the last reference;
        // it has ended its routine then and must not join itself.
        if (thread.joinable()) {
            if (thread.get_id() == std::this_thread::get_id())
                thread.detach();
            else
                thread.join();
        }
    }
};

namespace {
std::mutex registryMutex;
std::set<std::shared_ptr<Worker::Run>>& registry()
{
    static std::set<std::shared_ptr<Worker::Run>> runs;
    return runs;
}

bool onOwnThread(Worker::Run& run)
{
    std::lock_guard lock(run.joinMutex);
    return run.thread.get_id() == std::this_thread::get_id();
}

// Requests the stop of `run` and waits until its thread has ended. Touches nothing but `run`, which
// the caller holds, so the events processed meanwhile may destroy the Worker or wait for the same
// run again (that inner wait joins, this one then finds nothing left to join).
void finish(const std::shared_ptr<Worker::Run>& run)
{
    run->stop = true;
    notifyStopRequested();
    if (onOwnThread(*run))
        return; // the routine itself: it ends when it returns
    // The routine may be waiting for the window thread: keep serving it until it has ended.
    while (run->running.load()) {
        if (isWindowThread())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    {
        std::lock_guard lock(run->joinMutex);
        if (run->thread.joinable())
            run->thread.join();
    }
    std::lock_guard lock(registryMutex);
    registry().erase(run);
}
} // namespace

Worker::~Worker()
{
    stopAndWait();
}

void Worker::start()
{
    const std::weak_ptr<int> alive = m_lifetime;
    // A run started again from the events processed during the wait is stopped as well.
    while (m_run && m_run->running.load()) {
        if (onOwnThread(*m_run))
            return; // a routine cannot restart itself
        stopAndWait();
        if (alive.expired())
            return;
    }
    stopAndWait(); // joins a run that ended by itself
    if (alive.expired())
        return;
    auto run = std::make_shared<Run>();
    {
        // The thread runs its own copy of the routine: the Worker may go away while it runs.
        std::lock_guard lock(run->joinMutex);
        run->thread = std::thread([run, routine = m_routine] {
            setCurrentStopFlag(&run->stop);
            if (routine)
                routine();
            setCurrentStopFlag(nullptr);
            run->running = false;
        });
    }
    m_run = run;
    std::lock_guard lock(registryMutex);
    registry().insert(run);
}

void Worker::requestStop()
{
    if (m_run) {
        m_run->stop = true;
        notifyStopRequested();
    }
}

bool Worker::stopRequested() const
{
    return m_run && m_run->stop.load();
}

bool Worker::isRunning() const
{
    return m_run && m_run->running.load();
}

void Worker::stopAndWait()
{
    // A copy: the Worker (and its m_run) may be gone or restarted when the wait ends.
    const std::shared_ptr<Run> run = m_run;
    if (run)
        finish(run);
}

void Worker::stopAll()
{
    {
        std::lock_guard lock(registryMutex);
        for (const auto& run : registry())
            run->stop = true;
    }
    notifyStopRequested();
    // Pick afresh after each wait: runs ended and joined meanwhile have left the registry.
    while (true) {
        std::shared_ptr<Run> next;
        {
            std::lock_guard lock(registryMutex);
            if (registry().empty())
                return;
            next = *registry().begin();
        }
        finish(next);
    }
}

} // namespace lanque::platform
