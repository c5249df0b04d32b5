/*
 * Follows the held number by reading it afresh on each pass, letting sendPollStep choose between
 * waiting, giving up and polling, and returning the outcome through m_apply.
 */
#include "engine/SendResultPoller.h"

#include "core/Timing.h"

#include <optional>

namespace lanque {

SendResultPoller::SendResultPoller(LineSource owner, Read read, Apply apply)
    : PassPoller(std::move(owner), PassPauseMs, [this] { return pass(); }), m_read(std::move(read)),
      m_apply(std::move(apply))
{
}

QCoro::Task<bool> SendResultPoller::pass()
{
    const HeldSendNumber held = m_read();
    switch (sendPollStep(held.projectItem, held.number, held.status, held.takenAt, timing::now())) {
    case SendPollStep::Wait:
        co_return true;
    case SendPollStep::GiveUp: {
        SendPollOutcome stopped;
        stopped.status = sendStatus::Stopped;
        m_apply(held.generation, stopped);
        co_return true;
    }
    case SendPollStep::Poll:
        break;
    }
    const std::optional<QString> reply = co_await loop().poll(calls::sendResultPoll(held.orderId));
    if (!reply)
        co_return false;
    // The generation was copied before the await, so a late reply still carries the one it was
    // asked for, even if the page has changed its number meanwhile.
    m_apply(held.generation, sendPollOutcome(*reply));
    co_return true;
}

} // namespace lanque
