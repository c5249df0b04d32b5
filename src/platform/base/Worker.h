#pragma once
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace lanque::platform {

// A worker thread with a stop request. Its routine reads currentStopRequested() (or stopRequested())
// and ends soon after a stop is requested; waits through waitPumping end early then, and blocking
// hand-overs to the window thread give up. No thread is ever killed.
//
// Owned by the window that starts it; destroying the Worker stops it without hanging: the window
// thread keeps processing events until the routine has ended (it may be waiting for the window
// thread).
class Worker {
  public:
    using Routine = std::function<void()>;

    Worker() = default;
    explicit Worker(Routine routine) : m_routine(std::move(routine)) {}
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void setRoutine(Routine routine) { m_routine = std::move(routine); }
    // Starts the routine on a new thread; a worker still running is stopped first.
    void start();
    void requestStop() { m_stop = true; }
    bool stopRequested() const { return m_stop.load(); }
    const std::atomic<bool>* stopFlag() const { return &m_stop; }
    bool isRunning() const { return m_running.load(); }
    // Requests the stop and waits for the routine to end, processing events on the window thread.
    void stopAndWait();

    // Requests the stop of every running worker of the process and waits for them (shutdown).
    static void stopAll();

  private:
    Routine m_routine;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

} // namespace lanque::platform
