#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lanque {

// The HTTP engine under HttpRequest and WebFetch: one libcurl easy handle, driven through a private
// multi handle so that each phase of a transfer has its own limit (libcurl alone bounds only the
// connection and the whole transfer). It speaks the small call set the request object was designed
// around: Open, SetRequestHeader, SetTimeouts, SetProxy, SetCredentials, Option, Send,
// WaitForResponse, Abort and the response reads.
//
// Failures are values: after a failed send the body is empty, the status 0 and lastError() says why.
class PlatformRequest {
  public:
    // Option numbers the client uses.
    static constexpr int OptionUserAgent = 0;
    static constexpr int OptionUrl = 1;
    static constexpr int OptionSslErrorIgnoreFlags = 4;
    static constexpr int OptionEnableRedirects = 6;
    static constexpr int IgnoreAllCertErrors = 0x3300;
    static constexpr int ProxyDirect = 1;
    static constexpr int ProxyNamed = 2;
    static constexpr int CredentialsForServer = 0;
    static constexpr int CredentialsForProxy = 1;
    // The service answers with short texts: anything near this size is not one of its replies.
    static constexpr qint64 DefaultMaxReplyBytes = 1024 * 1024;
    static constexpr int TotalFromPhases = -1;

    PlatformRequest();
    ~PlatformRequest();
    PlatformRequest(const PlatformRequest&) = delete;
    PlatformRequest& operator=(const PlatformRequest&) = delete;

    // Starts a new request: request headers and the previous reply are dropped; time-outs, proxy,
    // credentials and options stay.
    void open(const QString& method, const QString& url, bool async);
    // Sets (or replaces) one request header. CR and LF are removed from name and value, so a value
    // can never add a header. An empty value sends the header empty.
    void setRequestHeader(const QString& name, const QString& value);
    // Milliseconds; 0 means no limit. Sending and receiving are inactivity limits.
    void setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs);
    // The limit of the whole exchange in milliseconds, however busy it is: TotalFromPhases (the
    // default) makes it the sum of the four phase limits, 0 means none.
    void setTotalTimeout(int totalMs);
    int totalTimeout() const { return m_totalMs; }
    // The largest reply body kept; a larger one fails the transfer (its reply reads as none at
    // all, never as a cut text). A negative value brings back the default.
    void setMaxReplyBytes(qint64 bytes);
    qint64 maxReplyBytes() const { return m_maxReplyBytes; }
    // How many redirects the engine follows by itself when option 6 is on.
    void setMaxRedirects(int hops) { m_maxRedirects = std::max(0, hops); }

    // Where a streamed body goes, piece by piece, on the thread the transfer runs on.
    struct BodySink {
        // Takes one piece; false ends the transfer as a failed one.
        std::function<bool(const char* data, qsizetype size)> write;
        // The size the server announced, once it is known (not called when none is announced).
        std::function<void(qint64 totalBytes)> sizeKnown;
    };
    // Streams the body into `sink` instead of keeping it (responseBody() stays empty); the reply
    // cap counts the bytes handed over. Only a successful reply reaches the sink: an error status
    // (400 and above) fails the transfer, so an error page is never taken for the body. Stays
    // until replaced; an empty sink keeps the body again.
    void setBodySink(BodySink sink) { m_sink = std::move(sink); }
    void setProxy(int setting, const QString& server, const QString& bypass = {});
    void setCredentials(const QString& user, const QString& password, int target);
    void setClientCertificate(const QString& certificateFile);
    void setAutoLogonPolicy(int policy);
    QVariant option(int number) const;
    void setOption(int number, const QVariant& value);

    // Sends the request. Synchronous unless opened async; then the transfer runs on its own thread
    // and waitForResponse() waits for it. Returns false when nothing was opened.
    bool send(const QByteArray& body = {});
    // Seconds; a negative value waits without limit. True once the reply is complete.
    bool waitForResponse(int seconds);
    // Ends a running transfer (from any thread). Its reply reads as a failed one.
    void abort();
    // A flag owned by the caller (a worker's stop request): while it is set, every transfer ends
    // at once as an aborted one. The flag must outlive this object.
    void setStopFlag(const std::atomic<bool>* flag) { m_stopFlag = flag; }
    const std::atomic<bool>* stopFlag() const { return m_stopFlag; }
    void timeouts(int& resolveMs, int& connectMs, int& sendMs, int& receiveMs) const;

    QByteArray responseBody() const;
    int status() const;
    QString statusText() const;
    // Response headers of the final reply, each line ended by CR LF, without the status line.
    QString allResponseHeaders() const;
    QString responseHeader(const QString& name) const;
    QString contentType() const { return responseHeader(QStringLiteral("Content-Type")); }
    QString lastError() const;
    int lastErrorCode() const;

    struct Reply; // the outcome of one transfer (defined where the transfer runs)

  private:
    void runTransfer();
    void joinWorker();

    mutable std::mutex m_mutex; // guards the reply while an async transfer runs
    QString m_method = QStringLiteral("GET");
    QString m_url;
    bool m_async = false;
    bool m_opened = false;
    std::vector<std::pair<QByteArray, QByteArray>> m_headers;
    QByteArray m_body;
    int m_resolveMs = 0;
    int m_connectMs = 60000;
    int m_sendMs = 30000;
    int m_receiveMs = 30000;
    int m_totalMs = TotalFromPhases;
    qint64 m_maxReplyBytes = DefaultMaxReplyBytes;
    int m_maxRedirects = 10;
    BodySink m_sink;
    int m_proxySetting = ProxyDirect;
    QString m_proxyServer;
    QString m_proxyBypass;
    QString m_user, m_password, m_proxyUser, m_proxyPassword;
    QString m_clientCertificate;
    int m_autoLogonPolicy = -1;
    std::map<int, QVariant> m_options;
    std::unique_ptr<Reply> m_reply;
    std::atomic<bool> m_abort{false};
    const std::atomic<bool>* m_stopFlag = nullptr;
    std::atomic<bool> m_done{true};
    std::thread m_worker;
};

} // namespace lanque
