#include "SendResultPoller.h"

#include "SendPage.h"
#include "ServerGet.h"
#include "core/Timing.h"
#include "core/numbers/SendRules.h"
#include "platform/base/WindowThread.h"

#include <optional>

namespace lanque {

SendResultPoller::SendResultPoller(SendPage* page) : m_page(page)
{
    m_worker.setRoutine([this] { run(); });
}

void SendResultPoller::run()
{
    m_passes = 0;
    while (!platform::currentStopRequested()) {
        pass();
        platform::waitPumping(passPauseMs);
        ++m_passes;
    }
}

void SendResultPoller::pass()
{
    SendPage* page = m_page;
    const auto held = platform::onWindowThread<std::optional<SendPage::HeldNumber>>(
        page, [page] { return std::optional<SendPage::HeldNumber>(page->heldNumber()); }, std::nullopt);
    if (!held)
        return;
    const quint64 generation = held->generation;
    switch (sendPollStep(held->projectItem, held->number, held->status, held->takenAt, timing::now())) {
    case SendPollStep::Wait:
        return;
    case SendPollStep::GiveUp: {
        SendPollOutcome stopped;
        stopped.status = sendStatus::Stopped;
        platform::postToWindowThread(page,
                                     [page, generation, stopped] { page->applyPollOutcome(generation, stopped); });
        return;
    }
    case SendPollStep::Poll:
        break;
    }
    platform::waitPumping(pollPauseMs);
    if (platform::currentStopRequested())
        return;
    const QString reply = serverGet(page, calls::sendResultPoll(held->orderId));
    // A poll cut short by the stop has no reply to show.
    if (platform::currentStopRequested())
        return;
    const SendPollOutcome outcome = sendPollOutcome(reply);
    platform::postToWindowThread(page, [page, generation, outcome] { page->applyPollOutcome(generation, outcome); });
}

} // namespace lanque
