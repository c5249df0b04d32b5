#pragma once
#include "platform/base/Async.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace lanque::engine {

// The start-up's requests, bound to `line`: each is awaited, and when the line is cut meanwhile
// the call ends at once with nothing (false), the tables left as the last reply left them.

// At start: pick one of the default hosts A, B, A, fetch the server list from it, pick one of the
// listed hosts and run the probe sign-in. Without a server list (no "|" in the reply) no address
// is formed; the backup address is the way out then. `answered` (when given) tells whether the
// server list came back at all.
QCoro::Task<bool> selectServer(platform::Lifeline line, QString userName, QString password, bool* answered = nullptr);

// Forms the sixteen fixed addresses for the chosen host and signs in with the given (remembered)
// credentials to learn the dynamic servers. A reply of fewer than 11 fields changes nothing more.
// `reply` (when given) receives the sign-in's reply.
QCoro::Task<bool> probeSignIn(platform::Lifeline line, QString userName, QString password, QString* reply = nullptr);

// The backup address from the web site: when the file names a host, it replaces the chosen host
// and the probe runs again. Returns whether the host was replaced.
QCoro::Task<std::optional<bool>> useBackupAddress(platform::Lifeline line, QString userName, QString password);

} // namespace lanque::engine
