#include "cli/Context.h"
#include "cli/NumberWait.h"

#include "core/Timing.h"
#include "core/numbers/SendRules.h"
#include "core/numbers/TakeOptions.h"
#include "core/service/ProjectItem.h"
#include "core/text/DateTimeText.h"
#include "core/text/Text.h"
#include "engine/NumberCalls.h"
#include "engine/NumberTake.h"

namespace lanque::cli {

namespace {
// The pause after each take request of a batch, and after each end of a number in a list-wide
// release: the take page's.
constexpr int TakePauseMs = 500;
constexpr int EndPauseMs = 200;
// --until-available: at most one take every 5 seconds while the service has no number.
constexpr int RetryPauseMs = 5000;

// A refusal for lack of numbers ("暂无符合条件的号码", "暂无该地区号码").
bool outOfNumbers(const QString& refusal)
{
    return refusal.contains(QStringLiteral("暂无"));
}

// The time of taking as scripts read times (the state file keeps the client's own text).
QString isoTime(const QString& dateTimeText)
{
    return parseDateTimeText(dateTimeText).toString(Qt::ISODate);
}

void printTaken(const Output& out, const HeldNumber& held)
{
    out.result({held.number, held.order}, {{QStringLiteral("number"), held.number},
                                           {QStringLiteral("order"), held.order},
                                           {QStringLiteral("project"), held.project},
                                           {QStringLiteral("taken"), isoTime(held.takenAt)}});
}

// The project argument: a project id of the catalogue (at least 1000).
std::optional<QString> projectArgument(const ContextPtr& context)
{
    const QString id = context->options.arguments.value(0).trimmed();
    if (!projectItem::isChosen(QStringLiteral("[%1]").arg(id))) {
        Output::message(QStringLiteral("项目编号错误：%1（lanque projects 列出项目编号）").arg(id));
        return std::nullopt;
    }
    return id;
}

std::optional<HeldNumber> heldArgument(const ContextPtr& context)
{
    const QString number = context->options.arguments.value(0).trimmed();
    std::optional<HeldNumber> held = context->held.find(number);
    if (!held)
        Output::message(text::NotHeld.arg(number));
    return held;
}

// One take, retried while the service has no number and --until-available has time left. A
// take is not cut by Ctrl-C: the service may be giving the number, which is then kept (and named
// or released as Ctrl-C says).
QCoro::Task<TakeOutcome> takeUntilAvailable(ContextPtr context, ServiceCall call, QString projectId)
{
    const std::optional<int> patience = context->options.untilAvailableSeconds;
    const QDateTime giveUpAt = timing::now().addSecs(patience.value_or(0));
    for (;;) {
        const platform::Lifeline takeLine;
        TakeOutcome outcome = co_await takeNumber(takeLine, call, projectId);
        if (outcome.kind != TakeOutcome::Kind::Refused || !patience || !outOfNumbers(outcome.refusal) ||
            context->interrupted)
            co_return outcome;
        const qint64 left = timing::now().secsTo(giveUpAt);
        if (left * 1000 < RetryPauseMs)
            co_return outcome;
        Output::message(
            QStringLiteral("%1：%2 秒后再取，还剩 %3 秒").arg(outcome.refusal).arg(RetryPauseMs / 1000).arg(left));
        const auto paused = co_await platform::pause(context->line, RetryPauseMs);
        if (!paused) {
            outcome.kind = TakeOutcome::Kind::Gone;
            co_return outcome;
        }
    }
}

// What a take that brought no number means: its exit code, after saying why.
int takeFailure(const TakeOutcome& outcome)
{
    switch (outcome.kind) {
    case TakeOutcome::Kind::Refused:
        Output::message(outcome.refusal);
        return exitCode::Refused;
    case TakeOutcome::Kind::NoAnswer:
        Output::message(outcome.reply.isEmpty() ? text::NoAnswer : outcome.reply);
        return outcome.reply.isEmpty() ? exitCode::NoAnswer : exitCode::Refused;
    case TakeOutcome::Kind::Gone:
    case TakeOutcome::Kind::Taken:
        break;
    }
    return exitCode::Interrupted;
}

HeldNumber heldFrom(const TakeOutcome& outcome, const QString& projectId)
{
    return HeldNumber{outcome.order, outcome.number, projectId, dateTimeText(timing::now()), {}, {}, {}};
}
} // namespace

QCoro::Task<int> takeCommand(ContextPtr context)
{
    const std::optional<QString> projectId = projectArgument(context);
    if (!projectId)
        co_return exitCode::Usage;
    const int signedIn = co_await signInRemembered(context);
    if (signedIn != exitCode::Success)
        co_return signedIn;
    const CliOptions& options = context->options;
    TakeOptions take;
    take.projectItem = QStringLiteral("[%1]").arg(*projectId);
    take.operatorValue = options.carrier;
    take.region = options.region;
    take.loop = QStringLiteral("1");
    take.filter = options.exclude;
    take.count = options.count;
    const ServiceCall call = calls::take(take);
    QList<HeldNumber> taken;
    int failure = exitCode::Success;
    for (int i = 0; i < take.count && !context->interrupted; ++i) {
        if (i > 0) {
            const auto paused = co_await platform::pause(context->line, TakePauseMs);
            if (!paused)
                break;
        }
        const TakeOutcome outcome = co_await takeUntilAvailable(context, call, *projectId);
        if (outcome.kind != TakeOutcome::Kind::Taken) {
            failure = takeFailure(outcome);
            break;
        }
        // Kept before it is printed: a kill between the two leaves it findable.
        const HeldNumber held = heldFrom(outcome, *projectId);
        context->held.put(held);
        context->inHand << held.number;
        printTaken(context->out, held);
        taken << held;
    }
    if (context->interrupted)
        co_return exitCode::Interrupted;
    if (taken.isEmpty())
        co_return failure;
    if (options.wait) {
        const int waited = co_await waitForCodes(context, taken);
        co_return waited;
    }
    context->inHand.clear();
    co_return failure;
}

QCoro::Task<int> waitCommand(ContextPtr context)
{
    const std::optional<HeldNumber> held = heldArgument(context);
    if (!held)
        co_return exitCode::Usage;
    if (held->code.isEmpty()) {
        const int signedIn = co_await signInRemembered(context);
        if (signedIn != exitCode::Success)
            co_return signedIn;
    }
    const QList<HeldNumber> numbers{*held};
    const int waited = co_await waitForCodes(context, numbers);
    co_return waited;
}

QCoro::Task<int> endCommand(ContextPtr context)
{
    const bool blacklist = context->options.command == QStringLiteral("blacklist");
    QList<HeldNumber> numbers;
    if (context->options.all) {
        numbers = context->held.all();
    } else {
        const std::optional<HeldNumber> held = heldArgument(context);
        if (!held)
            co_return exitCode::Usage;
        numbers << *held;
    }
    if (numbers.isEmpty())
        co_return exitCode::Success;
    const int signedIn = co_await signInRemembered(context);
    if (signedIn != exitCode::Success)
        co_return signedIn;
    const EndCall endCall = blacklist ? calls::blacklist : calls::release;
    const QString done = blacklist ? QStringLiteral("blacklisted") : QStringLiteral("released");
    int result = exitCode::Success;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            const auto paused = co_await platform::pause(context->line, EndPauseMs);
            if (!paused)
                co_return exitCode::Interrupted;
        }
        const HeldNumber held = numbers.at(i);
        const std::optional<QString> reply = co_await endNumber(context->line, endCall, held.project, held.number);
        // Nothing back for one number: the others are still ended.
        if (const std::optional<int> missing = missingReply(reply)) {
            if (*missing == exitCode::Interrupted)
                co_return *missing;
            result = *missing;
            continue;
        }
        // The service has decided about the number: it is no longer the command line's.
        context->held.remove(held.number);
        if (!replySucceeded(*reply)) {
            Output::message(held.number + QStringLiteral("：") + *reply);
            result = exitCode::Refused;
            continue;
        }
        context->out.result({held.number, *reply}, {{QStringLiteral("number"), held.number},
                                                    {QStringLiteral("order"), held.order},
                                                    {QStringLiteral("project"), held.project},
                                                    {QStringLiteral("outcome"), done},
                                                    {QStringLiteral("reply"), *reply}});
    }
    co_return result;
}

