/*
 * Runs HTTP exchanges on a replaceable PlatformRequest and adds cookie handling by mode: mode 0
 * sets a Cookie header directly, mode 1 keeps a cookie string in the object, and mode 2 uses the
 * shared cookieStore. A request goes through open, then headers and cookies, then a send, because
 * open clears the header flags and may swap the engine. The sends meet in sendBody, which puts
 * cookies in before the engine runs, takes them from the reply afterwards, and in modes 1 and 2
 * opens redirect targets itself. Response getters read whichever engine is current.
 */
#include "HttpRequest.h"

#include "CookieStore.h"
#include "UrlParts.h"
#include "core/text/Gbk.h"

#include <QBuffer>
#include <QStringDecoder>

namespace lanque {
namespace {

const QString SetCookieMarker = QStringLiteral("Set-Cookie:");
const QString CookieSeparator = QStringLiteral("; ");

// Looks at the end of the pair and knows three spellings: a=deleted is a deletion, while a=dElEted
// is an ordinary value.
bool isDeletedPair(const QString& pair)
{
    return pair.endsWith(QStringLiteral("=deleted")) || pair.endsWith(QStringLiteral("=DELETED")) ||
           pair.endsWith(QStringLiteral("=Deleted"));
}

QString withoutLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    return text.mid(i);
}

// The "name=value" pairs of the reply's Set-Cookie headers: the text after "Set-Cookie:" up to the
// first ";" or the line end, leading blanks removed. Reading stops where no line end follows.
QStringList setCookiePairs(const QString& headers)
{
    QStringList pairs;
    qsizetype pos = 0;
    while (true) {
        const qsizetype at = headers.indexOf(SetCookieMarker, pos, Qt::CaseInsensitive);
        if (at < 0)
            break;
        const qsizetype start = at + SetCookieMarker.size();
        const qsizetype lineEnd = headers.indexOf(QStringLiteral("\r\n"), start);
        if (lineEnd < 0)
            break;
        const qsizetype semicolon = headers.indexOf(QLatin1Char(';'), start);
        // In "Set-Cookie: a=1; Path=/" the semicolon comes before the line end, so the pair is
        // a=1. A semicolon beyond the line end belongs to a later header and must not stretch this
        // pair across lines.
        const qsizetype end = (semicolon >= 0 && semicolon < lineEnd) ? semicolon : lineEnd;
        pairs << withoutLeadingBlanks(headers.mid(start, end - start));
        pos = end;
    }
    return pairs;
}

QString cookieName(const QString& pair)
{
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    return eq < 0 ? pair : pair.left(eq);
}

// Position and length of the kept pair "name=value" inside a cookie string of the form
// "; a=1; b=2; "; -1 when the cookie is not kept.
qsizetype findKeptPair(const QString& kept, const QString& name, qsizetype& length)
{
    // The separator in front keeps a search for id from matching inside sid=5. In "; a=1; b=2; "
    // the name b is found at 5, so start is 7, end is 10 and length is 3.
    const qsizetype at = kept.indexOf(CookieSeparator + name + QLatin1Char('='));
    if (at < 0)
        return -1;
    const qsizetype start = at + CookieSeparator.size();
    qsizetype end = kept.indexOf(CookieSeparator, start);
    if (end < 0)
        end = kept.size();
    length = end - start;
    return start;
}

} // namespace

HttpRequest::HttpRequest()
{
    create();
    setDefaults();
}

void HttpRequest::create()
{
    // The engine is shared so that a running sendBody can hold it in its own frame while release,
    // open or platformObject lets go of it here.
    m_platform = std::make_shared<PlatformRequest>();
}

void HttpRequest::release()
{
    m_platform.reset();
}

