#include "PlatformRequest.h"

#include "TransferWatch.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QFile>
#include <QNetworkProxy>
#include <QPointer>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslError>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <coroutine>
#include <set>

namespace lanque {
namespace {

using Clock = std::chrono::steady_clock;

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

bool isHttps(const QUrl& url)
{
    return url.scheme() == QLatin1String("https");
}

int portOf(const QUrl& url)
{
    return url.port(isHttps(url) ? 443 : 80);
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

bool named(const QByteArray& name, const char* wanted)
{
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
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

// The Host header of an address: its name (in brackets for an IPv6 address) and its port when it
// is not the scheme's own.
QByteArray hostHeader(const QUrl& url)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1 && url.port() != (isHttps(url) ? 443 : 80))
        host += ':' + QByteArray::number(url.port());
    return host;
}

// The longest status line and header block a reply may have before it is taken for no reply.
constexpr qsizetype MaxHeadBytes = 64 * 1024;

} // namespace

struct PlatformRequest::Reply {
    QByteArray body;
    QByteArray headers; // lines of the final response, CR LF ended, no status line
    int status = 0;
    QString statusText;
    int errorCode = 0;
    QString error;
};

// One exchange, hop by hop when the engine follows redirects, each hop on a connection of its own
// that is closed when the hop ends. Everything it needs is copied from the request object at the
// start, so that a new open() or header cannot change it halfway.
//
// The request is written to the connection once and never again: a connection that closes before
// the reply came ends the exchange as a failed one, since the service may already have acted on
// the request (a take, a payment).
struct PlatformRequest::Transfer {
    enum class BodyKind { None, Length, Chunked, UntilClose };
    enum class ChunkStage { Size, Data, DataEnd, Trailer };

    PlatformRequest* owner;
    std::function<void()> done;
    QByteArray method;
    QUrl url;
    QUrl firstUrl;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    qint64 maxBytes = DefaultMaxReplyBytes;
    int redirectsLeft = 0;
    bool followRedirects = true;
    int sslIgnoreFlags = 0;
    BodySink sink;
    QString user, password, clientCertificate;
    bool viaProxy = false;
    QNetworkProxy proxy;
    // What a request carries that must never reach another host: the addresses asked for (with
    // the user's name and password in their query) and the server credentials.
    QList<QByteArray> carried;

    TransferWatch watch;
    std::unique_ptr<QObject> context = std::make_unique<QObject>(); // receives every signal
    QTimer* limitTimer = nullptr;
    QPointer<QTcpSocket> socket;

    // The hop in flight.
    bool resolved = false;
    bool connected = false;
    bool uploadDone = false;
    bool headersSeen = false;
    bool credentialsOffered = false;
    bool proxyCredentialsOffered = false;
    QByteArray inbox; // bytes read and not yet taken apart
    BodyKind bodyKind = BodyKind::None;
    qint64 bodyLeft = 0; // of the announced body, or of the chunk being read
    ChunkStage chunkStage = ChunkStage::Size;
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
        for (const char* carrying : {"Referer", "Origin", "Cookie", "Authorization"})
            if (named(name, carrying))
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
            userAgentGiven = userAgentGiven || named(name, "User-Agent");
        if (!userAgentGiven)
            headers.emplace_back("User-Agent", r.option(OptionUserAgent).toString().toUtf8());