QCoro::Task<int> reuseCommand(ContextPtr context)
{
    const std::optional<HeldNumber> held = heldArgument(context);
    if (!held)
        co_return exitCode::Usage;
    const int signedIn = co_await signInRemembered(context);
    if (signedIn != exitCode::Success)
        co_return signedIn;
    const ServiceCall call = calls::reuse(held->project, held->number);
    const platform::Lifeline takeLine;
    const TakeOutcome outcome = co_await takeNumber(takeLine, call, held->project);
    if (outcome.kind != TakeOutcome::Kind::Taken)
        co_return takeFailure(outcome);
    // A re-use gives the number a new order: the old one's answers never land on it.
    const HeldNumber again = heldFrom(outcome, held->project);
    context->held.remove(held->number);
    context->held.put(again);
    printTaken(context->out, again);
    if (context->interrupted)
        co_return exitCode::Interrupted;
    if (!context->options.wait)
        co_return exitCode::Success;
    const QList<HeldNumber> numbers{again};
    const int waited = co_await waitForCodes(context, numbers);
    co_return waited;
}

QCoro::Task<int> sendCommand(ContextPtr context)
{
    const std::optional<QString> projectId = projectArgument(context);
    if (!projectId)
        co_return exitCode::Usage;
    const CliOptions& options = context->options;
    // The send page's checks; the number is checked once it is taken.
    const QString early = sendCheckMessage(QStringLiteral("0000000"), options.to, options.text);
    if (!early.isEmpty()) {
        Output::message(early);
        co_return exitCode::Usage;
    }
    const int signedIn = co_await signInRemembered(context);
    if (signedIn != exitCode::Success)
        co_return signedIn;
    TakeOptions take;
    take.projectItem = QStringLiteral("[%1]").arg(*projectId);
    take.operatorValue = options.carrier;
    take.region = options.region;
    take.loop = QStringLiteral("1");
    const ServiceCall call = calls::sendingTake(take);
    const TakeOutcome outcome = co_await takeUntilAvailable(context, call, *projectId);
    if (outcome.kind != TakeOutcome::Kind::Taken)
        co_return takeFailure(outcome);
    const HeldNumber held = heldFrom(outcome, *projectId);
    context->held.put(held);
    context->inHand << held.number;
    printTaken(context->out, held);
    if (context->interrupted)
        co_return exitCode::Interrupted;
    const QString problem = sendCheckMessage(held.number, options.to, options.text);
    if (!problem.isEmpty()) {
        Output::message(problem);
        co_return exitCode::Refused;
    }
    // The number and the text go as given: the text keeps its blanks.
    const ServiceCall send = calls::send(*projectId, options.to, held.number, options.text);
    const std::optional<QString> reply = co_await serviceTextOn(context->line, send);
    if (const std::optional<int> missing = missingReply(reply))
        co_return *missing;
    if (!replySucceeded(*reply)) {
        Output::message(*reply);
        co_return exitCode::Refused;
    }
    const int waited = co_await waitForSendResult(context, held, options.to);
    co_return waited;
}

