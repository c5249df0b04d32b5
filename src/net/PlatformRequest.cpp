#include "PlatformRequest.h"

#include "TransferWatch.h"

#include <QAbstractEventDispatcher>
#include <QAuthenticator>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslKey>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <coroutine>

namespace lanque {
namespace {

using Clock = std::chrono::steady_clock;

// The manager of the calling thread, made on first use. The application's thread keeps its own for
// the whole run (a child of the application, so it goes before the application does); another
// thread's goes when that thread ends. It never takes a proxy from the environment, keeps no
// cookies and no cache of its own: every request says what it sends.
QNetworkAccessManager* threadManager()
{
    thread_local QPointer<QNetworkAccessManager> manager;
    thread_local std::unique_ptr<QNetworkAccessManager> owned;
    if (manager)
        return manager;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread() == QThread::currentThread()) {
        manager = new QNetworkAccessManager(app);
    } else {
        owned = std::make_unique<QNetworkAccessManager>();
        manager = owned.get();
    }
    manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    manager->setAutoDeleteReplies(false);
    return manager;
}

// Characters outside printable ASCII (and the blank) percent-encoded as UTF-8, the rest untouched,
// so that a URL handed over with raw Chinese text still goes out as a valid request line.
QByteArray wireUrl(const QString& url)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char ch : url.toUtf8()) {
        const auto c = static_cast<unsigned char>(ch);
        if (c > 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

QByteArray withoutLineBreaks(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('\r', "");
    bytes.replace('\n', "");
    return bytes;
}

bool isWebScheme(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

int portOf(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

// Another host for what a request carries: another scheme, name or port.
bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// "host:port", "http://host:port" or "socks5://host:port"; port 1080 when none is named.
QNetworkProxy namedProxy(const QString& server, const QString& user, const QString& password)
{
    QString text = server.trimmed();
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("http://"));
    const QUrl url(text);
    const bool socks = url.scheme().startsWith(QLatin1String("socks"));
    return QNetworkProxy(socks ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy, url.host(), url.port(1080),
                         user, password);
}

// The bypass list: entries separated by ";", "," or blanks; "*.x" matches below x, "<local>" any
// name without a dot.
bool bypassed(const QString& host, const QString& list)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    for (const QString& entry : list.split(separators, Qt::SkipEmptyParts)) {
        if (entry == QLatin1String("<local>")       ? !host.contains(QLatin1Char('.'))
            : entry.startsWith(QLatin1String("*.")) ? host.endsWith(entry.mid(1), Qt::CaseInsensitive)
                                                    : host.compare(entry, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

struct PlatformRequest::Reply {
    QByteArray body;
    QByteArray headers; // lines of the final response, CR LF ended, no status line
    int status = 0;
    QString statusText;
    int errorCode = 0;
    QString error;
};

// One exchange, hop by hop when the engine follows redirects. Everything it needs is copied from
// the request object at the start, so that a new open() or header cannot change it halfway.
struct PlatformRequest::Transfer {
    PlatformRequest* owner;
    std::function<void()> done;
    QByteArray method;
    QUrl url;
    QUrl firstUrl;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    qint64 maxBytes;
    int redirectsLeft;
    bool followRedirects;
    int sslIgnoreFlags;
    BodySink sink;
    QString user, password, clientCertificate;
    // What a request carries that must never reach another host: the addresses asked for (with
    // the user's name and password in their query) and the server credentials.
    QList<QByteArray> carried;

    TransferWatch watch;
    std::unique_ptr<QObject> context = std::make_unique<QObject>(); // receives every signal
    QTimer* limitTimer = nullptr;
    std::unique_ptr<QNetworkAccessManager> proxyManager; // a named proxy's own manager
    QNetworkAccessManager* manager = nullptr;
    QPointer<QNetworkReply> reply;

    // The hop in flight.
    bool resolved = false;
    bool connected = false;
    bool uploadDone = false;
    bool headersSeen = false;
    bool skipBody = false; // a redirect that is followed: its body is not the reply
    bool credentialsOffered = false;
    bool proxyCredentialsOffered = false;
    qint64 hopBytes = 0;
    qint64 kept = 0;
    bool sizeReported = false;
    Reply result;
    // Goes with the transfer: a callback of the caller's (the sink) may end it.
    std::shared_ptr<int> life = std::make_shared<int>(0);

    Transfer(PlatformRequest* request, std::function<void()> ended, QByteArray requestBody)
        : owner(request), done(std::move(ended)), body(std::move(requestBody)), watch(limitsOf(*request), Clock::now())
    {
    }

    static TransferLimits limitsOf(const PlatformRequest& r)
    {
        TransferLimits limits{r.m_resolveMs, r.m_connectMs, r.m_sendMs, r.m_receiveMs, r.m_totalMs};
        if (r.m_totalMs == TotalFromPhases)
            limits.totalMs = limits.phaseSum();
        return limits;
    }

    void remember(const QUrl& address)
    {
        for (const QByteArray& text : {address.toEncoded(), address.query(QUrl::FullyEncoded).toUtf8(),
                                       address.query(QUrl::FullyDecoded).toUtf8(), address.userInfo().toUtf8()})
            if (text.size() > 1 && !carried.contains(text))
                carried << text;
    }

    bool carriesRequest(const QByteArray& name, const QByteArray& value) const
    {
        for (const char* named : {"Referer", "Origin", "Cookie", "Authorization"})
            if (name.compare(named, Qt::CaseInsensitive) == 0)
                return true;
        for (const QByteArray& text : carried)
            if (value.contains(text))
                return true;
        return false;
    }

    void begin()
    {
        const PlatformRequest& r = *owner;
        method = r.m_method.toLatin1();
        url = QUrl::fromEncoded(wireUrl(r.m_url));
        firstUrl = url;
        headers = r.m_headers;
        maxBytes = r.m_maxReplyBytes;
        followRedirects = r.option(OptionEnableRedirects).toBool();
        redirectsLeft = r.m_maxRedirects;
        sslIgnoreFlags = r.option(OptionSslErrorIgnoreFlags).toInt();
        sink = r.m_sink;
        user = r.m_user;
        password = r.m_password;
        clientCertificate = r.m_clientCertificate;
        remember(url);
        for (const QString& secret : {user, password})
            if (secret.size() > 1)
                carried << secret.toUtf8();
        bool userAgentGiven = false;
        for (const auto& [name, value] : headers)
            userAgentGiven = userAgentGiven || name.compare("User-Agent", Qt::CaseInsensitive) == 0;
        if (!userAgentGiven)
            headers.emplace_back("User-Agent", r.option(OptionUserAgent).toString().toUtf8());
        // A streamed body is counted against the size the server announces: it must come as it is.
        if (sink.write) {
            bool encodingGiven = false;
            for (const auto& [name, value] : headers)
                encodingGiven = encodingGiven || name.compare("Accept-Encoding", Qt::CaseInsensitive) == 0;
            if (!encodingGiven)
                headers.emplace_back("Accept-Encoding", "identity");
        }

        if (!url.isValid() || !isWebScheme(url)) {
            finish(TransportFailed, QStringLiteral("the address is not an http or https address"));
            return;
        }
        if (r.m_proxySetting == ProxyNamed && !r.m_proxyServer.trimmed().isEmpty() &&
            !bypassed(url.host(), r.m_proxyBypass)) {
            proxyManager = std::make_unique<QNetworkAccessManager>();
            proxyManager->setProxy(namedProxy(r.m_proxyServer, r.m_proxyUser, r.m_proxyPassword));
            proxyManager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
            proxyManager->setAutoDeleteReplies(false);
            QObject::connect(proxyManager.get(), &QNetworkAccessManager::proxyAuthenticationRequired, context.get(),
                             [this](const QNetworkProxy& proxy, QAuthenticator* auth) {
                                 // Offered once: a second question means the proxy refused them.
                                 if (proxyCredentialsOffered || proxy.user().isEmpty())
                                     return;
                                 proxyCredentialsOffered = true;
                                 auth->setUser(proxy.user());
                                 auth->setPassword(proxy.password());
                             });
            manager = proxyManager.get();
        } else {
            manager = threadManager();
        }
        QObject::connect(manager, &QNetworkAccessManager::authenticationRequired, context.get(),
                         [this](QNetworkReply* asking, QAuthenticator* auth) {
                             // The credentials go to the address asked for only, and only once.
                             if (asking != reply || credentialsOffered || (user.isEmpty() && password.isEmpty()) ||
                                 !sameOrigin(asking->url(), firstUrl))
                                 return;
                             credentialsOffered = true;
                             auth->setUser(user);
                             auth->setPassword(password);
                         });
        limitTimer = new QTimer(context.get());
        limitTimer->setSingleShot(true);
        QObject::connect(limitTimer, &QTimer::timeout, context.get(), [this] { checkLimits(); });
        sendHop();
    }

    QNetworkRequest hopRequest() const
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        // Each exchange has its connection to itself, closed once it has ended: nothing of one
        // exchange waits on for the next.
        request.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, 0);
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value.isNull() ? QByteArray("") : value);
        // TLS is set up only for an https address: a plain request never loads it.
        if (url.scheme() == QLatin1String("https") && !clientCertificate.isEmpty()) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            const QList<QSslCertificate> certificates = QSslCertificate::fromPath(clientCertificate);
            QFile keyFile(clientCertificate);
            if (!certificates.isEmpty() && keyFile.open(QIODevice::ReadOnly)) {
                tls.setLocalCertificate(certificates.first());
                tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
            }
            request.setSslConfiguration(tls);
        }
        return request;
    }

    void sendHop()
    {
        resolved = connected = headersSeen = skipBody = false;
        hopBytes = 0;
        result = Reply();
        const QNetworkRequest request = hopRequest();
        // HEAD never reads a body; a body goes with any method that has one. Everything but HEAD
        // goes as a verb of its own: Qt sends a GET again by itself when the connection closes
        // before a reply, and the service may have acted on the first (a take, a payment).
        if (method == "HEAD")
            reply = manager->head(request);
        else if (method == "POST" || !body.isEmpty())
            reply = manager->sendCustomRequest(request, method, body);
        else
            reply = manager->sendCustomRequest(request, method);
        uploadDone = body.isEmpty();
        QNetworkReply* r = reply;
        QObject* ctx = context.get();
        // A large reply is read as it comes, never buffered past the cap.
        r->setReadBufferSize(std::min<qint64>(maxBytes + 1, 1024 * 1024));
        QObject::connect(r, &QNetworkReply::socketStartedConnecting, ctx, [this] {
            resolved = true;
            checkLimits();
        });
        QObject::connect(r, &QNetworkReply::uploadProgress, ctx, [this](qint64 sent, qint64) {
            if (sent > 0) {
                resolved = connected = true;
                watch.noteTraffic(Clock::now());
            }
            checkLimits();
        });
        QObject::connect(r, &QNetworkReply::requestSent, ctx, [this] {
            resolved = connected = uploadDone = true;
            watch.noteTraffic(Clock::now());
            checkLimits();
        });
        QObject::connect(r, &QNetworkReply::metaDataChanged, ctx, [this] { headersCame(); });
        QObject::connect(r, &QNetworkReply::readyRead, ctx, [this] { bytesCame(); });
        QObject::connect(r, &QNetworkReply::downloadProgress, ctx, [this] {
            watch.noteReply(Clock::now());
            checkLimits();
        });
        QObject::connect(r, &QNetworkReply::finished, ctx, [this] { hopEnded(); });
        if (url.scheme() == QLatin1String("https"))
            QObject::connect(r, &QNetworkReply::sslErrors, ctx, [this](const QList<QSslError>&) {
                if (sslIgnoreFlags != 0)
                    reply->ignoreSslErrors();
            });
        checkLimits();
    }

    int hopStatus() const { return reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0; }

    bool followsThisHop(int status) const
    {
        return followRedirects && isRedirect(status) && reply->hasRawHeader("Location");
    }

    void headersCame()
    {
        watch.noteReply(Clock::now());
        const int status = hopStatus();
        if (status <= 0 || headersSeen)
            return checkLimits();
        headersSeen = true;
        skipBody = followsThisHop(status);
        if (!skipBody) {
            bool known = false;
            const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            // A reply that announces more than the cap fails before its body comes.
            if (known && announced > maxBytes)
                return finish(TooLarge, QStringLiteral("the reply is too large"));
            if (sink.write && status >= 400)
                return finish(ErrorStatus, QStringLiteral("the server answered with status %1").arg(status));
            if (sink.sizeKnown && known && announced > 0 && !sizeReported) {
                sizeReported = true;
                const std::weak_ptr<int> alive = life;
                sink.sizeKnown(announced);
                if (alive.expired())
                    return;
            }
        }
        checkLimits();
    }

    // False when the transfer has ended (and this object is gone).
    bool bytesCame()
    {
        watch.noteReply(Clock::now());
        const QByteArray piece = reply->readAll();
        hopBytes += piece.size();
        if (skipBody || piece.isEmpty())
            return keepWithinLimits();
        if (kept + piece.size() > maxBytes) {
            finish(TooLarge, QStringLiteral("the reply is too large"));
            return false;
        }
        kept += piece.size();
        if (sink.write) {
            // Handed over in pieces of a bounded size, however much came at once.
            constexpr qsizetype SinkPiece = 64 * 1024;
            const std::weak_ptr<int> alive = life;
            for (qsizetype at = 0; at < piece.size(); at += SinkPiece) {
                const bool taken = sink.write(piece.constData() + at, std::min(SinkPiece, piece.size() - at));
                if (alive.expired())
                    return false;
                if (!taken) {
                    finish(SinkRefused, QStringLiteral("the body could not be taken"));
                    return false;
                }
            }
        } else {
            result.body += piece;
        }
        return keepWithinLimits();
    }

    void hopEnded()
    {
        if (reply->bytesAvailable() > 0 && !bytesCame())
            return;
        const int status = hopStatus();
        const QNetworkReply::NetworkError error = reply->error();
        const bool transportError =
            error != QNetworkReply::NoError && (status <= 0 || error < QNetworkReply::ProxyConnectionRefusedError);
        if (transportError)
            return finish(TransportFailed, reply->errorString());
        const QByteArray announced = reply->rawHeader("Content-Length");
        const bool bodyExpected = method != "HEAD" && status != 204 && status != 304 && status >= 200;
        if (bodyExpected && !announced.isEmpty() && !reply->hasRawHeader("Content-Encoding") &&
            hopBytes < announced.toLongLong())
            return finish(CutShort, QStringLiteral("the reply was cut short"));
        if (skipBody)
            return redirect(status);
        if (sink.write && status >= 400)
            return finish(ErrorStatus, QStringLiteral("the server answered with status %1").arg(status));
        result.status = status;
        result.statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        for (const auto& [name, value] : reply->rawHeaderPairs()) {
            // Qt joins repeated Set-Cookie headers with line feeds: each goes on a line of its own.
            for (const QByteArray& line : value.split('\n'))
                result.headers += name + ": " + line + "\r\n";
        }
        finish(NoError, {});
    }

    void redirect(int status)
    {
        if (redirectsLeft <= 0)
            return finish(TooManyRedirects, QStringLiteral("too many redirects"));
        --redirectsLeft;
        const QUrl target = url.resolved(QUrl::fromEncoded(wireUrl(QString::fromUtf8(reply->rawHeader("Location")))));
        if (!target.isValid() || !isWebScheme(target))
            return finish(RedirectRefused, QStringLiteral("a redirect leads outside http and https"));
        // As browsers do: 303 turns everything but HEAD into GET, 301 and 302 turn POST into GET.
        if ((status == 303 && method != "HEAD") || ((status == 301 || status == 302) && method == "POST")) {
            method = "GET";
            body.clear();
            std::erase_if(headers, [](const auto& header) {
                return header.first.compare("Content-Type", Qt::CaseInsensitive) == 0 ||
                       header.first.compare("Content-Length", Qt::CaseInsensitive) == 0;
            });
        }
        // Nothing that carries the address asked for (its query holds the user's name and
        // password) goes on to another host.
        if (!sameOrigin(url, target))
            std::erase_if(headers, [this](const auto& header) { return carriesRequest(header.first, header.second); });
        remember(target);
        QNetworkReply* old = reply;
        QObject::disconnect(old, nullptr, context.get(), nullptr);
        old->deleteLater();
        url = target;
        sendHop();
    }

    void checkLimits() { keepWithinLimits(); }

    // Ends the transfer when one of its limits has passed, else sets the timer for the next one
    // that can pass. False when it ended.
    bool keepWithinLimits()
    {
        const auto now = Clock::now();
        const TransferWatch::Verdict verdict =
            watch.check(resolved || connected ? 1 : 0, connected ? 1 : 0, uploadDone, now);
        if (verdict != TransferWatch::Verdict::Running) {
            finish(TimedOut, TransferWatch::describe(verdict));
            return false;
        }
        const Clock::time_point next = watch.nextCheck(uploadDone);
        if (next == Clock::time_point::max()) {
            limitTimer->stop();
            return true;
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
        limitTimer->start(static_cast<int>(std::clamp<qint64>(wait, 1, 24 * 3600 * 1000)));
        return true;
    }

    // Ends the exchange: the owner keeps the outcome, this transfer goes, then `done` runs. Nothing
    // of this object is touched once the owner has it.
    void finish(int code, const QString& error)
    {
        if (QNetworkReply* r = reply) {
            reply = nullptr;
            QObject::disconnect(r, nullptr, context.get(), nullptr);
            if (r->isRunning())
                r->abort();
            r->deleteLater();
        }
        if (manager)
            QObject::disconnect(manager, nullptr, context.get(), nullptr);
        if (limitTimer)
            limitTimer->stop();
        auto outcome = std::make_unique<Reply>(std::move(result));
        if (code != NoError)
            *outcome = Reply(); // a failed transfer reads as no reply at all
        outcome->errorCode = code;
        outcome->error = error;
        std::function<void()> callback = std::move(done);
        owner->finished(std::move(outcome)); // destroys this transfer
        if (callback)
            callback();
    }
};

PlatformRequest::PlatformRequest()
{
    m_options[OptionUserAgent] = QStringLiteral("Mozilla/4.0 (compatible; Win32; WinHttp.WinHttpRequest.5)");
    m_options[OptionSslErrorIgnoreFlags] = 0;
    m_options[OptionEnableRedirects] = true;
}

PlatformRequest::~PlatformRequest()
{
    abort();
}

void PlatformRequest::finished(std::unique_ptr<Reply> reply)
{
    m_reply = std::move(reply);
    // The transfer may be inside one of its own signals: its objects are let go, not used again.
    std::unique_ptr<Transfer> ended = std::move(m_transfer);
    if (ended && ended->proxyManager)
        ended->proxyManager.release()->deleteLater();
}

void PlatformRequest::open(const QString& method, const QString& url)
{
    abort();
    m_method = method.isEmpty() ? QStringLiteral("GET") : method.toUpper();
    m_url = url;
    m_opened = true;
    m_headers.clear();
    m_reply.reset();
}

void PlatformRequest::setRequestHeader(const QString& name, const QString& value)
{
    const QByteArray n = withoutLineBreaks(name).trimmed();
    if (n.isEmpty() || n.contains(':'))
        return;
    const QByteArray v = withoutLineBreaks(value);
    for (auto& [key, existing] : m_headers) {
        if (key.compare(n, Qt::CaseInsensitive) == 0) {
            existing = v;
            return;
        }
    }
    m_headers.emplace_back(n, v);
}

void PlatformRequest::setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs)
{
    m_resolveMs = std::max(0, resolveMs);
    m_connectMs = std::max(0, connectMs);
    m_sendMs = std::max(0, sendMs);
    m_receiveMs = std::max(0, receiveMs);
}

void PlatformRequest::setTotalTimeout(int totalMs)
{
    m_totalMs = std::max(TotalFromPhases, totalMs);
}

void PlatformRequest::setMaxReplyBytes(qint64 bytes)
{
    m_maxReplyBytes = bytes < 0 ? DefaultMaxReplyBytes : bytes;
}

void PlatformRequest::timeouts(int& resolveMs, int& connectMs, int& sendMs, int& receiveMs) const
{
    resolveMs = m_resolveMs;
    connectMs = m_connectMs;
    sendMs = m_sendMs;
    receiveMs = m_receiveMs;
}

void PlatformRequest::setProxy(int setting, const QString& server, const QString& bypass)
{
    m_proxySetting = setting;
    m_proxyServer = setting == ProxyNamed ? server : QString();
    m_proxyBypass = setting == ProxyNamed ? bypass : QString();
}

void PlatformRequest::setCredentials(const QString& user, const QString& password, int target)
{
    if (target == CredentialsForProxy) {
        m_proxyUser = user;
        m_proxyPassword = password;
    } else {
        m_user = user;
        m_password = password;
    }
}

void PlatformRequest::setClientCertificate(const QString& certificateFile)
{
    m_clientCertificate = certificateFile;
}

void PlatformRequest::setAutoLogonPolicy(int policy)
{
    m_autoLogonPolicy = policy;
}

QVariant PlatformRequest::option(int number) const
{
    if (number == OptionUrl)
        return m_url;
    const auto it = m_options.find(number);
    return it == m_options.end() ? QVariant() : it->second;
}

void PlatformRequest::setOption(int number, const QVariant& value)
{
    if (number == OptionUrl)
        return; // read-only
    m_options[number] = value;
}

bool PlatformRequest::start(QByteArray body, std::function<void()> done)
{
    if (!m_opened)
        return false;
    abort();
    m_reply.reset();
    // The transfer's timers need the thread's event dispatcher: a thread that has never had an
    // event loop (a plain std::thread) gets it here.
    if (!QAbstractEventDispatcher::instance())
        QEventLoop makesTheDispatcher;
    m_transfer = std::make_unique<Transfer>(this, std::move(done), std::move(body));
    m_transfer->begin();
    return true;
}

// The end of one transfer, awaited once.
struct PlatformRequest::Ending {
    bool ended = false;
    std::coroutine_handle<> waiter;
};

namespace {
// Holds no share of the ending: the awaiting frame keeps it (g++ 12 destroys an awaiter made in a
// co_await expression twice, so it must be trivial).
struct AwaitEnding {
    PlatformRequest::Ending* ending;
    bool await_ready() const noexcept { return ending->ended; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { ending->waiter = waiter; }
    void await_resume() const noexcept {}
};
} // namespace

std::shared_ptr<PlatformRequest::Ending> PlatformRequest::startAwaited(QByteArray& body)
{
    auto ending = std::make_shared<Ending>();
    const bool started = start(std::move(body), [ending] {
        ending->ended = true;
        if (std::coroutine_handle<> waiter = std::exchange(ending->waiter, {}))
            waiter.resume();
    });
    return started ? ending : nullptr;
}

QCoro::Task<bool> PlatformRequest::send(QByteArray body)
{
    const std::shared_ptr<Ending> ending = startAwaited(body);
    if (!ending)
        co_return false;
    co_await AwaitEnding{ending.get()};
    co_return true; // `this` may be gone by now: nothing of it is read
}

void PlatformRequest::abort()
{
    if (m_transfer)
        m_transfer->finish(Aborted, QStringLiteral("the request was aborted"));
}

QByteArray PlatformRequest::responseBody() const
{
    return m_reply ? m_reply->body : QByteArray();
}

int PlatformRequest::status() const
{
    return m_reply ? m_reply->status : 0;
}

QString PlatformRequest::statusText() const
{
    return m_reply ? m_reply->statusText : QString();
}

QString PlatformRequest::allResponseHeaders() const
{
    return m_reply ? QString::fromLatin1(m_reply->headers) : QString();
}

QString PlatformRequest::responseHeader(const QString& name) const
{
    const QString all = allResponseHeaders();
    const QStringList lines = all.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QString PlatformRequest::lastError() const
{
    return m_reply ? m_reply->error : QString();
}

int PlatformRequest::lastErrorCode() const
{
    return m_reply ? m_reply->errorCode : 0;
}

} // namespace lanque
