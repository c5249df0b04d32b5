#pragma once
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace lanque {

// The HTTP engine under HttpRequest and WebFetch: a small HTTP/1.1 client on a socket of its own
// (TLS only for an https address), driven by the calling thread's event loop. send() is awaited;
// each exchange has its own connection, closed when it ends, and its request is written to it
// exactly once, never sent again by the engine. Each phase of the transfer has its own limit (the
// name resolved, the connection made, the request written, reply bytes moving). It speaks the
// small call set the request object was designed around: Open, SetRequestHeader, SetTimeouts,
// SetProxy, SetCredentials, Option, Send, Abort and the response reads.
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

    // lastErrorCode() after a send: 0 when a reply came (whatever its status).
    enum Error {
        NoError = 0,
        Aborted,
        TimedOut,
        TooLarge,
        RedirectRefused,
        TooManyRedirects,
        CutShort,
        ErrorStatus,
        SinkRefused,
        TransportFailed,
    };

    PlatformRequest();
    ~PlatformRequest();
    PlatformRequest(const PlatformRequest&) = delete;
    PlatformRequest& operator=(const PlatformRequest&) = delete;

    // Starts a new request: a transfer still running is aborted; request headers and the previous
    // reply are dropped; time-outs, proxy, credentials and options stay.
    void open(const QString& method, const QString& url);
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
    // A PEM file holding the certificate and its key, offered to https servers that ask.
    void setClientCertificate(const QString& certificateFile);
    // Kept for the call set: server credentials given here go with the request to the address
    // asked for, as Basic authorization.
    void setAutoLogonPolicy(int policy);
    QVariant option(int number) const;
    void setOption(int number, const QVariant& value);

    // Sends the request and completes when the exchange has ended, either way (read the reply
    // then). False only when nothing was opened. The object must outlive the send.
    QCoro::Task<bool> send(QByteArray body = {});
    // The same with a callback instead of an await: `done` runs once, when the exchange has ended
    // (inside abort() when it is aborted). A transfer still running is aborted first.
    bool start(QByteArray body, std::function<void()> done);
    bool isRunning() const { return m_transfer != nullptr; }
    // Ends a running transfer at once: its send completes, as a failed one, before abort() returns.
    void abort();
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

    struct Reply;    // the outcome of one transfer
    struct Transfer; // one transfer in flight (every hop of its redirects)
    struct Ending;   // the end of a transfer that send() awaits

  private:
    friend struct Transfer;
    std::shared_ptr<Ending> startAwaited(QByteArray& body);
    void finished(std::unique_ptr<Reply> reply);

    QString m_method = QStringLiteral("GET");
    QString m_url;
    bool m_opened = false;
    std::vector<std::pair<QByteArray, QByteArray>> m_headers;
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
    std::unique_ptr<Transfer> m_transfer;
};

} // namespace lanque
