#include "platform/modules/ModuleEntries.h"

#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {
using lanque::platform::modules::KeyringDone;
using lanque::platform::modules::KeyringJob;
using lanque::platform::modules::KeyringOperation;
using lanque::platform::modules::StartKeyringJob;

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

// Starts one job made with new. The job deletes itself once it has finished, also when the caller
// gave up on it first: the secret service may still answer into it, so it is never destroyed
// while it runs (and this module is never unloaded). Giving up only disconnects from it.
extern "C" Q_DECL_EXPORT void lanqueKeyringStart(const KeyringJob& request, KeyringDone done)
{
    QKeychain::Job* job = makeJob(request);
    if (!job) {
        done(false, {});
        return;
    }
    job->setAutoDelete(true);
    // Whichever comes first, the job's answer or the time-out, takes the callback.
    auto answer = std::make_shared<KeyringDone>(std::move(done));
    auto finishedConnection = std::make_shared<QMetaObject::Connection>();
    *finishedConnection = QObject::connect(job, &QKeychain::Job::finished, job, [answer](QKeychain::Job* finished) {
        const KeyringDone callback = std::exchange(*answer, {});
        if (!callback)
            return;
        const bool succeeded = finished->error() == QKeychain::NoError;
        QString text;
        if (const auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished); read && succeeded)
            text = read->textData();
        callback(succeeded, text);
    });
    // The job is the time-out's context: once it has finished and gone, the time-out goes too.
    QTimer::singleShot(request.timeoutMs, job, [answer, finishedConnection] {
        QObject::disconnect(*finishedConnection);
        if (const KeyringDone callback = std::exchange(*answer, {}))
            callback(false, {});
    });
    job->start();
}

static_assert(std::is_same_v<decltype(&lanqueKeyringStart), StartKeyringJob>);
