/*
 * Polls the service for the SMS of each listed number, pass after pass, on a worker thread until
 * it is asked to stop. visitRow() copies a row's cells on the window thread, lets pollStep decide
 * from the copy, sends the request from the worker and posts the result back. Between those hops
 * the row may move or vanish, so results are addressed by order and number, not by row index.
 */
#include "CodePoller.h"

#include "NumberListView.h"
#include "ServerGet.h"
#include "TakePage.h"
#include "core/Timing.h"
#include "core/numbers/NumberRows.h"
#include "core/service/ProjectItem.h"
#include "data/SmsText.h"
#include "platform/Desktop.h"
#include "platform/Notification.h"
#include "platform/base/WindowThread.h"

#include <QComboBox>

#include <functional>
#include <optional>

namespace lanque {

namespace {
// A copy of one row's cells; order and number together identify the row later, state and takenAt
// decide whether to poll.
struct PolledRow {
    QString order;
    QString number;
    QString state;
    QString takenAt;
};

// Writes to the row that still holds the order and number read before; a row that has gone (or
// was given a new order by a re-use) is left alone.
void writeRow(NumberListView* list, const PolledRow& polled, std::function<void(NumberListView*, int)> write)
{
    // The row is looked up inside the posted function, at the moment of writing; an index found
    // earlier could be stale by then. Everything is captured by value because visitRow() may have
    // returned already.
    platform::postToWindowThread(list, [list, polled, write = std::move(write)] {
        const int row = list->rowOf(polled.order, polled.number);
        if (row >= 0)
            write(list, row);
    });
}

void showArrivedSms(NumberListView* list, int row, const QString& number, const QString& sms)
{
    const QString code = codeInSms(sms);
    list->setCell(row, numberColumn::State, rowState::Arrived);
    list->setCell(row, numberColumn::Sms, sms);
    platform::playAlert();
    // Number and message are joined with nothing between: "123" and "code 4567" give "123code
    // 4567". The whole message is copied, so it is complete even when no code was found.
    platform::setClipboardText(number + sms);
    list->setCell(row, numberColumn::Code, code);
    if (!list->window()->isActiveWindow())
        platform::showNotification(rowState::Arrived, code.isEmpty() ? number + QStringLiteral("：") + sms
                                                                     : number + QStringLiteral(" 验证码：") + code);
}
} // namespace

CodePoller::CodePoller(TakePage* page, NumberListView* list) : m_page(page), m_list(list)
{
    m_worker.setRoutine([this] { run(); });
}

void CodePoller::run()
{
    // Restarts the count with each run of the routine, not once per object.
    m_passes = 0;
    NumberListView* list = m_list;
    while (!platform::currentStopRequested()) {
        // The count is read afresh on each pass; rows that go meanwhile read as empty.
        const int rows = platform::onWindowThread<int>(
            list, [list] { return list->rowCount(); }, 0);
        // Rows added during a pass wait for the next one. The row pause follows skipped rows too,
        // so a pass over 3 rows takes at least 3 row pauses.
        for (int row = 0; row < rows && !platform::currentStopRequested(); ++row) {
            visitRow(row);
            platform::waitPumping(rowPauseMs);
        }
        ++m_passes;
        platform::waitPumping(passPauseMs);
    }
}

void CodePoller::visitRow(int row)
{
    TakePage* page = m_page;
    NumberListView* list = m_list;
    const auto polled = platform::onWindowThread<std::optional<PolledRow>>(
        list,
        [page, list, row]() -> std::optional<PolledRow> {
            // Without a chosen project no row is polled, though the passes go on. The bounds check
            // covers rows deleted since the count was read.
            if (!projectItem::isChosen(page->projectList()->currentText()) || row >= list->rowCount())
                return std::nullopt;
            return PolledRow{list->cell(row, numberColumn::Order), list->cell(row, numberColumn::Number),
                             list->cell(row, numberColumn::State), list->cell(row, numberColumn::TakenAt)};
        },
        std::nullopt);
    if (!polled)
        return;
    switch (pollStep(polled->state, polled->takenAt, timing::now())) {
    case PollStep::Skip:
        return;
    case PollStep::GiveUp:
        writeRow(list, *polled,
                 [](NumberListView* l, int r) { l->setCell(r, numberColumn::State, rowState::Stopped); });
        return;
    case PollStep::Poll:
        break;
    }
    writeRow(list, *polled, [](NumberListView* l, int r) { l->setCell(r, numberColumn::State, rowState::Reading); });
    platform::waitPumping(pollPauseMs);
    // A stop during the pause ends the visit before a request is sent; the check after serverGet
    // drops a reply that came too late.
    if (platform::currentStopRequested())
        return;
    const QString replyText = serverGet(list, calls::codePoll(polled->order));
    if (platform::currentStopRequested())
        return;
    const CodeReply reply = parseCodeReply(replyText);
    switch (reply.kind) {
    case CodeReply::Kind::Progress:
        // Only the SMS cell changes; the state stays at Reading, and a later pass puts it to
        // pollStep again.
        writeRow(list, *polled,
                 [text = reply.text](NumberListView* l, int r) { l->setCell(r, numberColumn::Sms, text); });
        break;
    case CodeReply::Kind::Sms:
        writeRow(list, *polled, [number = polled->number, sms = reply.text](NumberListView* l, int r) {
            showArrivedSms(l, r, number, sms);
        });
        break;
    case CodeReply::Kind::NoResult:
        break;
    }
}

} // namespace lanque
