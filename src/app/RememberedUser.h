#pragma once
#include <QString>

namespace lanque {

// The last user who signed in. The record store keeps the user name (its value "user|" keeps the
// store's "name|password" layout); the password lives in the OS secret store, never in a file.
struct RememberedUser {
    QString userName;
    QString password;
};

// Creates the client's database and tables when missing, then reads the remembered user. Empty
// texts when nothing is remembered; the password stays empty when no secret store is available.
RememberedUser loadRememberedUser();

// Remembers the user after a successful sign-in. Failures are ignored: the next start then shows
// what could be kept.
void rememberUser(const QString& userName, const QString& password);

} // namespace lanque
