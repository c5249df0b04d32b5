#include "PlatformRequest.h"

#include "TransferWatch.h"

#include <QUrl>

#include <chrono>
#include <condition_variable>
#include <curl/curl.h>

namespace lanque {
namespace {

using Clock = std::chrono::steady_clock;

// How often the transfer loop looks at its phase limits and at abort requests.
constexpr int PollIntervalMs = 20;

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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

} // namespace

struct PlatformRequest::Reply {
    QByteArray body;
    QByteArray headers; // lines of the final response, CR LF ended, no status line
    int status = 0;
    QString statusText;
    int errorCode = 0;
    QString error;
};

namespace {

struct TransferContext {
    PlatformRequest::Reply* reply = nullptr;
    std::atomic<bool>* abort = nullptr;
    const std::atomic<bool>* stop = nullptr;
    TransferWatch* watch = nullptr;
    qint64 maxBytes = 0;
    const PlatformRequest::BodySink* sink = nullptr; // null: the body is kept in the reply
    qint64 sunk = 0;
    bool sizeReported = false;
    curl_off_t lastDown = -1;
    curl_off_t lastUp = -1;
    bool uploadDone = true;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* ctx = static_cast<TransferContext*>(user);
    const size_t n = size * count;
    const qint64 held = ctx->sink ? ctx->sunk : ctx->reply->body.size();
    if (held + static_cast<qint64>(n) > ctx->maxBytes) {
        ctx->tooLarge = true;
        return 0; // makes libcurl fail the transfer with a write error
    }
    ctx->watch->noteReply(Clock::now());
    if (ctx->sink) {
        if (!ctx->sink->write(data, static_cast<qsizetype>(n)))
            return 0;
        ctx->sunk += static_cast<qint64>(n);
        return n;
    }
    ctx->reply->body.append(data, static_cast<qsizetype>(n));
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* ctx = static_cast<TransferContext*>(user);
    const size_t n = size * count;
    ctx->watch->noteReply(Clock::now());
    // Headers are held in memory as the body is: an endless header block fails like a huge body.
    if (ctx->reply->headers.size() + static_cast<qint64>(n) > ctx->maxBytes) {
        ctx->tooLarge = true;
        return 0;
    }
    QByteArray line(data, static_cast<qsizetype>(n));
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line.startsWith("HTTP/")) {
        // A new response (after a redirect or a 100 Continue): start its headers afresh.
        ctx->reply->headers.clear();
        ctx->reply->body.clear();
        const QList<QByteArray> parts = line.split(' ');
        ctx->reply->status = parts.size() > 1 ? parts.at(1).toInt() : 0;
        const qsizetype textAt = line.indexOf(' ', line.indexOf(' ') + 1);
        ctx->reply->statusText = textAt > 0 ? QString::fromLatin1(line.mid(textAt + 1)) : QString();
    } else if (!line.isEmpty()) {
        ctx->reply->headers += line + "\r\n";
    }
    return n;
}

int onProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
{
    auto* ctx = static_cast<TransferContext*>(user);
    if (dlnow != ctx->lastDown || ulnow != ctx->lastUp) {
        ctx->lastDown = dlnow;
        ctx->lastUp = ulnow;
        ctx->watch->noteTraffic(Clock::now());
    }
    ctx->uploadDone = ultotal <= 0 || ulnow >= ultotal;
    if (ctx->sink && ctx->sink->sizeKnown && dltotal > 0 && !ctx->sizeReported) {
        ctx->sizeReported = true;
        ctx->sink->sizeKnown(static_cast<qint64>(dltotal));
    }
    return (ctx->abort->load() || (ctx->stop && ctx->stop->load())) ? 1 : 0;
}

long sslVerifyPeer(int flags)
{
    return (flags & (0x0100 | 0x0200 | 0x2000)) ? 0L : 1L;
}

long sslVerifyHost(int flags)
{
    return (flags & 0x1000) ? 0L : 2L;
}

} // namespace

