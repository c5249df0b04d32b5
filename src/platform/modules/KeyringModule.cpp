#include "platform/modules/ModuleEntries.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {
using lanque::platform::modules::KeyringJob;
using lanque::platform::modules::KeyringOperation;
using lanque::platform::modules::RunKeyringJob;

QKeychain::Job* makeJob(const KeyringJob& request)
{
    switch (request.operation) {
    case KeyringOperation::Read: {
        auto* job = new QKeychain::ReadPasswordJob(request.service);
        job->setKey(request.account);
        return job;
    }
    case KeyringOperation::Write: {
        auto* job = new QKeychain::WritePasswordJob(request.service);
        job->setKey(request.account);
        job->setTextData(request.secret);
        return job;
    }
    case KeyringOperation::Delete: {
        auto* job = new QKeychain::DeletePasswordJob(request.service);
        job->setKey(request.account);
        return job;
    }
    }
    return nullptr;
}
} // namespace

// Runs one job made with new. The job deletes itself once it has finished, also when this wait
// gave up first: the secret service may still answer into it, so it is never destroyed while it
// runs (and this module is never unloaded).
extern "C" Q_DECL_EXPORT bool lanqueKeyringRun(const KeyringJob& request, QString& text)
{
    QKeychain::Job* job = makeJob(request);
    if (!job)
        return false;
    job->setAutoDelete(true);
    QEventLoop loop;
    bool finished = false;
    bool succeeded = false;
    // The loop is the connection's context: once this wait is over, a late answer reaches
    // nothing of it.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        finished = true;
        if (done->error() == QKeychain::NoError) {
            succeeded = true;
            if (const auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
                text = read->textData();
        }
        loop.quit();
    });
    QTimer::singleShot(request.timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return succeeded;
}

static_assert(std::is_same_v<decltype(&lanqueKeyringRun), RunKeyringJob>);
