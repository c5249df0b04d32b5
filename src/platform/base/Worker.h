#pragma once
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace lanque::platform {

// A worker thread with a stop request. Its routine reads currentStopRequested() (or
// currentStopFlag()) and ends soon after a stop is requested; waits through waitPumping end early
// then, and blocking hand-overs to the window thread give up. No thread is ever killed.
//
// Owned by the window that starts it; destroying the Worker stops it without hanging: the window
// thread keeps processing events until the routine has ended (it may be waiting for the window
// thread).
//
// Stopping is idempotent and may nest: the events processed while one stopAndWait waits may call
// stopAndWait again, destroy the Worker or start it again. Each run keeps its thread and flags in
// state of its own that every waiting call holds, so the thread is joined exactly once and a
// waiting call never touches a Worker that went away meanwhile.
class Worker {
  public:
    using Routine = std::function<void()>;

    Worker() = default;
    explicit Worker(Routine routine) : m_routine(std::move(routine)) {}
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void setRoutine(Routine routine) { m_routine = std::move(routine); }
    // Starts (a copy of) the routine on a new thread; a run still in progress is stopped first.
    void start();
    // Asks the run in progress to stop; does not wait.
    void requestStop();
    bool stopRequested() const;
    bool isRunning() const;
    // Requests the stop and waits for the routine to end, processing events on the window thread.
    // Returns at once when called from the worker's own routine (it cannot wait for itself).
    void stopAndWait();

    // Requests the stop of every running worker of the process and waits for them (shutdown).
    static void stopAll();

    struct Run;

  private:
    Routine m_routine;
    std::shared_ptr<Run> m_run;
    // Lets start() notice that the Worker went away during the wait for its previous run.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>();
};

} // namespace lanque::platform
