#include "ui/numbers/CodePoller.h"

#include "core/Timing.h"
#include "data/SmsText.h"
#include "platform/Desktop.h"
#include "platform/Notification.h"
#include "platform/base/WindowThread.h"
#include "ui/numbers/NumberRowModel.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace lanque {

CodePoller::CodePoller(QWidget* owner, NumberRowModel* rows, std::function<bool()> pollingAllowed)
    : m_owner(owner), m_rows(rows), m_pollingAllowed(std::move(pollingAllowed)),
      m_passes(PassPauseMs, [this] { pass(); })
{
}

void CodePoller::pass()
{
    NumberRowModel* rows = m_rows;
    // The count is read afresh on each pass; rows that go meanwhile read as empty.
    const int count = platform::onWindowThread<int>(
        rows, [rows] { return rows->count(); }, 0);
    for (int row = 0; row < count && !platform::currentStopRequested(); ++row) {
        visit(row);
        platform::waitPumping(RowPauseMs);
    }
}

void CodePoller::visit(int index)
{
    NumberRowModel* rows = m_rows;
    const auto allowed = m_pollingAllowed;
    const auto row = platform::onWindowThread<std::optional<NumberRow>>(
        rows,
        [rows, allowed, index]() -> std::optional<NumberRow> {
            if (!allowed() || index >= rows->count())
                return std::nullopt;
            return rows->at(index);
        },
        std::nullopt);
    if (!row)
        return;
    switch (pollStep(row->state, row->takenAt, timing::now())) {
    case PollStep::Skip:
        return;
    case PollStep::GiveUp:
        handBack(*row, CodeOutcome::Kind::GiveUp);
        return;
    case PollStep::Poll:
        break;
    }
    handBack(*row, CodeOutcome::Kind::Reading);
    const std::optional<QString> replyText = pollOnce(m_owner, calls::codePoll(row->order));
    if (!replyText)
        return;
    const CodeReply reply = parseCodeReply(*replyText);
    switch (reply.kind) {
    case CodeReply::Kind::Progress:
        handBack(*row, CodeOutcome::Kind::Progress, reply.text);
        break;
    case CodeReply::Kind::Sms:
        handBack(*row, CodeOutcome::Kind::Sms, reply.text);
        break;
    case CodeReply::Kind::NoResult:
        break;
    }
}

void CodePoller::handBack(const NumberRow& row, CodeOutcome::Kind kind, const QString& text)
{
    NumberRowModel* rows = m_rows;
    QPointer<QWidget> owner(m_owner);
    const CodeOutcome outcome{row.order, row.number, kind, text};
    platform::postToWindowThread(rows, [rows, owner, outcome] {
        if (owner)
            apply(rows, owner->window(), outcome);
    });
}

void CodePoller::apply(NumberRowModel* rows, QWidget* window, const CodeOutcome& outcome)
{
    // A row that has gone (or was given a new order by a re-use) is left alone.
    const bool applied = rows->update(outcome.order, outcome.number, [&outcome](NumberRow& row) {
        switch (outcome.kind) {
        case CodeOutcome::Kind::Reading:
            row.state = rowState::Reading;
            break;
        case CodeOutcome::Kind::GiveUp:
            row.state = rowState::Stopped;
            break;
        case CodeOutcome::Kind::Progress:
            row.sms = outcome.text;
            break;
        case CodeOutcome::Kind::Sms:
            row.state = rowState::Arrived;
            row.sms = outcome.text;
            row.code = codeInSms(outcome.text);
            break;
        }
    });
    if (!applied || outcome.kind != CodeOutcome::Kind::Sms)
        return;
    platform::playAlert();
    platform::setClipboardText(outcome.number + outcome.text);
    if (!window->isActiveWindow())
        platform::showNotification(rowState::Arrived, smsNotificationText(outcome.number, outcome.text));
}

QString smsNotificationText(const QString& number, const QString& sms)
{
    const QString code = codeInSms(sms);
    if (code.isEmpty())
        return number + QStringLiteral("：") + sms;
    return number + QStringLiteral(" 验证码：") + code;
}

} // namespace lanque
