#pragma once
#include "core/service/ServiceCalls.h"
#include "platform/base/Async.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace lanque {

// Where a loop's runs get their line: a window's owner makes one that its window's close cuts
// too; a program without windows one that only the owner's end cuts.
using LineSource = std::function<platform::Lifeline()>;
// The line of `owner`, cut when it is destroyed (no window to watch).
LineSource lineOf(QObject* owner);

// Passes for the life of an owner: `pass`, then a pause, again and again until stop() or until
// the owner's line is cut. Every await of a pass is bound to line(): stop() cuts it, so the loop
// returns at its next await, and the owner's end cuts it too. The passes ended since the start
// are counted, so that a test can wait for whole passes. The pauses are a poller's own: they do
// not count as waits of a handler.
class PassLoop {
  public:
    // One pass; false when the line was cut during it: the loop then ends without touching
    // anything.
    using Pass = std::function<QCoro::Task<bool>()>;

    // The pause after each pass, in milliseconds, asked anew after every pass.
    using PassPause = std::function<int()>;

    // The owner behind `owner` outlives the loop (the loop is one of its parts, stopped when it
    // goes).
    PassLoop(LineSource owner, int passPauseMs, Pass pass);
    PassLoop(LineSource owner, PassPause passPause, Pass pass);
    ~PassLoop() { stop(); }
    PassLoop(const PassLoop&) = delete;
    PassLoop& operator=(const PassLoop&) = delete;

    void start();
    void stop();
    bool isRunning() const { return m_running; }
    int passes() const { return m_passes; }

    // The line of the current run, for the awaits of a pass.
    const platform::Lifeline& line() const { return m_line; }
    // A pause inside a pass.
    QCoro::Task<bool> pause(int ms) const;
    // The poll step shared by the pollers of held numbers: a pause, then the call. Nothing when
    // the line was cut meanwhile (a poll cut short has no reply to show).
    QCoro::Task<std::optional<QString>> poll(ServiceCall call) const;

    static constexpr int PollPauseMs = 400;

  private:
    QCoro::Task<> run(platform::Lifeline line);

    LineSource m_owner;
    PassPause m_passPause;
    Pass m_pass;
    platform::Lifeline m_line;
    bool m_running = false;
    int m_passes = 0;
};

// The shape the pollers of held numbers and accounts share: a PassLoop over their own pass, which
// the owner starts and stops. A poller calls stop() in its own destructor, so that its loop ends
// before its other members go.
class PassPoller {
  public:
    void start() { m_passes.start(); }
    // The loop returns at its next await.
    void stop() { m_passes.stop(); }
    bool isRunning() const { return m_passes.isRunning(); }
    int passes() const { return m_passes.passes(); }

  protected:
    template <typename PassPause>
    PassPoller(LineSource owner, PassPause passPause, PassLoop::Pass pass)
        : m_passes(std::move(owner), std::move(passPause), std::move(pass))
    {
    }
    ~PassPoller() = default;
    PassPoller(const PassPoller&) = delete;
    PassPoller& operator=(const PassPoller&) = delete;

    const PassLoop& loop() const { return m_passes; }

  private:
    PassLoop m_passes;
};

} // namespace lanque
