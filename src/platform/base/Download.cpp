#include "platform/base/Download.h"

#include "net/PlatformRequest.h"

#include <QFile>

#include <filesystem>

namespace lanque::platform {
namespace {

constexpr int MaxRedirects = 5;
constexpr int ConnectTimeoutMs = static_cast<int>(Download::ConnectTimeoutSeconds * 1000);
constexpr int StallTimeoutMs = static_cast<int>(Download::StallTimeoutSeconds * 1000);
constexpr int TotalTimeoutMs = static_cast<int>(Download::TotalTimeoutSeconds * 1000);

} // namespace

// One download in flight: its request, the ".part" file the body streams into, and where the
// reports go.
struct Download::Run {
    PlatformRequest request;
    QFile part;
    QString file;
    Events events;
    QPointer<QObject> receiver;
    bool writeFailed = false;
};

Download::Download() : m_relay(std::make_unique<QObject>()) {}

Download::~Download()
{
    stop();
}

bool Download::isRunning() const
{
    return m_run && m_run->request.isRunning();
}

void Download::stop()
{
    // Aborting ends the transfer inside this call; the run is dropped first, so its ending
    // reports nothing and only removes the ".part".
    if (std::unique_ptr<Run> run = std::move(m_run)) {
        run->request.abort();
        run->part.close();
        run->part.remove();
    }
    // A fresh relay drops whatever the transfer still had queued.
    m_relay = std::make_unique<QObject>();
}

void Download::start(const QString& url, const QString& file, QObject* receiver, Events events, qint64 maxBytes)
{
    stop();
    m_progress = std::make_shared<Progress>();
    m_run = std::make_unique<Run>();
    Run* run = m_run.get();
    run->file = file;
    run->events = std::move(events);
    run->receiver = receiver;

    run->part.setFileName(file + QStringLiteral(".part"));
    if (!run->part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Reported like any other ending: queued, after start() has returned.
        QMetaObject::invokeMethod(
            m_relay.get(), [this] { ended(false, QStringLiteral("the file could not be created")); },
            Qt::QueuedConnection);
        return;
    }

    PlatformRequest& request = run->request;
    // The connect limit bounds the name lookup and the connection; the stall limit, waiting for
    // the next byte either way.
    request.setTimeouts(ConnectTimeoutMs, ConnectTimeoutMs, StallTimeoutMs, StallTimeoutMs);
    request.setTotalTimeout(TotalTimeoutMs);
    request.setMaxReplyBytes(maxBytes);
    request.setMaxRedirects(MaxRedirects);
    const std::shared_ptr<Progress> progress = m_progress;
    QObject* relay = m_relay.get();
    PlatformRequest::BodySink sink;
    sink.write = [run, progress](const char* data, qsizetype size) {
        if (run->part.write(data, size) != size) {
            run->writeFailed = true;
            return false;
        }
        progress->received.fetch_add(size);
        return true;
    };
    sink.sizeKnown = [run, progress, relay](qint64 total) {
        progress->total = total;
        if (!run->events.totalSizeKnown)
            return;
        QMetaObject::invokeMethod(
            relay,
            [receiver = run->receiver, report = run->events.totalSizeKnown, total] {
                if (receiver)
                    report(total);
            },
            Qt::QueuedConnection);
    };
    request.setBodySink(std::move(sink));
    request.open(QStringLiteral("GET"), url);
    request.start({}, [this, run] {
        if (m_run.get() != run)
            return; // stopped: nothing is reported
        QString error;
        if (run->request.lastErrorCode() != PlatformRequest::NoError)
            error = run->writeFailed ? QStringLiteral("the file could not be written") : run->request.lastError();
        else if (!run->part.flush())
            error = QStringLiteral("the file could not be written");
        ended(error.isEmpty(), error);
    });
}

void Download::ended(bool ok, QString error)
{
    // The run goes after this report; its request has ended and is not used again.
    std::unique_ptr<Run> run = std::move(m_run);
    if (!run)
        return;
    const QString partFile = run->part.fileName();
    run->part.close();
    if (ok) {
        std::error_code renameError;
        std::filesystem::rename(QFile::encodeName(partFile).toStdString(), QFile::encodeName(run->file).toStdString(),
                                renameError);
        if (renameError) {
            ok = false;
            error = QStringLiteral("the file could not be put in place");
        }
    }
    if (!ok)
        QFile::remove(partFile);
    if (!run->events.finished)
        return;
    QMetaObject::invokeMethod(
        m_relay.get(),
        [receiver = run->receiver, report = run->events.finished, ok, error] {
            if (receiver)
                report(ok, error);
        },
        Qt::QueuedConnection);
}

} // namespace lanque::platform
