#pragma once
#include <QString>

namespace lanque {

// At start: pick one of the default hosts A, B, A, fetch the server list from it, pick one of the
// listed hosts and run the probe sign-in. Without a server list (no "|" in the reply) no address
// is formed; the backup address is the way out then.
void selectServer(const QString& userName, const QString& password);

// Forms the sixteen fixed addresses for the chosen host and signs in with the given (remembered)
// credentials to learn the dynamic servers. A reply of fewer than 11 fields changes nothing more.
void probeSignIn(const QString& userName, const QString& password);

// The backup address from the web site: when the file names a host, it replaces the chosen host
// and the probe runs again. Returns whether the host was replaced.
bool useBackupAddress(const QString& userName, const QString& password);

} // namespace lanque