// Reaches the engine through applyCertOption, which is why the constructor and reset call create
// first.
void HttpRequest::setDefaults()
{
    m_url.clear();
    m_isPost = false;
    m_autoHeaders = true;
    m_userAgentSet = false;
    m_contentTypeSet = false;
    m_cookieMode = 0;
    // The string begins as the separator alone, length 2, so the first pair appended already has
    // in front of it the separator that findKeptPair searches for. Code that edits the string must
    // keep a separator at both ends.
    m_cookieString = CookieSeparator;
    m_cookieLength = 2;
    m_cookiesChanged = false;
    m_proxyCredentialsPending = false;
    m_proxyUser.clear();
    m_proxyPassword.clear();
    m_proxyServer.clear();
    // Certificates are checked unless a caller turns checking off explicitly.
    m_ignoreCertErrors = false;
    m_followRedirects = true;
    m_redirectCount = 0;
    m_platformRedirects = true;
    applyCertOption();
}

void HttpRequest::reset()
{
    release();
    create();
    setDefaults();
}

void HttpRequest::applyCertOption()
{
    if (m_platform)
        m_platform->setOption(PlatformRequest::OptionSslErrorIgnoreFlags,
                              m_ignoreCertErrors ? PlatformRequest::IgnoreAllCertErrors : 0);
}

void HttpRequest::setPlatformRedirects(bool on)
{
    m_platformRedirects = on;
    if (m_platform)
        m_platform->setOption(PlatformRequest::OptionEnableRedirects, on);
}

// Brings the reply's cookies into the mode 1 string. With "; a=1; b=2; " kept, a reply of a=3
// gives "; a=3; b=2; ", and c=4 is appended at the end. A deletion of a cookie that is not kept
// adds nothing.
void HttpRequest::mergeSetCookies(bool keepOnDelete)
{
    bool changed = false;
    for (const QString& pair : setCookiePairs(allResponseHeaders())) {
        if (!pair.contains(QLatin1Char('=')))
            continue;
        const QString name = cookieName(pair);
        const bool deleted = isDeletedPair(pair);
        qsizetype oldLength = 0;
        const qsizetype oldAt = findKeptPair(m_cookieString, name, oldLength);
        if (oldAt < 0) {
            if (!deleted) {
                m_cookieString += pair + CookieSeparator;
                changed = true;
            }
            continue;
        }
        const bool emptyValue = pair.size() == name.size() + 1;
        // With keepOnDelete the old value survives both an empty value and a deletion mark.
        if ((emptyValue || deleted) && keepOnDelete)
            continue;
        // The pair goes together with the separator before it, and the one after it stays for the
        // next pair: a=deleted turns "; a=1; b=2; " into "; b=2; ". An empty value is kept as
        // "a=", whereas mode 2 drops such a cookie.
        if (deleted && !emptyValue)
            m_cookieString.remove(oldAt - CookieSeparator.size(), oldLength + CookieSeparator.size());
        else
            m_cookieString.replace(oldAt, oldLength, pair);
        changed = true;
    }
    if (changed) {
        m_cookieLength = static_cast<int>(m_cookieString.size());
        m_cookiesChanged = true;
    }
}

// The mode 2 counterpart of mergeSetCookies. Deletion marks and blank values are handed on as an
// empty value, which cookieStore::set takes as removal. m_url must still be the address that
// answered, so sendBody calls this before opening a redirect target; otherwise the cookies would
// be filed under the next host.
void HttpRequest::storeSetCookies(bool keepOnDelete)
{
    for (const QString& pair : setCookiePairs(allResponseHeaders())) {
        if (!pair.contains(QLatin1Char('=')))
            continue;
        const QString name = cookieName(pair);
        const QString value = pair.mid(name.size() + 1);
        if (isDeletedPair(pair)) {
            if (keepOnDelete)
                continue;
            cookieStore::set(m_url, name, QString());
        } else if (value.trimmed().isEmpty()) {
            if (keepOnDelete)
                continue;
            cookieStore::set(m_url, name, QString());
        } else {
            cookieStore::set(m_url, name, value);
        }
        m_cookiesChanged = true;
    }
}

void HttpRequest::storeCookiesFromText(const QString& pairs)
{
    for (const QString& piece : pairs.split(QLatin1Char(';'))) {
        const QString pair = piece.trimmed();
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // Skips pieces without an equals sign and pieces with no name before it. The value may
        // itself contain equals signs, since the cut is made at the first one.
        if (eq <= 0)
            continue;
        cookieStore::set(m_url, pair.left(eq), pair.mid(eq + 1));
    }
}

