#pragma once
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace lanque {

// The start-up's and the backup address's requests are made for the sign-in window `window`:
// each is awaited, and when the window is closed or gone meanwhile the call ends at once with
// nothing (false), the tables left as the last reply left them.

// At start: pick one of the default hosts A, B, A, fetch the server list from it, pick one of the
// listed hosts and run the probe sign-in. Without a server list (no "|" in the reply) no address
// is formed; the backup address is the way out then.
QCoro::Task<bool> selectServer(QWidget* window, QString userName, QString password);

// Forms the sixteen fixed addresses for the chosen host and signs in with the given (remembered)
// credentials to learn the dynamic servers. A reply of fewer than 11 fields changes nothing more.
QCoro::Task<bool> probeSignIn(QWidget* window, QString userName, QString password);

// The backup address from the web site: when the file names a host, it replaces the chosen host
// and the probe runs again. Returns whether the host was replaced.
QCoro::Task<std::optional<bool>> useBackupAddress(QWidget* window, QString userName, QString password);

} // namespace lanque
