#pragma once
#include <QString>

#include <optional>

namespace lanque::platform {

// The OS secret store (through QtKeychain). The remembered password lives here, never in a file.
// Each call waits for the store while the windows keep painting. Failures are values: false, or
// no value, when no secret store is available.
namespace keyring {
bool writePassword(const QString& account, const QString& password);
std::optional<QString> readPassword(const QString& account);
bool deletePassword(const QString& account);
} // namespace keyring

} // namespace lanque::platform