void HttpRequest::sendOwnCookies()
{
    if (m_platform)
        m_platform->setRequestHeader(QStringLiteral("Cookie"), cookieString());
}

void HttpRequest::sendStoredCookies()
{
    const QString cookies = cookieStore::cookiesFor(m_url);
    if (m_platform && !cookies.isEmpty())
        m_platform->setRequestHeader(QStringLiteral("Cookie"), cookies);
}

void HttpRequest::addDefaultHeaders(bool bodyGiven)
{
    if (!m_platform)
        return;
    // A header the caller set after open wins over the default. The form content type is added for
    // a POST, and also for another method when a body was given, even an empty one.
    if (!m_userAgentSet)
        m_platform->setRequestHeader(QStringLiteral("User-Agent"), DefaultUserAgent);
    if (!m_contentTypeSet && (m_isPost || bodyGiven))
        m_platform->setRequestHeader(QStringLiteral("Content-Type"), FormContentType);
}

void HttpRequest::beforeSend()
{
    if (!m_platform)
        return;
    // Credentials are handed over once per engine; open marks them pending again when it builds a
    // new one with a named proxy.
    if (m_proxyCredentialsPending) {
        m_platform->setCredentials(m_proxyUser, m_proxyPassword, PlatformRequest::CredentialsForProxy);
        m_proxyCredentialsPending = false;
    }
    if (m_cookieMode == 1)
        sendOwnCookies();
    else if (m_cookieMode == 2)
        sendStoredCookies();
}

// Must run while the engine still holds this reply and m_url still names its address, so before
// the next open.
void HttpRequest::afterSend(bool keepOnDelete)
{
    if (m_cookieMode == 1)
        mergeSetCookies(keepOnDelete);
    else if (m_cookieMode == 2)
        storeSetCookies(keepOnDelete);
}

std::shared_ptr<PlatformRequest> HttpRequest::platformObject(std::shared_ptr<PlatformRequest> replacement)
{
    // A null argument just reads the current engine. A replaced engine lives on for as long as a
    // running sendBody or another holder keeps it.
    if (replacement)
        m_platform = std::move(replacement);
    return m_platform;
}

QString HttpRequest::lastError() const
{
    return m_platform ? m_platform->lastError() : QStringLiteral("no request object");
}

void HttpRequest::setAutoHeaders(bool on)
{
    m_autoHeaders = on;
}

void HttpRequest::setCookieMode(int mode)
{
    // An unknown mode counts as 0. In modes 1 and 2 the engine must not follow redirects, or the
    // cookies set by the hops in between would never reach afterSend. Going back to mode 0 returns
    // redirects to the engine if they are wanted.
    m_cookieMode = (mode >= 0 && mode <= 2) ? mode : 0;
    if (m_cookieMode != 0)
        setPlatformRedirects(false);
    else if (m_followRedirects)
        setPlatformRedirects(true);
}

void HttpRequest::open(const QString& method, const QString& url)
{
    // The flags are cleared here, so a User-Agent or Content-Type set before open no longer holds
    // back the default one.
    if (m_autoHeaders) {
        m_isPost = method.compare(QStringLiteral("POST"), Qt::CaseInsensitive) == 0;
        m_userAgentSet = false;
        m_contentTypeSet = false;
    }
    m_url = url;
    if (m_url.size() < 8 || (!m_url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive) &&
                             !m_url.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)))
        m_url.prepend(QStringLiteral("http://"));

    // The flag is raised by cookies from a reply, not by those the caller adds, so the engine is
    // swapped only after an exchange that changed something.
    if (m_cookieMode != 0 && m_cookiesChanged) {
        // Start on a fresh engine so that nothing of the previous exchange lingers. The limits
        // the caller set are carried over.
        int resolve = 0, connect = 0, sendMs = 0, receive = 0;
        int total = PlatformRequest::TotalFromPhases;
        qint64 maxReply = PlatformRequest::DefaultMaxReplyBytes;
        if (m_platform) {
            m_platform->timeouts(resolve, connect, sendMs, receive);
            total = m_platform->totalTimeout();
            maxReply = m_platform->maxReplyBytes();
        }
        // The limits have to be read before this point, as the old engine may be destroyed here.
        release();
        create();
        m_platform->setTimeouts(resolve, connect, sendMs, receive);
        m_platform->setTotalTimeout(total);
        m_platform->setMaxReplyBytes(maxReply);
        m_cookiesChanged = false;
        // The new engine has none of the settings made on the old one, so redirects, certificate
        // handling and proxy are applied again. Proxy credentials are just marked pending and
        // reach the engine in beforeSend.
        setPlatformRedirects(false);
        applyCertOption();
        if (!m_proxyServer.isEmpty()) {
            m_platform->setProxy(PlatformRequest::ProxyNamed, m_proxyServer);
            if (!m_proxyUser.isEmpty() || !m_proxyPassword.isEmpty())
                m_proxyCredentialsPending = true;
        }
    }
    if (!m_platform)
        create();
    m_platform->open(method, m_url);
}

