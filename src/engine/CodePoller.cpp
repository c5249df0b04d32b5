#include "engine/CodePoller.h"

#include "core/Timing.h"
#include "data/SmsText.h"
#include "engine/NumberRowModel.h"

#include <optional>

namespace lanque {

CodePoller::CodePoller(LineSource owner, NumberRowModel* rows, std::function<bool()> pollingAllowed, Heard heard)
    : PassPoller(std::move(owner), PassPauseMs, [this] { return pass(); }), m_rows(rows),
      m_pollingAllowed(std::move(pollingAllowed)), m_heard(std::move(heard))
{
}

QCoro::Task<bool> CodePoller::pass()
{
    // The count is read afresh on each pass; rows that go meanwhile are skipped.
    const int count = m_rows->count();
    for (int row = 0; row < count; ++row) {
        const auto visited = co_await visit(row);
        if (!visited)
            co_return false;
        const auto paused = co_await loop().pause(RowPauseMs);
        if (!paused)
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> CodePoller::visit(int index)
{
    if (!m_pollingAllowed() || index >= m_rows->count())
        co_return true;
    const NumberRow row = m_rows->at(index);
    switch (pollStep(row.state, row.takenAt, timing::now())) {
    case PollStep::Skip:
        co_return true;
    case PollStep::GiveUp:
        applyHere(row, CodeOutcome::Kind::GiveUp);
        co_return true;
    case PollStep::Poll:
        break;
    }
    applyHere(row, CodeOutcome::Kind::Reading);
    const std::optional<QString> replyText = co_await loop().poll(calls::codePoll(row.order));
    if (!replyText)
        co_return false;
    // The rows may have changed meanwhile: the reply goes to the row that still holds that order
    // and number, wherever it stands now.
    if (replyText->isEmpty()) {
        applyHere(row, CodeOutcome::Kind::NoAnswer);
        co_return true;
    }
    const CodeReply reply = parseCodeReply(*replyText);
    switch (reply.kind) {
    case CodeReply::Kind::Progress:
        applyHere(row, CodeOutcome::Kind::Progress, reply.text);
        break;
    case CodeReply::Kind::Sms:
        applyHere(row, CodeOutcome::Kind::Sms, reply.text);
        break;
    case CodeReply::Kind::NoResult:
        break;
    }
    co_return true;
}

void CodePoller::applyHere(const NumberRow& row, CodeOutcome::Kind kind, const QString& text)
{
    const CodeOutcome outcome{row.order, row.number, kind, text};
    if (apply(m_rows, outcome) && m_heard)
        m_heard(outcome);
}

bool CodePoller::apply(NumberRowModel* rows, const CodeOutcome& outcome)
{
    return rows->update(outcome.order, outcome.number, [&outcome](NumberRow& row) {
        switch (outcome.kind) {
        case CodeOutcome::Kind::Reading:
            row.state = rowState::Reading;
            break;
        case CodeOutcome::Kind::GiveUp:
            row.state = rowState::Stopped;
            break;
        case CodeOutcome::Kind::Progress:
        case CodeOutcome::Kind::NoAnswer:
            row.sms = outcome.text;
            break;
        case CodeOutcome::Kind::Sms:
            row.state = rowState::Arrived;
            row.sms = outcome.text;
            row.code = codeInSms(outcome.text);
            break;
        }
    });
}

} // namespace lanque