QCoro::Task<int> heldCommand(ContextPtr context)
{
    for (const HeldNumber& held : context->held.all()) {
        context->out.result({held.number, held.order, held.project, held.code},
                            {{QStringLiteral("number"), held.number},
                             {QStringLiteral("order"), held.order},
                             {QStringLiteral("project"), held.project},
                             {QStringLiteral("taken"), isoTime(held.takenAt)},
                             {QStringLiteral("code"), held.code}});
    }
    co_return exitCode::Success;
}

QCoro::Task<int> endInterrupted(ContextPtr context)
{
    QList<HeldNumber> held;
    for (const QString& number : context->inHand) {
        const std::optional<HeldNumber> entry = context->held.find(number);
        if (entry)
            held << *entry;
    }
    if (held.isEmpty()) {
        Output::message(QStringLiteral("已中断"));
        co_return exitCode::Interrupted;
    }
    QStringList numbers;
    for (const HeldNumber& entry : held)
        numbers << entry.number;
    if (!context->options.releaseOnExit) {
        Output::message(
            QStringLiteral("已中断；仍占用的号码：%1（lanque release 号码 可释放）").arg(numbers.join(u' ')));
        co_return exitCode::Interrupted;
    }
    // Ctrl-C cut the invocation's line: the releases go on a line of their own.
    const platform::Lifeline releaseLine;
    QStringList released;
    for (const HeldNumber& entry : held) {
        const std::optional<QString> reply =
            co_await endNumber(releaseLine, calls::release, entry.project, entry.number);
        if (reply && !reply->isEmpty()) {
            context->held.remove(entry.number);
            released << entry.number;
        }
    }
    QStringList kept = numbers;
    for (const QString& number : released)
        kept.removeAll(number);
    QString message = QStringLiteral("已中断；已释放号码：%1").arg(released.join(u' '));
    if (!kept.isEmpty())
        message += QStringLiteral("；未能释放：%1").arg(kept.join(u' '));
    Output::message(message);
    co_return exitCode::Interrupted;
}

} // namespace lanque::cli
