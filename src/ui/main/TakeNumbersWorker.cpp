/*
 * Takes a batch of numbers on a worker, reaching the page, controls and list through the window
 * thread. run() checks the count and holds the buttons disabled around takeNumbers(), which clears
 * the old list, reads the options once and then sends one request after another.
 */
#include "TakeNumbersWorker.h"

#include "ClearNumberList.h"
#include "NumberListView.h"
#include "PageMessage.h"
#include "ServerGet.h"
#include "TakeControls.h"
#include "TakePage.h"
#include "core/numbers/NumberRows.h"
#include "core/service/ProjectItem.h"
#include "platform/base/WindowThread.h"

#include <QComboBox>
#include <QLineEdit>

#include <optional>

namespace lanque {

TakeNumbersWorker::TakeNumbersWorker(TakePage* page, TakeControls* controls, NumberListView* list)
    : m_page(page), m_controls(controls), m_list(list)
{
    m_worker.setRoutine([this] { run(); });
}

void TakeNumbersWorker::run()
{
    TakeControls* controls = m_controls;
    // The count is fetched before anything changes; an empty result ends the run with the buttons
    // and the list untouched.
    const auto count = platform::onWindowThread<std::optional<int>>(
        m_page, [controls] { return std::optional(controls->count()); }, std::nullopt);
    if (!count)
        return;
    if (*count > maxCount) {
        pageMessage(m_page, QStringLiteral("一次最多只能取10个号码"));
        return;
    }
    platform::postToWindowThread(m_page, [controls] { controls->setButtonsEnabled(false); });
    takeNumbers();
    // Also after a stop: the buttons come back if the page is still there.
    platform::postToWindowThread(m_page, [controls] { controls->setButtonsEnabled(true); });
}

void TakeNumbersWorker::takeNumbers()
{
    TakePage* page = m_page;
    TakeControls* controls = m_controls;
    NumberListView* list = m_list;
    const bool chosen = platform::onWindowThread<bool>(
        page, [page] { return projectItem::isChosen(page->projectList()->currentText()); }, false);
    if (!chosen)
        return;
    // The old numbers go before the options are read, so a failure here leaves the designated
    // number in its box and sends no take request.
    if (!clearNumberList(list, calls::release))
        return;
    platform::postToWindowThread(page, [controls] { controls->designatedBox()->clear(); });
    const auto options = platform::onWindowThread<std::optional<TakeOptions>>(
        page, [controls] { return std::optional(controls->read()); }, std::nullopt);
    // The user may have chosen the placeholder meanwhile.
    if (!options || !options->projectChosen())
        return;
    const QString projectId = options->projectId();
    // `taken` counts requests, not numbers: with a count of 5 and two refusals, at most three rows
    // are added.
    for (int taken = 0; taken < options->count && !platform::currentStopRequested(); ++taken) {
        const QString replyText = serverGet(page, calls::take(*options));
        const TakeReply reply = parseTakeReply(replyText);
        if (reply.taken) {
            platform::postToWindowThread(
                list, [list, reply, projectId] { list->addTakenRow(reply.order, reply.number, projectId); });
        } else if (reply.refused) {
            // The rows taken so far have landed: the hand-over keeps the order of the worker's writes.
            const int rows = platform::onWindowThread<int>(
                list, [list] { return list->rowCount(); }, -1);
            // -1 means the list could not be asked, which must not be mistaken for the 0 of an
            // empty list. With rows present, a refusal is passed over in silence and the next
            // request follows.
            if (rows < 0)
                return;
            if (rows == 0) {
                pageMessage(page, reply.refusal);
                return;
            }
        }
        platform::waitPumping(requestPauseMs);
    }
}

} // namespace lanque
