#pragma once
#include "PlatformRequest.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QIODevice>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace lanque {

// The client's HTTP object: managed default headers, two ways of keeping cookies across requests
// (mode 1: the object keeps them itself; mode 2: the process-wide store), its own following of
// redirects in those modes, proxy credentials, and retrying helpers.
//
// The client's own use: construct, setTimeouts(15000, 15000, 15000, 15000), open("GET", url),
// co_await send(), responseAsText(). Nothing throws; after a failed send the body is empty, the
// status 0 and lastError() tells why. The sends are awaited on the calling thread's event loop;
// the object must outlive them, and abort() ends one at once.
//
// Certificates are verified unless setIgnoreCertErrors(true) is called.
class HttpRequest {
  public:
    static inline const QString DefaultUserAgent =
        QStringLiteral("Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.2)");
    static inline const QString FormContentType = QStringLiteral("application/x-www-form-urlencoded");
    static constexpr int MaxRedirectHops = 20;

    HttpRequest();                                   // create + setDefaults
    HttpRequest(const HttpRequest& other) = default; // copies every field, shares the engine
    HttpRequest& operator=(const HttpRequest& other) = default;
    ~HttpRequest() = default;

    void create();
    void release();
    void setDefaults();
    void reset();

    // Cookies of the last reply.
    void mergeSetCookies(bool keepOnDelete);
    void storeSetCookies(bool keepOnDelete);
    void storeCookiesFromText(const QString& pairs);
    void sendOwnCookies();
    void sendStoredCookies();

    void addDefaultHeaders(bool bodyGiven);
    void beforeSend();
    // Takes the cookies of the reply in the cookie modes.
    void afterSend(bool keepOnDelete);

    std::shared_ptr<PlatformRequest> platformObject(std::shared_ptr<PlatformRequest> replacement = nullptr);
    QString lastError() const;

    void setAutoHeaders(bool on = true);
    void setCookieMode(int mode = 1);

    void open(const QString& method, const QString& url);
    void open(const QString& url) { open(QStringLiteral("GET"), url); }
    // Completes when the exchange has ended (in the cookie modes, after the object's own
    // following of redirects); true unless there was no request object.
    QCoro::Task<bool> sendBytes(std::optional<QByteArray> body = std::nullopt, bool keepOnDelete = true);
    // A text body goes out in GBK, the service's code page.
    QCoro::Task<bool> send(std::optional<QString> body = std::nullopt, bool keepOnDelete = true);
    // Ends the send in flight at once (it completes, as a failed one, before this returns) and
    // any redirect or retry it would still make.
    void abort();

    QByteArray responseBody() const;
    QString responseAsText() const;   // the body as GBK text
    QString responseText() const;     // decoded by the reply's charset (UTF-8 when none is named)
    QString responseTextUtf8() const; // the body as UTF-8; empty when it is not valid UTF-8
    std::unique_ptr<QIODevice> responseStream() const;
    int status() const;
    QString statusText() const;
    QString allResponseHeaders() const;
    QString responseHeader(const QString& name) const;
    QString responseCookies() const;
    QString responseCookie(const QString& name) const;
    QString location(bool makeAbsolute) const;

    void setTimeouts(int resolveMs = 10000, int connectMs = 15000, int sendMs = 120000, int receiveMs = 300000);
    // The limit of the whole exchange (see PlatformRequest): by default the sum of the four above.
    void setTotalTimeout(int totalMs = PlatformRequest::TotalFromPhases);
    // The largest reply kept (1 MiB by default); a larger one reads as no reply at all.
    void setMaxReplyBytes(qint64 bytes = PlatformRequest::DefaultMaxReplyBytes);
    void setProxy(const QString& server, const QString& user = {}, const QString& password = {});
    void setCredentials(const QString& user, const QString& password, int target);
    void setClientCertificate(const QString& certificate);
    void setAutoLogonPolicy(int policy);
    QVariant option(int number, const std::optional<QVariant>& value = std::nullopt);
    void setFollowRedirects(bool on = true);
    void setIgnoreCertErrors(bool on = true);

    void setRequestHeader(const QString& name, const QString& value);
    void setRequestHeaders(const QString& block);
    void blankRequestHeader(const QString& name);
    void setCookies(const QString& text);
    void setUserAgent(const QString& value = DefaultUserAgent);
    void setReferer(const std::optional<QString>& value = std::nullopt);
    void setOrigin(const std::optional<QString>& value = std::nullopt);
    void setAccept(const QString& value = QStringLiteral("*/*"));
    void setAcceptLanguage(const QString& value = QStringLiteral("zh-cn"));
    void setContentType(const QString& value = FormContentType);
    void setAjaxHeader();
    void setForwardedFor(const QString& address);

    // Mode 1 only (else empty / false).
    QString cookieString() const;
    QString cookieString(const QString& newText);
    QString cookie(const QString& name, bool withName = false) const;
    bool addCookies(const QString& pairs);
    bool deleteCookies(const QString& names);

    QCoro::Task<bool> getWithRetry(QString url, QString cookies = {}, QString headers = {}, QString proxy = {},
                                   int attempts = 5);
    QCoro::Task<bool> postWithRetry(QString url, QString body, QString cookies = {}, QString headers = {},
                                    QString proxy = {}, int attempts = 5);
    QCoro::Task<bool> postBytesWithRetry(QString url, QByteArray body, QString cookies = {}, QString headers = {},
                                         QString proxy = {}, int attempts = 5);

    // Read-only views of the state, for callers and tests.
    QString url() const { return m_url; }
    int cookieMode() const { return m_cookieMode; }
    int redirectCount() const { return m_redirectCount; }
    bool followRedirects() const { return m_followRedirects; }
    bool ignoreCertErrors() const { return m_ignoreCertErrors; }
    bool cookiesChanged() const { return m_cookiesChanged; }

  private:
    QCoro::Task<bool> sendBody(std::optional<QByteArray> body, bool keepOnDelete);
    QCoro::Task<bool> withRetry(QString method, QString url, std::optional<QByteArray> body, QString cookies,
                                QString headers, QString proxy, int attempts);
    void setPlatformRedirects(bool on);
    void applyCertOption();

    std::shared_ptr<PlatformRequest> m_platform;
    QString m_url;
    bool m_isPost = false;
    bool m_aborted = false;
    bool m_autoHeaders = true;
    bool m_userAgentSet = false;
    bool m_contentTypeSet = false;
    int m_cookieMode = 0;
    QString m_cookieString = QStringLiteral("; ");
    int m_cookieLength = 2;
    bool m_cookiesChanged = false;
    bool m_proxyCredentialsPending = false;
    QString m_proxyUser, m_proxyPassword, m_proxyServer;
    bool m_ignoreCertErrors = false;
    bool m_followRedirects = true;
    int m_redirectCount = 0;
    bool m_platformRedirects = true;
};

} // namespace lanque
