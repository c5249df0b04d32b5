#include "platform/base/Download.h"

#include "net/PlatformRequest.h"
#include "platform/base/WindowThread.h"

#include <QFile>

#include <filesystem>

namespace lanque::platform {
namespace {

constexpr int MaxRedirects = 5;
constexpr int ConnectTimeoutMs = static_cast<int>(Download::ConnectTimeoutSeconds * 1000);
constexpr int StallTimeoutMs = static_cast<int>(Download::StallTimeoutSeconds * 1000);
constexpr int TotalTimeoutMs = static_cast<int>(Download::TotalTimeoutSeconds * 1000);

// Streams `url` into `file` through the client's transport; "" once the whole body is there.
// `received` counts the bytes written; `onTotal` hears the announced size, on this thread.
QString runTransfer(const QString& url, QFile& file, qint64 maxBytes, const std::atomic<bool>* stop,
                    std::atomic<qint64>& received, std::function<void(qint64)> onTotal)
{
    PlatformRequest request;
    // The connect limit bounds the name lookup and the connection; the stall limit, waiting for
    // the next byte either way.
    request.setTimeouts(ConnectTimeoutMs, ConnectTimeoutMs, StallTimeoutMs, StallTimeoutMs);
    request.setTotalTimeout(TotalTimeoutMs);
    request.setMaxReplyBytes(maxBytes);
    request.setMaxRedirects(MaxRedirects);
    request.setStopFlag(stop);
    bool writeFailed = false;
    PlatformRequest::BodySink sink;
    sink.write = [&](const char* data, qsizetype size) {
        if (file.write(data, size) != size) {
            writeFailed = true;
            return false;
        }
        received.fetch_add(size);
        return true;
    };
    sink.sizeKnown = std::move(onTotal);
    request.setBodySink(std::move(sink));
    request.open(QStringLiteral("GET"), url, false);
    request.send();
    if (request.lastErrorCode() == 0)
        return {};
    if (stop && stop->load())
        return QStringLiteral("stopped");
    if (writeFailed)
        return QStringLiteral("the file could not be written");
    return request.lastError();
}

} // namespace

Download::Download() : m_relay(std::make_unique<QObject>()) {}

Download::~Download()
{
    // The worker ends before the relay goes: a report it queues meanwhile is dropped with it.
    m_worker.stopAndWait();
}

void Download::stop()
{
    m_worker.stopAndWait();
}

void Download::start(const QString& url, const QString& file, QObject* receiver, Events events, qint64 maxBytes)
{
    m_worker.stopAndWait();
    // A fresh relay drops whatever the previous transfer still had queued.
    m_relay = std::make_unique<QObject>();
    m_progress = std::make_shared<Progress>();

    QObject* relay = m_relay.get();
    const QPointer<QObject> context(receiver);
    // Runs on the window thread (queued to the relay); the receiver is checked there.
    auto report = [relay, context](std::function<void()> call) {
        postToWindowThread(relay, [context, call = std::move(call)] {
            if (context)
                call();
        });
    };
    const std::shared_ptr<Progress> progressState = m_progress;

    m_worker.setRoutine([url, file, maxBytes, events = std::move(events), report, progressState] {
        const std::atomic<bool>* stopFlag = currentStopFlag();
        auto onTotal = [&](qint64 total) {
            progressState->total = total;
            if (events.totalSizeKnown)
                report([f = events.totalSizeKnown, total] { f(total); });
        };

        const QString partFile = file + QStringLiteral(".part");
        QString error;
        {
            QFile part(partFile);
            if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate))
                error = QStringLiteral("the file could not be created");
            else {
                error = runTransfer(url, part, maxBytes, stopFlag, progressState->received, onTotal);
                if (error.isEmpty() && !part.flush())
                    error = QStringLiteral("the file could not be written");
                part.close();
            }
        }
        if (error.isEmpty()) {
            std::error_code renameError;
            std::filesystem::rename(QFile::encodeName(partFile).toStdString(), QFile::encodeName(file).toStdString(),
                                    renameError);
            if (renameError)
                error = QStringLiteral("the file could not be put in place");
        }
        if (!error.isEmpty())
            QFile::remove(partFile);
        if (stopFlag->load())
            return; // a stopped download reports nothing
        if (events.finished)
            report([f = events.finished, ok = error.isEmpty(), error] { f(ok, error); });
    });
    m_worker.start();
}

} // namespace lanque::platform
