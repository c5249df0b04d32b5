#include "platform/base/Keyring.h"

#include "core/Timing.h"
#include "platform/base/Module.h"
#include "platform/modules/ModuleEntries.h"

namespace lanque::platform::keyring {
namespace {

const QString Service = QStringLiteral("岚雀接码");
// A store that does not answer (a locked keyring waiting for a prompt nobody sees) must not
// hold the client up.
constexpr int StoreTimeoutMs = 10000;

// The secret store's client (QtKeychain and its D-Bus client) is a module loaded on the first
// call: a client that remembers no password never loads it. Without the module the client
// behaves as on a desktop without a secret store.
std::optional<QString> run(modules::KeyringOperation operation, const QString& account, const QString& secret = {})
{
    const auto runJob =
        reinterpret_cast<modules::RunKeyringJob>(moduleEntry(modules::KeyringModule, modules::KeyringEntry));
    if (!runJob)
        return std::nullopt;
    QString text;
    if (!runJob({operation, Service, account, secret, timing::scaled(StoreTimeoutMs)}, text))
        return std::nullopt;
    return text;
}

} // namespace

bool writePassword(const QString& account, const QString& password)
{
    return run(modules::KeyringOperation::Write, account, password).has_value();
}

std::optional<QString> readPassword(const QString& account)
{
    return run(modules::KeyringOperation::Read, account);
}

bool deletePassword(const QString& account)
{
    return run(modules::KeyringOperation::Delete, account).has_value();
}

} // namespace lanque::platform::keyring