// Sends the opened request and, in modes 1 and 2, each redirect that follows, one hop per turn of
// the loop. Each path returns true, so the result tells nothing about success; withRetry judges by
// status() instead. Without an engine the loop does not run.
QCoro::Task<bool> HttpRequest::sendBody(std::optional<QByteArray> body, bool keepOnDelete)
{
    m_aborted = false;
    while (m_platform) {
        beforeSend();
        if (m_autoHeaders)
            addDefaultHeaders(body.has_value());
        // The engine is held by this frame: a redirect below replaces this object's.
        const std::shared_ptr<PlatformRequest> engine = m_platform;
        // No body and an empty body send the same bytes; the difference matters to
        // addDefaultHeaders, which has already seen it.
        const QByteArray sent = body.value_or(QByteArray());
        co_await engine->send(sent);
        // An aborted exchange leaves the cookies untouched and follows no redirect. In mode 0 the
        // engine deals with redirects, so there is nothing more to do.
        if (m_aborted || m_cookieMode == 0)
            co_return true;
        // Cookies are taken in before the next hop is opened, so that hop already sends them.
        afterSend(keepOnDelete);
        if (!m_followRedirects)
            co_return true;
        // In the cookie modes the object follows redirects itself, each hop a plain GET with the
        // cookies as they stand.
        const QString target = location(true);
        if (target.isEmpty()) {
            m_redirectCount = 0;
            co_return true;
        }
        // The counter is raised before the test, so exactly MaxRedirectHops hops are followed and
        // the next one is refused.
        if (++m_redirectCount > MaxRedirectHops) {
            m_redirectCount = 0; // the reply of the last hop stays as the result
            co_return true;
        }
        open(QStringLiteral("GET"), target);
        // Without this the next hop would carry the original body in its GET.
        body.reset();
    }
    co_return true;
}

QCoro::Task<bool> HttpRequest::sendBytes(std::optional<QByteArray> body, bool keepOnDelete)
{
    return sendBody(std::move(body), keepOnDelete);
}

// An absent body stays absent instead of becoming empty text, because sendBody chooses the default
// headers by whether a body was given.
QCoro::Task<bool> HttpRequest::send(std::optional<QString> body, bool keepOnDelete)
{
    if (!body)
        return sendBody(std::nullopt, keepOnDelete);
    return sendBody(gbkEncode(*body), keepOnDelete);
}

void HttpRequest::abort()
{
    // The flag is set before the engine is stopped, so that a waiting sendBody or withRetry finds
    // it as soon as it resumes.
    m_aborted = true;
    if (m_platform)
        m_platform->abort();
}

QByteArray HttpRequest::responseBody() const
{
    return m_platform ? m_platform->responseBody() : QByteArray();
}

QString HttpRequest::responseAsText() const
{
    // Decodes as GBK whatever the reply declares; responseText is the getter that looks at the
    // charset.
    return gbkDecode(responseBody());
}

