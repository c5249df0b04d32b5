#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace lanque::platform {

// The background download component: downloads a URL to a file while the window thread's event
// loop runs on (the transfer is driven by it; there is no thread of its own).
//
// The bytes go to "<file>.part", which is renamed to the file only when the whole body has come,
// so a broken download never looks like a complete one (and leaves no ".part" behind). The total
// size (once the server names it) and the completion are reported queued, in the context of the
// `receiver` given to start(): nothing is reported once the receiver or this Download is gone. The
// received byte count can be read from any thread at any time.
//
// stop() or the destructor ends the transfer at once; a stopped download reports nothing.
class Download {
  public:
    static constexpr long ConnectTimeoutSeconds = 15;
    // The transfer is given up when no byte has come for this long.
    static constexpr long StallTimeoutSeconds = 30;
    // However steadily bytes come, a download ends after this long: a server sending a byte now
    // and then would otherwise hold it for ever. An hour fits the largest package on a slow line.
    static constexpr long TotalTimeoutSeconds = 60 * 60;

    struct Events {
        std::function<void(qint64 totalBytes)> totalSizeKnown;
        std::function<void(bool ok, const QString& error)> finished;
    };

    Download();
    ~Download();
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    // Starts downloading `url` into `file`; a download still running is stopped first. A body
    // larger than `maxBytes` is refused.
    void start(const QString& url, const QString& file, QObject* receiver, Events events,
               qint64 maxBytes = qint64(1) << 30);
    void stop();
    bool isRunning() const;

    qint64 receivedBytes() const { return m_progress->received.load(); }
    // -1 while unknown.
    qint64 totalBytes() const { return m_progress->total.load(); }

  private:
    struct Progress {
        std::atomic<qint64> received{0};
        std::atomic<qint64> total{-1};
    };

    struct Run;
    void ended(bool ok, QString error);

    std::shared_ptr<Progress> m_progress = std::make_shared<Progress>();
    // Receives the reports; deleting it drops any report still queued.
    std::unique_ptr<QObject> m_relay;
    std::unique_ptr<Run> m_run;
};

} // namespace lanque::platform
