#include "platform/base/Keyring.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace lanque::platform::keyring {
namespace {

const QString Service = QStringLiteral("岚雀接码");
// A store that does not answer (a locked keyring waiting for a prompt nobody sees) must not
// hold the client up.
constexpr int StoreTimeoutMs = 10000;

bool run(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(StoreTimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished && job.error() == QKeychain::NoError;
}

} // namespace

bool writePassword(const QString& account, const QString& password)
{
    QKeychain::WritePasswordJob job(Service);
    job.setKey(account);
    job.setTextData(password);
    return run(job);
}

std::optional<QString> readPassword(const QString& account)
{
    QKeychain::ReadPasswordJob job(Service);
    job.setKey(account);
    if (!run(job))
        return std::nullopt;
    return job.textData();
}

bool deletePassword(const QString& account)
{
    QKeychain::DeletePasswordJob job(Service);
    job.setKey(account);
    return run(job);
}

} // namespace lanque::platform::keyring
