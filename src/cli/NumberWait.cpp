/*
 * Runs the command-line waits for SMS codes and for the result of a sent SMS, as coroutines on the
 * event loop. Each starts an engine poller and awaits a WaitEnding, while the poller's callback
 * updates locals and calls finish() once nothing is left to wait for. The poller is stopped before
 * the exit code is worked out from how the wait ended and what the callback recorded. Those locals
 * live in the coroutine frame, so callbacks may refer to them across the co_await.
 */
#include "cli/NumberWait.h"

#include "core/Timing.h"
#include "core/numbers/NumberRows.h"
#include "core/numbers/SendRules.h"
#include "core/text/DateTimeText.h"
#include "data/SmsText.h"
#include "engine/CodePoller.h"
#include "engine/NumberRowModel.h"
#include "engine/SendResultPoller.h"

#include <QSet>
#include <QTimer>

namespace lanque::cli {

namespace {
// How a wait ended.
enum class WaitEnd { AllDone, TimedOut, Interrupted };

void printCode(const Output& out, const HeldNumber& held)
{
    out.result({held.number, held.code, held.sms}, {{QStringLiteral("number"), held.number},
                                                    {QStringLiteral("order"), held.order},
                                                    {QStringLiteral("project"), held.project},
                                                    {QStringLiteral("code"), held.code},
                                                    {QStringLiteral("sms"), held.sms},
                                                    {QStringLiteral("received"), held.received}});
}

// The end of a wait: all done, the --timeout, or Ctrl-C, whichever comes first.
struct WaitEnding {
    platform::Pending<WaitEnd> ended;
    QObject anchor; // queued calls and the timer are bound to it
    // Declared after anchor and so destroyed before it: the subscription never outlives the object
    // its callback queues to.
    platform::Lifeline::Subscription interruptWatch;
    QTimer timer;

    WaitEnding(const ContextPtr& context)
    {
        const platform::Pending<WaitEnd> end = ended;
        // Queued, so the awaiting command cannot resume and destroy this struct while the callback
        // is still running.
        interruptWatch = context->line.onCut([this, end] { later(&anchor, [end] { end.set(WaitEnd::Interrupted); }); });
        // Without --timeout no timer runs, and only finish() or an interrupt ends the wait. With
        // 30 seconds and a speed-up of 10, 30000 ms becomes 3000.
        if (context->options.timeoutSeconds) {
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &anchor, [end] { end.set(WaitEnd::TimedOut); });
            timer.start(timing::scaled(*context->options.timeoutSeconds * 1000));
        }
    }
    void finish()
    {
        const platform::Pending<WaitEnd> end = ended;
        later(&anchor, [end] { end.set(WaitEnd::AllDone); });
    }
};
} // namespace

platform::Lifeline ChildLines::make()
{
    platform::Lifeline child;
    // Keeping the subscription is what ties the child to the parent; the list gains an entry per
    // run and is released with this object.
    m_watches.push_back(m_parent.onCut(child.weakCutter()));
    return child;
}