// Picks the decoder from the Content-Type header. "text/html; charset=GB2312; x=1" is lower-cased
// and cut to gb2312, which is read as GBK. A missing or unlisted charset falls to UTF-8, where
// invalid bytes turn into replacement characters.
QString HttpRequest::responseText() const
{
    const QString type = responseHeader(QStringLiteral("Content-Type")).toLower();
    const qsizetype at = type.indexOf(QStringLiteral("charset="));
    const QString charset = at < 0 ? QString() : type.mid(at + 8).section(QLatin1Char(';'), 0, 0).trimmed();
    static const QStringList gbkNames{QStringLiteral("gbk"), QStringLiteral("gb2312"), QStringLiteral("cp936"),
                                      QStringLiteral("gb18030"), QStringLiteral("x-gbk")};
    if (gbkNames.contains(charset))
        return gbkDecode(responseBody());
    if (charset == QStringLiteral("iso-8859-1") || charset == QStringLiteral("latin1"))
        return QString::fromLatin1(responseBody());
    return QString::fromUtf8(responseBody());
}

// Stricter than responseText: one invalid sequence makes the whole result empty, so a caller
// cannot tell such a reply from an empty one.
QString HttpRequest::responseTextUtf8() const
{
    const QByteArray body = responseBody();
    if (body.isEmpty())
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object, and the conversion to QString does the work, so hasError
    // must be asked after this line.
    QString text = decoder.decode(body);
    return decoder.hasError() ? QString() : text;
}

std::unique_ptr<QIODevice> HttpRequest::responseStream() const
{
    auto buffer = std::make_unique<QBuffer>();
    // QBuffer ignores setData once it is open, so the data goes in first. The buffer holds its own
    // QByteArray and stays readable after this object moves to another request.
    buffer->setData(responseBody());
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

int HttpRequest::status() const
{
    return m_platform ? m_platform->status() : 0;
}

QString HttpRequest::statusText() const
{
    return m_platform ? m_platform->statusText() : QString();
}

QString HttpRequest::allResponseHeaders() const
{
    return m_platform ? m_platform->allResponseHeaders() : QString();
}

QString HttpRequest::responseHeader(const QString& name) const
{
    return m_platform ? m_platform->responseHeader(name) : QString();
}

// Joins the reply's pairs without attributes or deleted cookies, in the form "a=1; b=2". The outer
// separators of m_cookieString are absent here.
QString HttpRequest::responseCookies() const
{
    QStringList kept;
    for (const QString& pair : setCookiePairs(allResponseHeaders()))
        if (pair.contains(QLatin1Char('=')) && !isDeletedPair(pair))
            kept << pair;
    return kept.join(CookieSeparator);
}

// Reads one cookie's value straight from the headers, so it works in any cookie mode. The form
// with a blank after the colon is tried first. For sid, "Set-Cookie: sid=7; Path=/" gives 7, and
// the first match wins.
QString HttpRequest::responseCookie(const QString& name) const
{
    const QString headers = allResponseHeaders();
    for (const QString& marker : {QStringLiteral("Set-Cookie: "), QStringLiteral("Set-Cookie:")}) {
        const QString key = marker + name + QLatin1Char('=');
        const qsizetype at = headers.indexOf(key, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        const qsizetype start = at + key.size();
        qsizetype end = headers.size();
        // The value ends at whichever stop comes first, or at the end of the headers when neither
        // follows.
        for (const QString& stop : {QStringLiteral(";"), QStringLiteral("\r\n")}) {
            const qsizetype s = headers.indexOf(stop, start);
            if (s >= 0)
                end = std::min(end, s);
        }
        return headers.mid(start, end - start);
    }
    return {};
}

// Returns the redirect target, or an empty text when the header is absent or has no line end after
// it; sendBody takes empty as the end of the chain.
QString HttpRequest::location(bool makeAbsolute) const
{
    const QString headers = allResponseHeaders();
    const QString marker = QStringLiteral("Location:");
    const qsizetype at = headers.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype start = at + marker.size();
    const qsizetype end = headers.indexOf(QStringLiteral("\r\n"), start);
    if (end < 0)
        return {};
    const QString value = headers.mid(start, end - start).trimmed();
    if (!makeAbsolute || value.isEmpty())
        return value;
    // A path from the root keeps the scheme, host and port of the current address and replaces the
    // rest.
    if (value.startsWith(QLatin1Char('/'))) {
        const UrlParts parts = splitUrl(m_url);
        return parts.scheme + parts.host + QLatin1Char(':') + QString::number(parts.port) + value;
    }
    if (!value.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) &&
        !value.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        const qsizetype slash = m_url.lastIndexOf(QLatin1Char('/'));
        return slash < 0 ? QString(m_url + QLatin1Char('/') + value) : QString(m_url.left(slash + 1) + value);
    }
    return value;
}

void HttpRequest::setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs)
{
    if (m_platform)
        m_platform->setTimeouts(resolveMs, connectMs, sendMs, receiveMs);
}

