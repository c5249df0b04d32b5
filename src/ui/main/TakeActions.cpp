/*
 * Turns the take, designated take, release and blacklist clicks into coroutines on the window
 * thread. Every click first passes busy(), then its coroutine sets a running flag before its first
 * await and clears it at the end. Both kinds of take first release the numbers in the list, then
 * add a row for what the service hands out. A result that reports the page gone travels up through
 * the callers, which return without touching flags or buttons.
 */
#include "ui/main/TakeActions.h"

#include "core/numbers/NumberRows.h"
#include "engine/NumberTake.h"
#include "platform/Awaits.h"
#include "ui/common/PageMessage.h"
#include "ui/common/ServerGet.h"
#include "ui/main/TakeOptionsBar.h"
#include "ui/numbers/NumberRowModel.h"
#include "ui/parts/ProjectPicker.h"

#include <optional>

namespace lanque {

TakeActions::TakeActions(const TakeParts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    connect(parts.options, &TakeOptionsBar::takeRequested, this, &TakeActions::takeNumbers);
    connect(parts.options, &TakeOptionsBar::releaseAllRequested, this, &TakeActions::releaseAll);
    connect(parts.designated, &DesignatedTakeBar::designatedTakeRequested, this, &TakeActions::takeDesignatedNumber);
    connect(parts.designated, &DesignatedTakeBar::blacklistAllRequested, this, &TakeActions::blacklistAll);
}

void TakeActions::setButtonsEnabled(bool enabled)
{
    m_parts.options->setButtonsEnabled(enabled);
    m_parts.designated->setButtonsEnabled(enabled);
}

void TakeActions::takeNumbers()
{
    if (!busy())
        runBatch();
}

void TakeActions::takeDesignatedNumber()
{
    if (!busy())
        designatedTake();
}

void TakeActions::releaseAll()
{
    if (!busy())
        endAll(calls::release);
}

void TakeActions::blacklistAll()
{
    if (!busy())
        askBlacklistAll();
}

QCoro::Task<> TakeActions::runBatch()
{
    m_batchRunning = true;
    // A count of 10 passes and 11 is refused, before any number in the list is released.
    if (m_parts.options->count() > MaxCount) {
        const QString text = QStringLiteral("一次最多只能取10个号码");
        const auto shown = co_await pageAsk(m_parts.page, text);
        if (!shown)
            co_return;
        m_batchRunning = false;
        co_return;
    }
    setButtonsEnabled(false);
    // The stop counter is passed by value as the batch's own mark. When stopWorkers raises it, say
    // from 3 to 4, the batch still holds 3 and sees the difference at its next check.
    const auto ended = co_await takeBatch(m_batchStops);
    if (!ended)
        co_return;
    // Also after a stop: the buttons come back while the page is there.
    setButtonsEnabled(true);
    m_batchRunning = false;
}

QCoro::Task<bool> TakeActions::takeBatch(quint64 run)
{
    const TakeParts parts = m_parts;
    if (!parts.picker->projectChosen())
        co_return true;
    // The old numbers go before the options are read, so a count of 0 still releases the list and
    // then takes nothing.
    const auto released = co_await parts.release->run(calls::release);
    if (!released)
        co_return false;
    if (run != m_batchStops)
        co_return true;
    parts.designated->clearNumber();
    // The options are read once, after the release, and serve the whole batch. Later edits in the
    // bar don't change a batch that has begun taking.
    TakeOptions options = parts.options->read();
    options.projectItem = parts.picker->currentItem();
    // The user may have chosen the placeholder meanwhile.
    if (!options.projectChosen())
        co_return true;
    const QString projectId = options.projectId();
    for (int taken = 0; taken < options.count; ++taken) {
        // The service may take the number although the page goes meanwhile: it is released then.
        const platform::Lifeline line = platform::lifeline(parts.page);
        const ServiceCall take = calls::take(options);
        const TakeOutcome outcome = co_await takeNumber(line, take, projectId);
        if (outcome.kind == TakeOutcome::Kind::Gone)
            co_return false;
        if (outcome.kind == TakeOutcome::Kind::Taken) {
            // Also after a stop: a number taken is always listed.
            parts.rows->addTaken(outcome.order, outcome.number, projectId);
        } else if (outcome.kind == TakeOutcome::Kind::Refused && parts.rows->count() == 0) {
            const auto shown = co_await pageAsk(parts.page, outcome.refusal);
            co_return bool(shown);
        }
        if (run != m_batchStops)
            co_return true;
        // The pause follows the last request too, so three takes spend 3 * 500 = 1500 ms in
        // pauses. The stop mark is compared on both sides of it, so a stop during the pause
        // prevents the next request.
        const auto paused = co_await platform::pause(parts.page, RequestPauseMs);
        if (!paused)
            co_return false;
        if (run != m_batchStops)
            co_return true;
    }
    co_return true;
}

QCoro::Task<> TakeActions::designatedTake()
{
    m_running = true;
    setButtonsEnabled(false);
    // Without a project or a number nothing is requested or released, and the buttons come
    // straight back.
    if (m_parts.picker->projectChosen() && !m_parts.designated->number().isEmpty()) {
        const bool ended = co_await requestDesignatedNumber();
        if (!ended)
            co_return;
    }
    setButtonsEnabled(true);
    m_running = false;
}

QCoro::Task<bool> TakeActions::requestDesignatedNumber()
{
    const auto released = co_await m_parts.release->run(calls::release);
    if (!released)
        co_return false;
    // Read after the release: the user may have changed them meanwhile.
    const QString projectId = m_parts.picker->projectId();
    const QString designated = m_parts.designated->number();
    const platform::Lifeline line = platform::lifeline(m_parts.page);
    const ServiceCall take = calls::designatedTake(projectId, designated);
    const TakeOutcome outcome = co_await takeNumber(line, take, projectId);
    if (outcome.kind == TakeOutcome::Kind::Gone)
        co_return false;
    if (outcome.kind == TakeOutcome::Kind::Taken) {
        m_parts.rows->addTaken(outcome.order, outcome.number, projectId);
    } else if (outcome.kind == TakeOutcome::Kind::Refused) {
        const auto shown = co_await pageAsk(m_parts.page, outcome.refusal);
        // False here means that the page went while the message was open, which tells
        // designatedTake to leave the buttons alone.
        co_return bool(shown);
    }
    co_return true;
}

QCoro::Task<> TakeActions::askBlacklistAll()
{
    // The buttons stay enabled while the question is open; this flag alone keeps other clicks out.
    m_running = true;
    const std::optional<platform::MessageAnswer> answer = co_await pageAsk(
        m_parts.page, QStringLiteral("拉黑号码"), {}, platform::MessageIcon::Question, platform::MessageButtons::YesNo);
    if (!answer)
        co_return;
    // endAll sets the flag again for itself. Nothing is awaited between the two, so no click can
    // slip in; after a No the page is simply free again.
    m_running = false;
    if (*answer == platform::MessageAnswer::Yes)
        co_await endAll(calls::blacklist);
}

// Serves both release and blacklist, which differ only in the call handed to the list release.
QCoro::Task<bool> TakeActions::endAll(EndCall endCall)
{
    m_running = true;
    setButtonsEnabled(false);
    const auto released = co_await m_parts.release->run(endCall);
    if (!released)
        co_return false;
    setButtonsEnabled(true);
    m_running = false;
    co_return true;
}

} // namespace lanque
