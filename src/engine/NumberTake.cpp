/*
 * Turns the service's replies to takes into outcomes, and ends held numbers singly or in sequence.
 * Both directions go through serviceTextOn, so a cut line surfaces as an empty optional and stops
 * the work. Only takes pass a late handler, since only they can leave a number that nobody holds.
 */
#include "engine/NumberTake.h"

#include "core/numbers/NumberRows.h"
#include "engine/NumberCalls.h"

namespace lanque {

QCoro::Task<TakeOutcome> takeNumber(platform::Lifeline line, ServiceCall call, QString projectId)
{
    const LateText late = releaseLateTake(projectId);
    const std::optional<QString> replyText = co_await serviceTextOn(line, std::move(call), late);
    TakeOutcome outcome;
    if (!replyText) {
        outcome.kind = TakeOutcome::Kind::Gone;
        co_return outcome;
    }
    // A reply that parses as neither taken nor refused leaves the kind at its default, NoAnswer.
    outcome.reply = *replyText;
    const TakeReply reply = parseTakeReply(*replyText);
    if (reply.taken) {
        outcome.kind = TakeOutcome::Kind::Taken;
        outcome.order = reply.order;
        outcome.number = reply.number;
    } else if (reply.refused) {
        outcome.kind = TakeOutcome::Kind::Refused;
        outcome.refusal = reply.refusal;
    }
    co_return outcome;
}

QCoro::Task<std::optional<QString>> endNumber(platform::Lifeline line, EndCall endCall, QString projectId,
                                              QString number)
{
    const ServiceCall call = endCall(projectId, number);
    std::optional<QString> reply = co_await serviceTextOn(line, call);
    co_return reply;
}

// `held` is a copy, so rows may leave the model during the awaits without disturbing the loop.
QCoro::Task<bool> endNumbers(platform::Lifeline line, QList<NumberRow> held, EndCall endCall, int pauseMs)
{
    // Every row is ended, also one whose number is empty: the service decides what it holds.
    for (const NumberRow& row : held) {
        const auto ended = co_await endNumber(line, endCall, row.projectId, row.number);
        if (!ended)
            co_return false;
        // The pause also follows the last row: three rows at 100 ms pause for 300 ms in total.
        const auto paused = co_await platform::pause(line, pauseMs);
        if (!paused)
            co_return false;
    }
    co_return true;
}

} // namespace lanque