void later(QObject* context, std::function<void()> work)
{
    // Qt drops the queued call if `context` is destroyed before delivery, so work bound to a
    // finished wait does not run.
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

QCoro::Task<int> waitForCodes(ContextPtr context, QList<HeldNumber> numbers)
{
    WaitEnding ending(context);
    NumberRowModel rows;
    QSet<QString> waiting;
    QSet<QString> unanswered; // numbers whose last poll got nothing back
    QSet<QString> givenUp;
    for (const HeldNumber& held : numbers) {
        // A code already held is printed at once and not polled for; if that covers the whole
        // list, no poller is started.
        if (!held.code.isEmpty()) {
            printCode(context->out, held);
            continue;
        }
        const int row = rows.addTaken(held.order, held.number, held.project);
        // The 180 seconds run from the take, also when it was another invocation's.
        rows.updateAt(row, [&held](NumberRow& r) { r.takenAt = held.takenAt; });
        waiting.insert(held.number);
        if (!context->inHand.contains(held.number))
            context->inHand << held.number;
    }
    if (waiting.isEmpty())
        co_return exitCode::Success;

    const auto heard = [&](const CodeOutcome& outcome) {
        switch (outcome.kind) {
        case CodeOutcome::Kind::Sms: {
            // The stored entry supplies what the outcome lacks, such as the project; without one,
            // a bare entry with order and number is used.
            std::optional<HeldNumber> held = context->held.find(outcome.number);
            HeldNumber done = held.value_or(HeldNumber{outcome.order, outcome.number, {}, {}, {}, {}, {}});
            done.order = outcome.order;
            done.sms = outcome.text;
            done.code = codeInSms(outcome.text);
            done.received = timing::now().toString(Qt::ISODate);
            context->held.put(done);
            printCode(context->out, done);
            waiting.remove(outcome.number);
            unanswered.remove(outcome.number);
            context->inHand.removeAll(outcome.number);
            break;
        }
        // A number given up on stays in `unanswered` if its last poll got nothing back; the exit
        // code below depends on that.
        case CodeOutcome::Kind::GiveUp:
            givenUp.insert(outcome.number);
            waiting.remove(outcome.number);
            break;
        // The number stays in `waiting`: silence is only noted, and a later Progress clears the
        // note.
        case CodeOutcome::Kind::NoAnswer:
            unanswered.insert(outcome.number);
            break;
        case CodeOutcome::Kind::Progress:
            unanswered.remove(outcome.number);
            break;
        case CodeOutcome::Kind::Reading:
            break;
        }
        if (waiting.isEmpty())
            ending.finish();
    };
    // Declared before the poller, which calls make() through a reference, so that it is destroyed
    // after it.
    ChildLines lines(context->line);
    CodePoller poller([&lines] { return lines.make(); }, &rows, [] { return true; }, heard);
    poller.start();
    const WaitEnd end = co_await ending.ended;
    poller.stop();
    if (end == WaitEnd::Interrupted)
        co_return exitCode::Interrupted;
    for (const QString& number : givenUp)
        Output::message(QStringLiteral("%1：180秒内未取到短信").arg(number));
    if (end == WaitEnd::TimedOut) {
        for (const QString& number : waiting)
            Output::message(QStringLiteral("%1：等待超时，未收到验证码").arg(number));
    }
    // Say A got its code, B was given up and C timed out: missed is {B, C}. If both are in
    // `unanswered` the result is NoAnswer; if the last poll of either one was answered, it is
    // NoCode.
    const QSet<QString> missed = givenUp + waiting;
    if (missed.isEmpty())
        co_return exitCode::Success;
    // Every number still without its code went unanswered at its last poll: the service is silent.
    for (const QString& number : missed) {
        if (!unanswered.contains(number))
            co_return exitCode::NoCode;
    }
    Output::message(text::NoAnswer);
    co_return exitCode::NoAnswer;
}

QCoro::Task<int> waitForSendResult(ContextPtr context, HeldNumber held, QString sendTo)
{
    WaitEnding ending(context);
    QString status;
    QString sms;
    bool unanswered = false;
    // Built afresh on each call, so the poller sees the status that apply last stored.
    const auto read = [&] {
        return HeldSendNumber{
            QStringLiteral("[%1]").arg(held.project), held.number, status, held.takenAt, held.order, 0};
    };
    const auto apply = [&](quint64, const SendPollOutcome& outcome) {
        // An empty status is what a poll that got nothing back leaves.
        unanswered = !outcome.sms && (!outcome.status || outcome.status->isEmpty());
        // A missing status or SMS keeps the earlier value, whereas an empty status replaces it.
        if (outcome.status)
            status = *outcome.status;
        if (outcome.sms)
            sms = *outcome.sms;
        if (status == sendStatus::Sent || status == sendStatus::Failed || status == sendStatus::Stopped)
            ending.finish();
    };
    ChildLines lines(context->line);
    SendResultPoller poller([&lines] { return lines.make(); }, read, apply);
    poller.start();
    const WaitEnd end = co_await ending.ended;
    poller.stop();
    if (end == WaitEnd::Interrupted)
        co_return exitCode::Interrupted;
    // Replaces the last status, so a timed-out wait still prints its result line but returns
    // neither Success nor Refused: NoAnswer if the last poll got nothing back, otherwise NoCode.
    if (end == WaitEnd::TimedOut)
        status = QStringLiteral("等待超时，未取到发送结果");
    context->out.result({held.number, sendTo, status, sms}, {{QStringLiteral("number"), held.number},
                                                             {QStringLiteral("order"), held.order},
                                                             {QStringLiteral("project"), held.project},
                                                             {QStringLiteral("to"), sendTo},
                                                             {QStringLiteral("status"), status},
                                                             {QStringLiteral("sms"), sms}});
    if (status == sendStatus::Sent)
        co_return exitCode::Success;
    if (status == sendStatus::Failed)
        co_return exitCode::Refused;
    if (unanswered) {
        Output::message(text::NoAnswer);
        co_return exitCode::NoAnswer;
    }
    co_return exitCode::NoCode;
}

} // namespace lanque::cli