void HttpRequest::setTotalTimeout(int totalMs)
{
    if (m_platform)
        m_platform->setTotalTimeout(totalMs);
}

void HttpRequest::setMaxReplyBytes(qint64 bytes)
{
    if (m_platform)
        m_platform->setMaxReplyBytes(bytes);
}

// An empty server means a direct connection. The three values are also remembered, because open
// has to give them to a new engine, and withRetry reuses the user and password.
void HttpRequest::setProxy(const QString& server, const QString& user, const QString& password)
{
    if (m_platform) {
        if (server.isEmpty())
            m_platform->setProxy(PlatformRequest::ProxyDirect, QString());
        else
            m_platform->setProxy(PlatformRequest::ProxyNamed, server);
    }
    m_proxyServer = server;
    m_proxyUser = user;
    m_proxyPassword = password;
    if (!user.isEmpty() || !password.isEmpty())
        m_proxyCredentialsPending = true;
}

void HttpRequest::setCredentials(const QString& user, const QString& password, int target)
{
    if (m_platform)
        m_platform->setCredentials(user, password, target);
}

void HttpRequest::setClientCertificate(const QString& certificate)
{
    if (m_platform)
        m_platform->setClientCertificate(certificate);
}

void HttpRequest::setAutoLogonPolicy(int policy)
{
    if (m_platform)
        m_platform->setAutoLogonPolicy(policy);
}

// Writes first when a value is given, then reads the option back, so the members that mirror an
// option follow what the engine holds and not what was asked.
QVariant HttpRequest::option(int number, const std::optional<QVariant>& value)
{
    if (!m_platform)
        return {};
    if (value)
        m_platform->setOption(number, *value);
    const QVariant current = m_platform->option(number);
    if (number == PlatformRequest::OptionEnableRedirects) {
        m_followRedirects = current.toBool();
        // In a cookie mode the wish to follow redirects is remembered, but the engine's own
        // following is switched off again, since sendBody has to see each hop.
        if (m_followRedirects && m_cookieMode != 0)
            setPlatformRedirects(false);
        else
            m_platformRedirects = m_followRedirects;
    } else if (number == PlatformRequest::OptionSslErrorIgnoreFlags) {
        m_ignoreCertErrors = current.toInt() != 0;
    }
    return current;
}

void HttpRequest::setFollowRedirects(bool on)
{
    m_followRedirects = on;
    // Turning redirects on in a cookie mode changes just the wish, as setCookieMode has already
    // switched the engine's following off.
    if (!(on && m_cookieMode != 0))
        setPlatformRedirects(on);
}

void HttpRequest::setIgnoreCertErrors(bool on)
{
    m_ignoreCertErrors = on;
    applyCertOption();
}

void HttpRequest::setRequestHeader(const QString& name, const QString& value)
{
    if (name.isEmpty())
        return;
    // In modes 1 and 2 beforeSend writes the Cookie header, so one given here is added to the kept
    // cookies instead of being set beside them. setCookies does not call back into this method.
    if (m_cookieMode != 0 && name.compare(QStringLiteral("cookie"), Qt::CaseInsensitive) == 0) {
        setCookies(value);
        return;
    }
    if (m_autoHeaders) {
        if (name.compare(QStringLiteral("user-agent"), Qt::CaseInsensitive) == 0)
            m_userAgentSet = true;
        else if (name.compare(QStringLiteral("content-type"), Qt::CaseInsensitive) == 0)
            m_contentTypeSet = true;
    }
    if (m_platform)
        m_platform->setRequestHeader(name, value);
}

