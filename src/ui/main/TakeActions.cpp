#include "ui/main/TakeActions.h"

#include "core/numbers/NumberRows.h"
#include "platform/base/WindowThread.h"
#include "ui/common/PageMessage.h"
#include "ui/common/ServerGet.h"
#include "ui/main/TakeOptionsBar.h"
#include "ui/numbers/NumberRowModel.h"
#include "ui/parts/ProjectPicker.h"

#include <QPointer>

#include <optional>

namespace lanque {

TakeActions::TakeActions(const TakeParts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    m_takeWorker.setRoutine([this] { runBatch(); });
    connect(parts.options, &TakeOptionsBar::takeRequested, this, &TakeActions::takeNumbers);
    connect(parts.options, &TakeOptionsBar::releaseAllRequested, this, &TakeActions::releaseAll);
    connect(parts.designated, &DesignatedTakeBar::designatedTakeRequested, this, &TakeActions::takeDesignatedNumber);
    connect(parts.designated, &DesignatedTakeBar::blacklistAllRequested, this, &TakeActions::blacklistAll);
}

TakeActions::~TakeActions()
{
    stopWorkers();
}

void TakeActions::setButtonsEnabled(bool enabled)
{
    m_parts.options->setButtonsEnabled(enabled);
    m_parts.designated->setButtonsEnabled(enabled);
}

void TakeActions::takeNumbers()
{
    if (!busy())
        m_takeWorker.start();
}

void TakeActions::takeDesignatedNumber()
{
    if (busy())
        return;
    QPointer<TakeActions> self(this);
    m_running = true;
    setButtonsEnabled(false);
    if (m_parts.picker->projectChosen() && !m_parts.designated->number().isEmpty())
        requestDesignatedNumber();
    if (!self)
        return;
    setButtonsEnabled(true);
    m_running = false;
}

void TakeActions::requestDesignatedNumber()
{
    QPointer<TakeActions> self(this);
    if (!m_parts.release->run(calls::release) || !self)
        return;
    // Read after the release: the user may have changed them meanwhile.
    const QString projectId = m_parts.picker->projectId();
    const QString designated = m_parts.designated->number();
    const QString replyText = serverGet(this, calls::designatedTake(projectId, designated));
    if (!self)
        return;
    const TakeReply reply = parseTakeReply(replyText);
    if (reply.taken)
        m_parts.rows->addTaken(reply.order, reply.number, projectId);
    else if (reply.refused)
        pageMessage(m_parts.page, reply.refusal);
}

void TakeActions::releaseAll()
{
    if (!busy())
        endAll(calls::release);
}

void TakeActions::blacklistAll()
{
    if (busy())
        return;
    QPointer<TakeActions> self(this);
    m_running = true;
    const bool yes = pageMessage(m_parts.page, QStringLiteral("拉黑号码"), {}, platform::MessageIcon::Question,
                                 platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes;
    if (!self)
        return;
    m_running = false;
    if (yes)
        endAll(calls::blacklist);
}

void TakeActions::endAll(EndCall endCall)
{
    QPointer<TakeActions> self(this);
    m_running = true;
    setButtonsEnabled(false);
    m_parts.release->run(endCall);
    if (!self)
        return;
    setButtonsEnabled(true);
    m_running = false;
}

void TakeActions::runBatch()
{
    TakeOptionsBar* options = m_parts.options;
    const auto count = platform::onWindowThread<std::optional<int>>(
        this, [options] { return std::optional(options->count()); }, std::nullopt);
    if (!count)
        return;
    if (*count > MaxCount) {
        pageMessage(m_parts.page, QStringLiteral("一次最多只能取10个号码"));
        return;
    }
    platform::postToWindowThread(this, [this] { setButtonsEnabled(false); });
    takeBatch();
    // Also after a stop: the buttons come back if the page is still there.
    platform::postToWindowThread(this, [this] { setButtonsEnabled(true); });
}

void TakeActions::takeBatch()
{
    const TakeParts parts = m_parts;
    const bool chosen = platform::onWindowThread<bool>(
        this, [parts] { return parts.picker->projectChosen(); }, false);
    if (!chosen)
        return;
    if (!parts.release->run(calls::release))
        return;
    platform::postToWindowThread(this, [parts] { parts.designated->clearNumber(); });
    const auto options = platform::onWindowThread<std::optional<TakeOptions>>(
        this,
        [parts] {
            TakeOptions read = parts.options->read();
            read.projectItem = parts.picker->currentItem();
            return std::optional(read);
        },
        std::nullopt);
    // The user may have chosen the placeholder meanwhile.
    if (!options || !options->projectChosen())
        return;
    const QString projectId = options->projectId();
    NumberRowModel* rows = parts.rows;
    for (int taken = 0; taken < options->count && !platform::currentStopRequested(); ++taken) {
        const TakeReply reply = parseTakeReply(serverGet(this, calls::take(*options)));
        if (reply.taken) {
            platform::postToWindowThread(
                this, [rows, reply, projectId] { rows->addTaken(reply.order, reply.number, projectId); });
        } else if (reply.refused) {
            // The rows taken so far have landed: the hand-over keeps the order of the worker's writes.
            const int held = platform::onWindowThread<int>(
                this, [rows] { return rows->count(); }, -1);
            if (held < 0)
                return;
            if (held == 0) {
                pageMessage(parts.page, reply.refusal);
                return;
            }
        }
        platform::waitPumping(RequestPauseMs);
    }
}

} // namespace lanque