        limitTimer = new QTimer(context.get());
        limitTimer->setSingleShot(true);
        QObject::connect(limitTimer, &QTimer::timeout, context.get(), [this] { keepWithinLimits(); });
        if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty())
            return finish(TransportFailed, QStringLiteral("the address is not an http or https address"));
        // The method goes on the request line as it is: only letters, digits and the few marks a
        // method may have, so that it can never start another line.
        static const QRegularExpression token(QStringLiteral("^[A-Z0-9!#$%&'*+.^_`|~-]+$"));
        if (!token.match(QString::fromLatin1(method)).hasMatch())
            return finish(TransportFailed, QStringLiteral("the method is not a valid one"));
        viaProxy = r.m_proxySetting == ProxyNamed && !r.m_proxyServer.trimmed().isEmpty() &&
                   !bypassed(url.host(), r.m_proxyBypass);
        if (viaProxy)
            proxy = namedProxy(r.m_proxyServer, r.m_proxyUser, r.m_proxyPassword);
        sendHop();
    }

    // A plain http address through an HTTP proxy: the request goes to the proxy itself, naming
    // the whole address. Everything else goes through a tunnel (or straight) to the server.
    bool toProxyItself() const { return viaProxy && proxy.type() == QNetworkProxy::HttpProxy && !isHttps(url); }

    QByteArray requestBytes() const
    {
        QByteArray target;
        if (toProxyItself()) {
            target = url.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
        } else {
            target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
            if (!target.startsWith('/'))
                target.prepend('/');
        }
        QByteArray out = method + ' ' + target + " HTTP/1.1\r\n";
        bool hostGiven = false;
        bool authorizationGiven = false;
        for (const auto& [name, value] : headers) {
            hostGiven = hostGiven || named(name, "Host");
            authorizationGiven = authorizationGiven || named(name, "Authorization");
        }
        if (!hostGiven)
            out += "Host: " + hostHeader(url) + "\r\n";
        for (const auto& [name, value] : headers) {
            // The engine says itself how long the body is and that the connection ends with the
            // exchange.
            if (named(name, "Content-Length") || named(name, "Connection") || named(name, "Transfer-Encoding") ||
                named(name, "Proxy-Connection"))
                continue;
            out += name + ": " + value + "\r\n";
        }
        // Server credentials go to the address asked for only.
        if (!authorizationGiven && (!user.isEmpty() || !password.isEmpty()) && sameOrigin(url, firstUrl))
            out += "Authorization: Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64() + "\r\n";
        if (toProxyItself() && !proxy.user().isEmpty())
            out += "Proxy-Authorization: Basic " +
                   (proxy.user() + QLatin1Char(':') + proxy.password()).toUtf8().toBase64() + "\r\n";
        if (!body.isEmpty() || method == "POST" || method == "PUT" || method == "PATCH")
            out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        return out;
    }

    void sendHop()
    {
        resolved = connected = headersSeen = false;
        uploadDone = false;
        inbox.clear();
        bodyKind = BodyKind::None;
        bodyLeft = 0;
        chunkStage = ChunkStage::Size;
        result = Reply();
        QObject* ctx = context.get();

        // TLS is set up only for an https address: a plain request never loads it.
        QTcpSocket* s = nullptr;
        QSslSocket* tls = nullptr;
        if (isHttps(url)) {
            tls = new QSslSocket(ctx);
            s = tls;
        } else {
            s = new QTcpSocket(ctx);
        }
        socket = s;
        s->setProxy(viaProxy && !toProxyItself() ? proxy : QNetworkProxy(QNetworkProxy::NoProxy));
        QObject::connect(s, &QAbstractSocket::hostFound, ctx, [this] {
            resolved = true;
            keepWithinLimits();
        });
        QObject::connect(s, &QAbstractSocket::stateChanged, ctx, [this](QAbstractSocket::SocketState state) {
            if (state == QAbstractSocket::ConnectingState || state == QAbstractSocket::ConnectedState)
                resolved = true;
            keepWithinLimits();
        });
        QObject::connect(s, &QAbstractSocket::connected, ctx, [this, tls] {
            resolved = connected = true;
            watch.noteTraffic(Clock::now());
            // A TLS connection takes the request once it is encrypted.
            if (!tls)
                writeRequest();
            else
                keepWithinLimits();
        });
        QObject::connect(s, &QIODevice::bytesWritten, ctx, [this] {
            watch.noteTraffic(Clock::now());
            if (socket && socket->bytesToWrite() == 0)
                uploadDone = true;
            keepWithinLimits();
        });
        QObject::connect(s, &QIODevice::readyRead, ctx, [this] { bytesCame(); });
        QObject::connect(s, &QAbstractSocket::disconnected, ctx, [this] { closed(); });
        QObject::connect(s, &QAbstractSocket::errorOccurred, ctx, [this](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::RemoteHostClosedError)
                return closed();
            finish(TransportFailed, socket ? socket->errorString() : QStringLiteral("the connection failed"));
        });
        QObject::connect(s, &QAbstractSocket::proxyAuthenticationRequired, ctx,
                         [this](const QNetworkProxy& asking, QAuthenticator* auth) {
                             // Offered once: a second question means the proxy refused them.
                             if (proxyCredentialsOffered || asking.user().isEmpty())
                                 return;
                             proxyCredentialsOffered = true;
                             auth->setUser(asking.user());
                             auth->setPassword(asking.password());
                         });
        if (tls) {
            if (!clientCertificate.isEmpty()) {
                const QList<QSslCertificate> certificates = QSslCertificate::fromPath(clientCertificate);
                QFile keyFile(clientCertificate);
                if (!certificates.isEmpty() && keyFile.open(QIODevice::ReadOnly)) {
                    tls->setLocalCertificate(certificates.first());
                    tls->setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
                }
            }
            QObject::connect(tls, &QSslSocket::sslErrors, ctx, [this, tls](const QList<QSslError>&) {
                if (sslIgnoreFlags != 0)
                    tls->ignoreSslErrors();
            });
            QObject::connect(tls, &QSslSocket::encrypted, ctx, [this] { writeRequest(); });
        }
        if (!keepWithinLimits())
            return;
        if (tls)
            tls->connectToHostEncrypted(url.host(), static_cast<quint16>(portOf(url)));
        else if (toProxyItself())
            s->connectToHost(proxy.hostName(), proxy.port());
        else
            s->connectToHost(url.host(), static_cast<quint16>(portOf(url)));
    }

    // The one and only write of the request of this hop.
    void writeRequest()
    {
        watch.noteTraffic(Clock::now());
        QByteArray bytes = requestBytes();
        bytes += body;
        if (socket->write(bytes) != bytes.size())
            return finish(TransportFailed, QStringLiteral("the request could not be sent"));
        keepWithinLimits();
    }

    void bytesCame()
    {
        if (!socket)
            return;
        const QByteArray piece = socket->readAll();
        if (piece.isEmpty())
            return void(keepWithinLimits());
        watch.noteReply(Clock::now());
        // A server that answers has the request.
        uploadDone = true;
        inbox += piece;
        if (takeApart())
            keepWithinLimits();
    }

    // The connection closed: what it still held is read, then the reply ends here.
    void closed()
    {
        if (!socket)
            return;
        const QByteArray rest = socket->readAll();
        if (!rest.isEmpty()) {
            watch.noteReply(Clock::now());
            inbox += rest;
            if (!takeApart())
                return;
        }
        if (!headersSeen)
            return finish(TransportFailed, QStringLiteral("the connection closed before a reply came"));
        if (bodyKind == BodyKind::UntilClose)
            return complete();
        finish(CutShort, QStringLiteral("the reply was cut short"));
    }

    // Takes apart what came: the status line and headers, then the body. False when the transfer
    // has ended (and this object is gone).
    bool takeApart()
    {
        while (!headersSeen) {
            qsizetype end = inbox.indexOf("\r\n\r\n");
            qsizetype separator = 4;
            const qsizetype bare = inbox.indexOf("\n\n");
            if (bare >= 0 && (end < 0 || bare < end)) {
                end = bare;
                separator = 2;
            }
            if (end < 0) {
                if (inbox.size() <= MaxHeadBytes)
                    return true;
                finish(TransportFailed, QStringLiteral("the reply's headers are too long"));
                return false;
            }
            const QByteArray head = inbox.left(end);
            inbox.remove(0, end + separator);
            if (!readHead(head))
                return false;
        }
        return takeBody();
    }

    // One status line and its headers. False when the transfer has ended or moved on to another hop.
    bool readHead(const QByteArray& head)
    {
        QList<QByteArray> lines = head.split('\n');
        for (QByteArray& line : lines)
            if (line.endsWith('\r'))
                line.chop(1);
        const QByteArray statusLine = lines.takeFirst();
        const QList<QByteArray> parts = statusLine.split(' ');
        bool numeric = false;
        const int status = parts.size() >= 2 ? parts[1].toInt(&numeric) : 0;
        if (!statusLine.startsWith("HTTP/1.") || !numeric || status < 100 || status > 999) {
            finish(TransportFailed, QStringLiteral("the server did not answer in HTTP"));
            return false;
        }
        // An interim answer ("100 Continue"): the real one follows.
        if (status < 200)
            return true;
        headersSeen = true;
        result.status = status;
        result.statusText =
            QString::fromLatin1(statusLine.mid(statusLine.indexOf(' ', statusLine.indexOf(' ') + 1) + 1));
        if (parts.size() < 3)
            result.statusText.clear();
        QByteArray location;
        QByteArray length;
        bool chunked = false;
        for (const QByteArray& line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            result.headers += name + ": " + value + "\r\n";
            if (named(name, "Location"))
                location = value;
            else if (named(name, "Content-Length"))
                length = value;
            else if (named(name, "Transfer-Encoding"))
                chunked = chunked || value.toLower().contains("chunked");
        }
        if (followRedirects && isRedirect(status) && !location.isEmpty()) {
            redirect(status, location);
            return false;
        }
        bool known = false;
        const qint64 announced = length.toLongLong(&known);
        known = known && announced >= 0 && !chunked;
        if (method == "HEAD" || status == 204 || status == 304) {
            bodyKind = BodyKind::None;
        } else if (chunked) {
            bodyKind = BodyKind::Chunked;
        } else if (known) {
            bodyKind = BodyKind::Length;
            bodyLeft = announced;
        } else {
            bodyKind = BodyKind::UntilClose;
        }
        // A reply that announces more than the cap fails before its body comes.
        if (bodyKind == BodyKind::Length && announced > maxBytes) {
            finish(TooLarge, QStringLiteral("the reply is too large"));
            return false;
        }
        if (sink.write && status >= 400) {
            finish(ErrorStatus, QStringLiteral("the server answered with status %1").arg(status));
            return false;
        }
        if (sink.sizeKnown && bodyKind == BodyKind::Length && announced > 0 && !sizeReported) {
            sizeReported = true;
            const std::weak_ptr<int> alive = life;
            sink.sizeKnown(announced);
            if (alive.expired())
                return false;
        }
        return true;
    }

    // False when the transfer has ended.
    bool takeBody()
    {
        switch (bodyKind) {
        case BodyKind::None:
            complete();
            return false;
        case BodyKind::UntilClose: {
            const QByteArray piece = std::exchange(inbox, {});
            return deliver(piece);
        }
        case BodyKind::Length: {
            if (!deliverExpected())
                return false;
            if (bodyLeft > 0)
                return true;
            complete();
            return false;
        }
        case BodyKind::Chunked:
            return takeChunks();
        }
        return true;
    }

    // Hands on the part of the inbox that the body (or its chunk) still expects; false when the
    // transfer ended there.
    bool deliverExpected()
    {
        const QByteArray piece = inbox.left(bodyLeft);
        inbox.remove(0, piece.size());
        bodyLeft -= piece.size();
        return deliver(piece);
    }

    bool takeChunks()
    {
        while (true) {
            if (chunkStage == ChunkStage::Data) {
                if (!deliverExpected())
                    return false;
                if (bodyLeft > 0)
                    return true;
                chunkStage = ChunkStage::DataEnd;
                continue;
            }
            const qsizetype end = inbox.indexOf('\n');
            if (end < 0) {
                if (inbox.size() <= MaxHeadBytes)
                    return true;
                finish(TransportFailed, QStringLiteral("the reply's chunks are malformed"));
                return false;
            }
            QByteArray line = inbox.left(end).trimmed();
            inbox.remove(0, end + 1);
            if (chunkStage == ChunkStage::DataEnd) {
                if (!line.isEmpty()) {
                    finish(TransportFailed, QStringLiteral("the reply's chunks are malformed"));
                    return false;
                }
                chunkStage = ChunkStage::Size;
            } else if (chunkStage == ChunkStage::Size) {
                const qsizetype extension = line.indexOf(';');
                if (extension >= 0)
                    line.truncate(extension);
                bool valid = false;
                const qint64 size = line.trimmed().toLongLong(&valid, 16);
                if (!valid || size < 0) {
                    finish(TransportFailed, QStringLiteral("the reply's chunks are malformed"));
                    return false;
                }
                if (size == 0) {
                    chunkStage = ChunkStage::Trailer;
                } else {
                    if (kept + size > maxBytes) {
                        finish(TooLarge, QStringLiteral("the reply is too large"));
                        return false;
                    }
                    bodyLeft = size;
                    chunkStage = ChunkStage::Data;
                }
            } else if (line.isEmpty()) { // the end of the trailer
                complete();
                return false;
            }
        }
    }

    // Keeps a piece of the body or hands it to the sink. False when the transfer has ended.
    bool deliver(const QByteArray& piece)
    {
        if (piece.isEmpty())
            return true;
        if (kept + piece.size() > maxBytes) {
            finish(TooLarge, QStringLiteral("the reply is too large"));
            return false;
        }
        kept += piece.size();
        if (!sink.write) {
            result.body += piece;
            return true;
        }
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
        return true;
    }

    void complete() { finish(NoError, {}); }

    void redirect(int status, const QByteArray& location)
    {
        if (redirectsLeft <= 0)
            return finish(TooManyRedirects, QStringLiteral("too many redirects"));
        --redirectsLeft;
        const QUrl target = url.resolved(QUrl::fromEncoded(wireUrl(QString::fromUtf8(location))));
        if (!target.isValid() || !isWebScheme(target) || target.host().isEmpty())
            return finish(RedirectRefused, QStringLiteral("a redirect leads outside http and https"));
        // As browsers do: 303 turns everything but HEAD into GET, 301 and 302 turn POST into GET.
        if ((status == 303 && method != "HEAD") || ((status == 301 || status == 302) && method == "POST")) {
            method = "GET";
            body.clear();
            std::erase_if(headers, [](const auto& header) {
                return named(header.first, "Content-Type") || named(header.first, "Content-Length");
            });
        }
        // Nothing that carries the address asked for (its query holds the user's name and
        // password) goes on to another host.
        if (!sameOrigin(url, target))
            std::erase_if(headers, [this](const auto& header) { return carriesRequest(header.first, header.second); });
        remember(target);
        dropSocket();
        url = target;
        sendHop();
    }

    // Closes the connection of the hop. The socket may be inside one of its own signals: it is let
    // go, not deleted here.
    void dropSocket()
    {
        if (QTcpSocket* s = socket) {
            socket = nullptr;
            QObject::disconnect(s, nullptr, context.get(), nullptr);
            s->setParent(nullptr);
            s->abort();
            s->deleteLater();
        }
    }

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

    // Ends the exchange: the connection closes, the owner keeps the outcome, this transfer goes,
    // then `done` runs. Nothing of this object is touched once the owner has it.
    void finish(int code, const QString& error)
    {
        dropSocket();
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

namespace {
// The requests with a transfer in flight. When the application goes, each is ended: a request
// that runs on past its window (a late take) would otherwise keep the coroutine waiting for it,
// and all it holds, for ever.
std::set<PlatformRequest*>& inFlight()
{
    static std::set<PlatformRequest*> requests;
    return requests;
}

void abortAllInFlight()
{
    const std::set<PlatformRequest*> requests = inFlight();
    for (PlatformRequest* request : requests)
        if (inFlight().count(request))
            request->abort();
}

void noteInFlight(PlatformRequest* request)
{
    static const bool routineAdded = [] {
        qAddPostRoutine(abortAllInFlight);
        return true;
    }();
    Q_UNUSED(routineAdded);
    inFlight().insert(request);
}
} // namespace

PlatformRequest::PlatformRequest()
{
    m_options[OptionUserAgent] = QStringLiteral("Mozilla/4.0 (compatible; Win32; WinHttp.WinHttpRequest.5)");
    m_options[OptionSslErrorIgnoreFlags] = 0;
    m_options[OptionEnableRedirects] = true;
}

PlatformRequest::~PlatformRequest()
{
    abort();
    inFlight().erase(this);
}

void PlatformRequest::finished(std::unique_ptr<Reply> reply)
{
    m_reply = std::move(reply);
    inFlight().erase(this);
    // The transfer may be inside one of its own signals: its objects are let go, not used again.
    std::unique_ptr<Transfer> ended = std::move(m_transfer);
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
    m_transfer = std::make_unique<Transfer>(this, std::move(done), std::move(body));
    noteInFlight(this);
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
