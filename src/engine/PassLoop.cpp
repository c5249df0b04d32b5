#include "engine/PassLoop.h"

#include "engine/NumberCalls.h"

namespace lanque {

namespace {
QCoro::Task<std::optional<QString>> pollOn(platform::Lifeline line, ServiceCall call)
{
    const auto paused = co_await platform::pause(line, PassLoop::PollPauseMs, platform::PauseKind::Background);
    if (!paused)
        co_return std::nullopt;
    std::optional<QString> reply = co_await serviceTextOn(line, std::move(call));
    co_return reply;
}
} // namespace

LineSource lineOf(QObject* owner)
{
    return [owner] { return platform::Lifeline(owner); };
}

PassLoop::PassLoop(LineSource owner, int passPauseMs, Pass pass)
    : PassLoop(
          std::move(owner), [passPauseMs] { return passPauseMs; }, std::move(pass))
{
}

PassLoop::PassLoop(LineSource owner, PassPause passPause, Pass pass)
    : m_owner(std::move(owner)), m_passPause(std::move(passPause)), m_pass(std::move(pass))
{
    m_line.cut(); // not running yet
}

void PassLoop::start()
{
    if (m_running)
        return;
    m_running = true;
    m_passes = 0;
    m_line = m_owner();
    run(m_line);
}

void PassLoop::stop()
{
    // The run resumes inside the cut and returns.
    m_line.cut();
    m_running = false;
}

QCoro::Task<bool> PassLoop::pause(int ms) const
{
    return platform::pause(m_line, ms, platform::PauseKind::Background);
}

QCoro::Task<std::optional<QString>> PassLoop::poll(ServiceCall call) const
{
    return pollOn(m_line, std::move(call));
}

QCoro::Task<> PassLoop::run(platform::Lifeline line)
{
    // While the line holds, the loop and its owner exist: both cut it before they go. Every await
    // of these handlers is named before it is tested: with g++ 12, an await written inside an
    // if-condition resumed a frame that had already ended.
    for (;;) {
        const bool passed = co_await m_pass();
        if (!passed)
            co_return;
        const int pauseMs = m_passPause();
        const bool paused = co_await platform::pause(line, pauseMs, platform::PauseKind::Background);
        if (!paused)
            co_return;
        ++m_passes;
    }
}

} // namespace lanque
