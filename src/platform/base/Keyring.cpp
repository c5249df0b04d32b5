#include "platform/base/Keyring.h"

#include "core/Timing.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace lanque::platform::keyring {
namespace {

const QString Service = QStringLiteral("岚雀接码");
// A store that does not answer (a locked keyring waiting for a prompt nobody sees) must not
// hold the client up.
constexpr int StoreTimeoutMs = 10000;

// Runs a job made with new and returns its text (empty for a write or delete) when it finished
// without error. The job deletes itself once it has finished, also when this wait gave up
// first: the secret service may still answer into it, so it is never destroyed while it runs.
std::optional<QString> run(QKeychain::Job* job)
{
    job->setAutoDelete(true);
    QEventLoop loop;
    bool finished = false;
    std::optional<QString> result;
    // The loop is the connection's context: once this wait is over, a late answer reaches
    // nothing of it.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        finished = true;
        if (done->error() == QKeychain::NoError) {
            const auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done);
            result = read ? read->textData() : QString();
        }
        loop.quit();
    });
    QTimer::singleShot(timing::scaled(StoreTimeoutMs), &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

} // namespace

bool writePassword(const QString& account, const QString& password)
{
    auto* job = new QKeychain::WritePasswordJob(Service);
    job->setKey(account);
    job->setTextData(password);
    return run(job).has_value();
}

std::optional<QString> readPassword(const QString& account)
{
    auto* job = new QKeychain::ReadPasswordJob(Service);
    job->setKey(account);
    return run(job);
}

bool deletePassword(const QString& account)
{
    auto* job = new QKeychain::DeletePasswordJob(Service);
    job->setKey(account);
    return run(job).has_value();
}

} // namespace lanque::platform::keyring