void HttpRequest::setRequestHeaders(const QString& block)
{
    for (const QString& line : block.split(QStringLiteral("\r\n"))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        setRequestHeader(line.left(colon), withoutLeadingBlanks(line.mid(colon + 1)));
    }
}

void HttpRequest::blankRequestHeader(const QString& name)
{
    // Character 45 is a hyphen, so the header goes out with "-" as its value.
    setRequestHeader(name, QString(QChar(45)));
}

// Sends the text where the mode keeps its cookies. In mode 2 it is filed under the host of m_url,
// so open must have run for the right address.
void HttpRequest::setCookies(const QString& text)
{
    if (m_cookieMode == 1)
        addCookies(text);
    else if (m_cookieMode == 2)
        storeCookiesFromText(text);
    else if (m_platform)
        m_platform->setRequestHeader(QStringLiteral("Cookie"), text);
}

void HttpRequest::setUserAgent(const QString& value)
{
    setRequestHeader(QStringLiteral("User-Agent"), value);
}

void HttpRequest::setReferer(const std::optional<QString>& value)
{
    // Without a value the request's own address is used, which is known only after open.
    setRequestHeader(QStringLiteral("Referer"), value.value_or(m_url));
}

void HttpRequest::setOrigin(const std::optional<QString>& value)
{
    setRequestHeader(QStringLiteral("Origin"), value.value_or(m_url));
}

void HttpRequest::setAccept(const QString& value)
{
    setRequestHeader(QStringLiteral("Accept"), value);
}

void HttpRequest::setAcceptLanguage(const QString& value)
{
    setRequestHeader(QStringLiteral("Accept-Language"), value);
}

void HttpRequest::setContentType(const QString& value)
{
    setRequestHeader(QStringLiteral("Content-Type"), value);
}

void HttpRequest::setAjaxHeader()
{
    setRequestHeader(QStringLiteral("x-requested-with"), QStringLiteral("XMLHttpRequest"));
}

void HttpRequest::setForwardedFor(const QString& address)
{
    for (const QString& name : {QStringLiteral("X-Forwarded-For"), QStringLiteral("CLIENT_IP"), QStringLiteral("VIA"),
                                QStringLiteral("REMOTE_ADDR")})
        setRequestHeader(name, address);
}

QString HttpRequest::cookieString() const
{
    if (m_cookieMode != 1)
        return {};
    QString text = m_cookieString;
    // "; a=1; " becomes "a=1". For the bare start value the first cut leaves nothing, and the
    // second test then fails.
    if (text.startsWith(CookieSeparator))
        text.remove(0, CookieSeparator.size());
    if (text.endsWith(CookieSeparator))
        text.chop(CookieSeparator.size());
    return text;
}

// Replaces the whole mode 1 string and restores the separators at both ends: "a=1;" is kept as ";
// a=1; ". An empty text brings back the bare separator and so clears the cookies. The caller gets
// its own text back, not the stored form.
QString HttpRequest::cookieString(const QString& newText)
{
    if (m_cookieMode != 1)
        return {};
    QString kept = newText;
    if (!kept.startsWith(CookieSeparator))
        kept.prepend(CookieSeparator);
    if (!kept.endsWith(CookieSeparator)) {
        if (kept.endsWith(QLatin1Char(';')))
            kept += QLatin1Char(' ');
        else
            kept += CookieSeparator;
    }
    m_cookieString = kept;
    m_cookieLength = static_cast<int>(kept.size());
    return newText;
}

// Matches the name case-sensitively. With a=1 kept, the result is "a=1" with the name and "1"
// without it.
QString HttpRequest::cookie(const QString& name, bool withName) const
{
    if (m_cookieMode != 1 || name.isEmpty())
        return {};
    qsizetype length = 0;
    const qsizetype at = findKeptPair(m_cookieString, name, length);
    if (at < 0)
        return {};
    const QString pair = m_cookieString.mid(at, length);
    return withName ? pair : pair.mid(name.size() + 1);
}

