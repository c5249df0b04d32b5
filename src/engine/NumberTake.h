#pragma once
#include "core/service/ServiceCalls.h"
#include "engine/NumberRowModel.h"
#include "platform/base/Async.h"

#include <QList>
#include <QString>

namespace lanque {

// What a take (or a designated take, or a re-use) came to, as a value.
struct TakeOutcome {
    enum class Kind {
        Taken,    // the service gave `number` under `order`
        Refused,  // the service said no: `refusal` is its text, "0|" removed
        NoAnswer, // nothing usable came back within the time-outs
        Gone,     // the line was cut meanwhile: the caller returns touching nothing
    };
    Kind kind = Kind::NoAnswer;
    QString order;
    QString number;
    QString refusal;
    QString reply; // the reply as it came
};

// One take request of the service for `projectId`, bound to `line`. When the line is cut while
// the service may already be giving the number, the request runs to its end and a number it gave
// is released at once: nobody holds it.
QCoro::Task<TakeOutcome> takeNumber(platform::Lifeline line, ServiceCall call, QString projectId);

// The end of one number: calls::release or calls::blacklist.
using EndCall = ServiceCall (*)(const QString& projectId, const QString& number);

// Ends every number of `held` with `endCall` and its project id, pausing `pauseMs` after each.
// Replies are not read: the service decides what it holds. False when the line was cut meanwhile.
QCoro::Task<bool> endNumbers(platform::Lifeline line, QList<NumberRow> held, EndCall endCall, int pauseMs);

// One end request for one number: its reply as GBK text ("" when nothing came back), nothing when
// the line was cut meanwhile.
QCoro::Task<std::optional<QString>> endNumber(platform::Lifeline line, EndCall endCall, QString projectId,
                                              QString number);

} // namespace lanque
