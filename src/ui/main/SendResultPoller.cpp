/*
 * Runs the passes of a poller that follows one sent SMS. Each pass fetches a snapshot of the held
 * number from the window thread, lets sendPollStep choose between waiting, giving up and asking
 * the service, and posts an outcome back to the window thread. A pass that waits or gets no reply
 * changes nothing.
 */
#include "ui/main/SendResultPoller.h"

#include "core/Timing.h"
#include "platform/base/WindowThread.h"

#include <optional>

namespace lanque {

SendResultPoller::SendResultPoller(QObject* owner, Read read, Apply apply)
    : m_owner(owner), m_read(std::move(read)), m_apply(std::move(apply)), m_passes(PassPauseMs, [this] { pass(); })
{
}

void SendResultPoller::pass()
{
    const Read read = m_read;
    const auto held = platform::onWindowThread<std::optional<HeldSendNumber>>(
        m_owner, [read] { return std::optional<HeldSendNumber>(read()); }, std::nullopt);
    if (!held)
        return;
    switch (sendPollStep(held->projectItem, held->number, held->status, held->takenAt, timing::now())) {
    case SendPollStep::Wait:
        return;
    case SendPollStep::GiveUp: {
        SendPollOutcome stopped;
        stopped.status = sendStatus::Stopped;
        // The generation from the snapshot travels with the outcome, so the page can drop it when
        // another number is held by then.
        handBack(held->generation, stopped);
        return;
    }
    case SendPollStep::Poll:
        break;
    }
    if (const std::optional<QString> reply = pollOnce(m_owner, calls::sendResultPoll(held->orderId)))
        handBack(held->generation, sendPollOutcome(*reply));
}

void SendResultPoller::handBack(quint64 generation, const SendPollOutcome& outcome)
{
    const Apply apply = m_apply;
    platform::postToWindowThread(m_owner, [apply, generation, outcome] { apply(generation, outcome); });
}

} // namespace lanque
