#include "NumberRows.h"

#include "core/text/DateTimeText.h"
#include "core/text/Text.h"

namespace lanque {

TakeReply parseTakeReply(const QString& reply)
{
    TakeReply result;
    const Fields fields(reply);
    // A success that lacks the order or the number lists nothing: a row without them could be
    // neither polled nor released.
    if (fields.at(1) == QStringLiteral("1") && fields.count() >= 3 && !fields.at(3).isEmpty()) {
        result.taken = true;
        result.order = fields.at(2);
        result.number = fields.at(3);
        return result;
    }
    result.refusal = refusalText(reply);
    result.refused = !reply.isEmpty() && fields.at(1) != QStringLiteral("1");
    return result;
}

CodeReply parseCodeReply(const QString& reply)
{
    CodeReply result;
    if (!reply.contains(QLatin1Char('|'))) {
        result.kind = CodeReply::Kind::Progress;
        result.text = reply;
        return result;
    }
    const Fields fields(reply);
    if (fields.at(1) == QStringLiteral("1") && fields.count() >= 3) {
        result.kind = CodeReply::Kind::Sms;
        result.text = fields.at(3);
    }
    return result;
}

TakenAge takenAge(const QString& takenAtText, const QDateTime& now)
{
    const QDateTime takenAt = parseDateTimeText(takenAtText);
    if (!takenAt.isValid())
        return TakenAge::Unknown;
    return takenAt.secsTo(now) > GiveUpSeconds ? TakenAge::Expired : TakenAge::Within;
}

PollStep pollStep(const QString& state, const QString& takenAtText, const QDateTime& now)
{
    if (takenAtText.isEmpty())
        return PollStep::Skip;
    if (state.contains(rowState::StoppedMarker) || state.contains(rowState::Arrived))
        return PollStep::Skip;
    switch (takenAge(takenAtText, now)) {
    case TakenAge::Unknown:
        return PollStep::Skip;
    case TakenAge::Expired:
        return PollStep::GiveUp;
    case TakenAge::Within:
        break;
    }
    if (state.isEmpty() || state.contains(rowState::Reading) || state.contains(rowState::Waiting))
        return PollStep::Poll;
    return PollStep::Skip;
}

} // namespace lanque
