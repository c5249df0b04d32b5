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
QCoro::Task<std::optional<Answer>> run(Lifeline line, modules::KeyringOperation operation, QString account,
                                       QString secret = {})
{
    if (!line.alive())
        co_return std::nullopt;
    const auto startJob =
        reinterpret_cast<modules::StartKeyringJob>(moduleEntry(modules::KeyringModule, modules::KeyringEntry));
    if (!startJob)
        co_return Answer{};
    const CountedWait counted;
    Pending<std::optional<Answer>> done;
    const Lifeline::Subscription cutWatch = line.onCut([done] { done.set(std::nullopt); });
    // The job answers exactly once, possibly before start returns; an answer after the line was
    // cut lands in a result already set.
    startJob({operation, Service, account, secret, timing::scaled(StoreTimeoutMs)},
             [done](bool succeeded, const QString& text) {
                 done.set(Answer{succeeded, text});
             });
    co_return co_await done;
}

} // namespace

QCoro::Task<std::optional<Answer>> writePassword(Lifeline line, QString account, QString password)
{
    return run(std::move(line), modules::KeyringOperation::Write, std::move(account), std::move(password));
}

QCoro::Task<std::optional<Answer>> readPassword(Lifeline line, QString account)
{
    return run(std::move(line), modules::KeyringOperation::Read, std::move(account));
}

QCoro::Task<std::optional<Answer>> deletePassword(Lifeline line, QString account)
{
    return run(std::move(line), modules::KeyringOperation::Delete, std::move(account));
}

} // namespace lanque::platform::keyring
