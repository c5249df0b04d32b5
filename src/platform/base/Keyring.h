#pragma once
#include "platform/base/Async.h"

#include <QString>

#include <optional>

namespace lanque::platform {

// The OS secret store (through QtKeychain). The remembered password lives here, never in a file.
// Each call is awaited on the window thread: the store answers later through its own events.
// Nothing, at once, when `line` is cut meanwhile; the store's job then still runs to its end,
// unobserved (a write still lands).
namespace keyring {

// What the store answered: whether the call succeeded (false when no secret store is available,
// it refused, or it did not answer in time), and a read's secret.
struct Answer {
    bool succeeded = false;
    QString secret;
};

QCoro::Task<std::optional<Answer>> writePassword(Lifeline line, QString account, QString password);
QCoro::Task<std::optional<Answer>> readPassword(Lifeline line, QString account);
QCoro::Task<std::optional<Answer>> deletePassword(Lifeline line, QString account);

} // namespace keyring

} // namespace lanque::platform