PlatformRequest::PlatformRequest()
{
    globalInit();
    m_options[OptionUserAgent] = QStringLiteral("Mozilla/4.0 (compatible; Win32; WinHttp.WinHttpRequest.5)");
    m_options[OptionSslErrorIgnoreFlags] = 0;
    m_options[OptionEnableRedirects] = true;
}

PlatformRequest::~PlatformRequest()
{
    abort();
    joinWorker();
}

void PlatformRequest::joinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

void PlatformRequest::open(const QString& method, const QString& url, bool async)
{
    abort();
    joinWorker();
    m_abort = false;
    m_method = method.isEmpty() ? QStringLiteral("GET") : method.toUpper();
    m_url = url;
    m_async = async;
    m_opened = true;
    m_headers.clear();
    std::lock_guard lock(m_mutex);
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

bool PlatformRequest::send(const QByteArray& body)
{
    if (!m_opened)
        return false;
    joinWorker();
    m_body = body;
    m_abort = false;
    m_done = false;
    if (m_async) {
        m_worker = std::thread([this] { runTransfer(); });
        return true;
    }
    runTransfer();
    return true;
}

bool PlatformRequest::waitForResponse(int seconds)
{
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (!m_done.load()) {
        if (seconds >= 0 && Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    joinWorker();
    return true;
}

void PlatformRequest::abort()
{
    m_abort = true;
}

void PlatformRequest::runTransfer()
{
    auto reply = std::make_unique<Reply>();
    TransferLimits limits{m_resolveMs, m_connectMs, m_sendMs, m_receiveMs, m_totalMs};
    if (m_totalMs == TotalFromPhases)
        limits.totalMs = limits.phaseSum();
    TransferWatch watch(limits, Clock::now());
    TransferContext ctx;
    ctx.reply = reply.get();
    ctx.abort = &m_abort;
    ctx.stop = m_stopFlag;
    ctx.watch = &watch;
    ctx.maxBytes = m_maxReplyBytes;
    if (m_sink.write)
        ctx.sink = &m_sink;

    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    auto finish = [&](int code, const QString& error) {
        if (code != 0) {
            // A failed transfer reads as no reply at all.
            reply->body.clear();
            reply->headers.clear();
            reply->status = 0;
            reply->statusText.clear();
        }
        reply->errorCode = code;
        reply->error = error;
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        curl_slist_free_all(headerList);
        {
            std::lock_guard lock(m_mutex);
            m_reply = std::move(reply);
        }
        m_done = true;
    };

    if (!easy || !multi) {
        finish(CURLE_FAILED_INIT, QStringLiteral("the HTTP engine could not start"));
        return;
    }

    const QByteArray url = wireUrl(m_url);
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &ctx);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &ctx);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &ctx);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    // A reply that announces more than the cap fails before its body comes.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxReplyBytes));
    // The threaded resolver would otherwise make the clean-up wait for a name lookup that is still
    // running, so a request cut during resolution (a limit, a stop) would outlast its limit.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);

    // Method and body.
    const QByteArray method = m_method.toLatin1();
    if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method == "POST" || !m_body.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, m_body.constData());
        if (method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData());
    } else if (method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData());
    }

    // Headers: the caller's, plus an empty Expect so that no 100-continue round trip is made.
    bool expectGiven = false;
    bool contentTypeGiven = false;
    for (const auto& [name, value] : m_headers) {
        expectGiven = expectGiven || name.compare("Expect", Qt::CaseInsensitive) == 0;
        contentTypeGiven = contentTypeGiven || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
        // libcurl drops "Name:" with nothing after it; "Name;" sends the header empty.
        const QByteArray line = value.isEmpty() ? QByteArray(name + ';') : QByteArray(name + ": " + value);
        headerList = curl_slist_append(headerList, line.constData());
    }
    if (!expectGiven)
        headerList = curl_slist_append(headerList, "Expect:");
    // libcurl would label every body as a form; only the caller names a content type.
    if (!contentTypeGiven)
        headerList = curl_slist_append(headerList, "Content-Type:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    const QByteArray userAgent = option(OptionUserAgent).toString().toUtf8();
    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.constData());

    // Redirects and certificates.
    const bool follow = option(OptionEnableRedirects).toBool();
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(m_maxRedirects));
    if (ctx.sink)
        curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    const int sslFlags = option(OptionSslErrorIgnoreFlags).toInt();
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, sslVerifyPeer(sslFlags));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, sslVerifyHost(sslFlags));
    const QByteArray certificate = m_clientCertificate.toUtf8();
    if (!certificate.isEmpty())
        curl_easy_setopt(easy, CURLOPT_SSLCERT, certificate.constData());

    // Proxy: direct unless a named proxy was set (environment proxies are not used).
    const QByteArray proxy = m_proxyServer.toUtf8();
    const QByteArray bypass = m_proxyBypass.toUtf8();
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy.constData());
    if (!bypass.isEmpty())
        curl_easy_setopt(easy, CURLOPT_NOPROXY, bypass.constData());
    const QByteArray proxyUser = m_proxyUser.toUtf8();
    const QByteArray proxyPassword = m_proxyPassword.toUtf8();
    if (!proxy.isEmpty() && (!proxyUser.isEmpty() || !proxyPassword.isEmpty())) {
        curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, proxyUser.constData());
        curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
        curl_easy_setopt(easy, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
    }
    const QByteArray user = m_user.toUtf8();
    const QByteArray password = m_password.toUtf8();
    if (!user.isEmpty() || !password.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    } else if (m_autoLogonPolicy == 0) {
        // Automatic logon with the session's own identity.
        curl_easy_setopt(easy, CURLOPT_USERPWD, ":");
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_NEGOTIATE);
    }

    // A backstop for the connection phase; the loop below enforces each phase precisely.
    if (m_resolveMs > 0 && m_connectMs > 0)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_resolveMs + m_connectMs));

    curl_multi_add_handle(multi, easy);

    int running = 1;
    int code = CURLE_OK;
    QString timeoutError;
    while (running > 0) {
        const CURLMcode mc = curl_multi_perform(multi, &running);
        if (mc != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0)
            break;
        if (m_abort.load() || (m_stopFlag && m_stopFlag->load())) {
            code = CURLE_ABORTED_BY_CALLBACK;
            timeoutError = QStringLiteral("the request was aborted");
            break;
        }
        curl_off_t resolveUs = 0;
        curl_off_t connectUs = 0;
        curl_easy_getinfo(easy, CURLINFO_NAMELOOKUP_TIME_T, &resolveUs);
        curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectUs);
        const TransferWatch::Verdict verdict = watch.check(resolveUs, connectUs, ctx.uploadDone, Clock::now());
        if (verdict != TransferWatch::Verdict::Running) {
            code = CURLE_OPERATION_TIMEDOUT;
            timeoutError = TransferWatch::describe(verdict);
            break;
        }
        curl_multi_poll(multi, nullptr, 0, PollIntervalMs, nullptr);
    }

    if (code == CURLE_OK) {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE)
                code = msg->data.result;
        }
    }
    QString error = timeoutError;
    if (code != CURLE_OK && error.isEmpty()) {
        if (ctx.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            error = QStringLiteral("the reply is too large");
        else if (errorBuffer[0] != '\0')
            error = QString::fromUtf8(errorBuffer);
        else
            error = QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code)));
    }
    finish(code, error);
}

QByteArray PlatformRequest::responseBody() const
{
    std::lock_guard lock(m_mutex);
    return m_done && m_reply ? m_reply->body : QByteArray();
}

int PlatformRequest::status() const
{
    std::lock_guard lock(m_mutex);
    return m_done && m_reply ? m_reply->status : 0;
}

QString PlatformRequest::statusText() const
{
    std::lock_guard lock(m_mutex);
    return m_done && m_reply ? m_reply->statusText : QString();
}

QString PlatformRequest::allResponseHeaders() const
{
    std::lock_guard lock(m_mutex);
    return m_done && m_reply ? QString::fromLatin1(m_reply->headers) : QString();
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
    std::lock_guard lock(m_mutex);
    return m_reply ? m_reply->error : QString();
}

int PlatformRequest::lastErrorCode() const
{
    std::lock_guard lock(m_mutex);
    return m_reply ? m_reply->errorCode : 0;
}

} // namespace lanque
