#include "platform/base/Download.h"

#include "platform/base/WindowThread.h"

#include <QFile>

#include <curl/curl.h>

#include <filesystem>
#include <mutex>

namespace lanque::platform {
namespace {

constexpr long MaxRedirects = 5;

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    QFile* file = nullptr;
    qint64 maxBytes = 0;
    bool writeFailed = false;
    const std::atomic<bool>* stop = nullptr;
    std::function<void(qint64)> onTotal;
    bool totalReported = false;
    std::atomic<qint64>* received = nullptr;
};

size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (t->stop && t->stop->load())
        return 0;
    if (t->received->load() + static_cast<qint64>(bytes) > t->maxBytes ||
        t->file->write(data, static_cast<qint64>(bytes)) != static_cast<qint64>(bytes)) {
        t->writeFailed = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    t->received->fetch_add(static_cast<qint64>(bytes));
    return bytes;
}

int progress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    if (t->stop && t->stop->load())
        return 1; // aborts the transfer
    if (total > 0 && !t->totalReported) {
        t->totalReported = true;
        t->onTotal(static_cast<qint64>(total));
    }
    return 0;
}

QString runTransfer(const QString& url, QFile& file, Transfer& transfer)
{
    globalInit();
    CURL* easy = curl_easy_init();
    if (!easy)
        return QStringLiteral("the transfer could not be set up");
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray wireUrl = url.toUtf8();
    curl_easy_setopt(easy, CURLOPT_URL, wireUrl.constData());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L); // an error page is not the file
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, Download::ConnectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, Download::StallTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    transfer.file = &file;
    const CURLcode code = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    if (code == CURLE_OK)
        return {};
    if (transfer.stop && transfer.stop->load())
        return QStringLiteral("stopped");
    if (transfer.writeFailed)
        return QStringLiteral("the file could not be written, or the body is too large");
    return QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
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
        Transfer transfer;
        transfer.maxBytes = maxBytes;
        transfer.stop = stopFlag;
        transfer.received = &progressState->received;
        transfer.onTotal = [&](qint64 total) {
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
                error = runTransfer(url, part, transfer);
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