// Adds or replaces pairs one by one. A pair equal to the kept one still counts as a change in the
// result. m_cookiesChanged is left alone, so cookies added here do not make open swap the engine.
bool HttpRequest::addCookies(const QString& pairs)
{
    if (m_cookieMode != 1)
        return false;
    bool changed = false;
    for (const QString& piece : pairs.split(QLatin1Char(';'))) {
        const QString pair = withoutLeadingBlanks(piece);
        if (!pair.contains(QLatin1Char('=')))
            continue;
        qsizetype length = 0;
        const qsizetype at = findKeptPair(m_cookieString, cookieName(pair), length);
        if (at < 0)
            m_cookieString += pair + CookieSeparator;
        else
            m_cookieString.replace(at, length, pair);
        changed = true;
    }
    if (changed)
        m_cookieLength = static_cast<int>(m_cookieString.size());
    return changed;
}

bool HttpRequest::deleteCookies(const QString& names)
{
    if (m_cookieMode != 1)
        return false;
    bool changed = false;
    for (const QString& piece : names.split(QLatin1Char(';'))) {
        // Names may come alone or as whole pairs: "a; b=2" deletes a and b, whatever value b has.
        const QString name = cookieName(piece.trimmed());
        if (name.isEmpty())
            continue;
        qsizetype length = 0;
        const qsizetype at = findKeptPair(m_cookieString, name, length);
        if (at < 0)
            continue;
        m_cookieString.remove(at - CookieSeparator.size(), length + CookieSeparator.size());
        changed = true;
    }
    if (changed)
        m_cookieLength = static_cast<int>(m_cookieString.size());
    return changed;
}

// Repeats the exchange from open onwards until a usable status comes. Cookies and headers are set
// after open in each attempt, since open may swap the engine and a redirect may have moved m_url.
// With attempts of 0 or less nothing is sent and the result is false.
QCoro::Task<bool> HttpRequest::withRetry(QString method, QString url, std::optional<QByteArray> body, QString cookies,
                                         QString headers, QString proxy, int attempts)
{
    int lastStatus = 0;
    for (int i = 0; i < attempts; ++i) {
        if (!proxy.isEmpty())
            setProxy(proxy, m_proxyUser, m_proxyPassword);
        open(method, url);
        if (!headers.isEmpty())
            setRequestHeaders(headers);
        if (!cookies.isEmpty())
            setCookies(cookies);
        // The body is passed as a copy, so it is still whole for the next attempt.
        co_await sendBytes(body);
        lastStatus = status();
        // Another attempt follows no status (0), a gateway time-out (504) or a proxy asking for
        // credentials (407). Others, 404 or 500 for example, end the loop at once, although the
        // result is then false.
        if (m_aborted || (lastStatus >= 1 && lastStatus != 504 && lastStatus != 407))
            break;
    }
    // 301 and 302 count as success because they remain as the final status when redirects are not
    // followed or the hop limit is reached.
    co_return lastStatus == 200 || lastStatus == 301 || lastStatus == 302;
}

QCoro::Task<bool> HttpRequest::getWithRetry(QString url, QString cookies, QString headers, QString proxy, int attempts)
{
    return withRetry(QStringLiteral("GET"), std::move(url), std::nullopt, std::move(cookies), std::move(headers),
                     std::move(proxy), attempts);
}

// The text is encoded as GBK before withRetry takes it, so the attempts send identical bytes.
QCoro::Task<bool> HttpRequest::postWithRetry(QString url, QString body, QString cookies, QString headers, QString proxy,
                                             int attempts)
{
    return withRetry(QStringLiteral("POST"), std::move(url), gbkEncode(body), std::move(cookies), std::move(headers),
                     std::move(proxy), attempts);
}

QCoro::Task<bool> HttpRequest::postBytesWithRetry(QString url, QByteArray body, QString cookies, QString headers,
                                                  QString proxy, int attempts)
{
    return withRetry(QStringLiteral("POST"), std::move(url), std::move(body), std::move(cookies), std::move(headers),
                     std::move(proxy), attempts);
}

} // namespace lanque
