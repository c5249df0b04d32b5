#pragma once
#include "platform/base/Async.h"

#include <QString>

#include <optional>

namespace lanque {

// The last user who signed in. The record store keeps the user name (its value "user|" keeps the
// store's "name|password" layout); the password lives in the OS secret store, never in a file.
struct RememberedUser {
    QString userName;
    QString password;
};

// Creates the client's database and tables when missing, then reads the remembered user, the
// password awaited from the secret store. Empty texts when nothing is remembered; the password
// stays empty when no secret store is available. Nothing when `line` was cut meanwhile.
QCoro::Task<std::optional<RememberedUser>> loadRememberedUser(platform::Lifeline line);

// Remembers the user after a successful sign-in, awaiting the secret store. Failures are ignored:
// the next start then shows what could be kept. False when `line` was cut meanwhile (the store
// still gets the password).
QCoro::Task<bool> rememberUser(platform::Lifeline line, QString userName, QString password);

} // namespace lanque

namespace lanque {

// Forgets the remembered user: the name leaves the record store and the password the secret
// store, so that neither the client nor the command line signs in with them again. False when
// `line` was cut meanwhile.
QCoro::Task<bool> forgetUser(platform::Lifeline line, QString userName);

} // namespace lanque
