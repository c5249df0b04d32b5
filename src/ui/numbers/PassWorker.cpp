/*
 * Repeats a pass and a pause until a stop is requested, which the loop looks at before each pass.
 * A pass counts once its pause is over. The poll step checks for the stop on both sides of its
 * request, so a late reply is dropped.
 */
#include "ui/numbers/PassWorker.h"

#include "platform/base/WindowThread.h"
#include "ui/common/ServerGet.h"

namespace lanque {

PassWorker::PassWorker(int passPauseMs, std::function<void()> pass)
    : m_passPauseMs(passPauseMs), m_pass(std::move(pass))
{
    m_worker.setRoutine([this] {
        m_passes = 0;
        while (!platform::currentStopRequested()) {
            m_pass();
            platform::waitPumping(m_passPauseMs);
            ++m_passes;
        }
    });
}

std::optional<QString> pollOnce(QObject* context, const ServiceCall& poll)
{
    platform::waitPumping(PollPauseMs);
    if (platform::currentStopRequested())
        return std::nullopt;
    QString reply = serverGet(context, poll);
    if (platform::currentStopRequested())
        return std::nullopt;
    return reply;
}

} // namespace lanque
