#pragma once
#include "platform/base/Async.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace lanque::engine {

// What a sign-in came to, as a value.
struct SignInOutcome {
    enum class Kind {
        SignedIn, // the user's values and the dynamic servers are set
        Refused,  // the service said no: `text` is its reply (or the client's own refusal)
        NoAnswer, // the service did not answer within the time-outs
        Gone,     // the line was cut meanwhile
    };
    Kind kind = Kind::NoAnswer;
    QString text;
};

// The start-up's server choice and probe, then the sign-in with these credentials, bound to
// `line`: as the sign-in window does it, without a window. A merchant account is refused with the
// client's own text.
QCoro::Task<SignInOutcome> signIn(platform::Lifeline line, QString userName, QString password);

} // namespace lanque::engine
