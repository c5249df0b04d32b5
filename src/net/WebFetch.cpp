/*
 * Performs one web request described by a WebFetchRequest and hands back the reply body. The fetch
 * sets up an engine, its own or the caller's, turns the header block into single headers, awaits
 * the exchange, and then writes status, headers and cookies to wherever the caller asked for them.
 * Cookies travel as "name=value" pairs joined by "; ", and merging lets one fetch's cookies feed
 * the next. The text helpers below serve this path by cutting up header lines and cookie texts.
 */
#include "WebFetch.h"

#include "core/text/Gbk.h"
#include "core/text/Text.h"

namespace lanque {
namespace {

constexpr int DefaultTimeoutMs = 15000;
const QString CrLf = QStringLiteral("\r\n");

QString methodName(int method)
{
    static const char* const names[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};
    // A number outside the table counts as GET.
    if (method < 0 || method > 7)
        method = 0;
    return QString::fromLatin1(names[method]);
}

// The default browser-like headers, each only when the caller's block does not name it.
QString withDefaultHeaders(const QString& headers, const QString& url, int method)
{
    QString block = headers;
    // The colon belongs to the search, so a block with only "Accept-Language:" still gets its
    // "Accept". On an empty block the first addition leaves an empty line in front, which is
    // dropped later, when the block is normalised or split.
    auto add = [&block](const QString& name, const QString& value) {
        if (!block.contains(name + QLatin1Char(':'), Qt::CaseInsensitive))
            block += CrLf + name + QStringLiteral(": ") + value;
    };
    add(QStringLiteral("Accept"), QStringLiteral("*/*"));
    add(QStringLiteral("Referer"), url);
    add(QStringLiteral("Accept-Language"), QStringLiteral("zh-cn"));
    add(QStringLiteral("User-Agent"), QStringLiteral("Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)"));
    if (method == 1)
        add(QStringLiteral("Content-Type"), QStringLiteral("application/x-www-form-urlencoded"));
    return block;
}

// Collects the pairs of the Set-Cookie lines and leaves out attributes such as Path, which follow
// the first semicolon. The line "Set-Cookie: b=2" contributes "b=2".
QString replyCookiesOf(const QString& replyHeaders)
{
    QString cookies;
    for (const QString& line : replyHeaders.split(CrLf)) {
        if (textBefore(line, QStringLiteral(": ")) != QStringLiteral("Set-Cookie"))
            continue;
        QString pair;
        if (!line.contains(QLatin1Char(';'))) {
            pair = line;
            pair.remove(QStringLiteral("Set-Cookie:"));
        } else {
            pair = textBetween(line, QStringLiteral("Set-Cookie:"), QStringLiteral(";"));
        }
        cookies += pair.trimmed() + QStringLiteral("; ");
    }
    if (cookies.endsWith(QStringLiteral("; ")))
        cookies.chop(2);
    return cookies;
}

} // namespace

// Not a coroutine itself: the request is moved into the other overload, whose task then owns it.
QCoro::Task<QByteArray> WebFetch(QString url)
{
    WebFetchRequest request;
    request.url = std::move(url);
    return WebFetch(std::move(request));
}

// The request is taken by value, so it lives as long as the task. The caller's variables it refers
// to for cookies, status and reply headers must live that long too, as they are written after the
// await.
QCoro::Task<QByteArray> WebFetch(WebFetchRequest request)
{
    // This copy of the pointer keeps the engine alive across the await. A caller's engine also
    // brings along the time-outs, proxy and credentials of earlier fetches, since open() leaves
    // those alone.
    std::shared_ptr<PlatformRequest> engine = request.requestObject;
    if (!engine)
        engine = std::make_shared<PlatformRequest>();

    // Given in seconds: 20 becomes 20000 ms, 0 becomes the default, and -1 leaves the engine's
    // limits as they are. Each of the four phases gets the full value, so a total taken from the
    // phases is four times as long, 60000 ms for the default.
    if (request.timeout != -1) {
        const int ms = request.timeout <= 0 ? DefaultTimeoutMs : request.timeout * 1000;
        engine->setTimeouts(ms, ms, ms, ms);
    }
    if (request.totalTimeoutMs)
        engine->setTotalTimeout(*request.totalTimeoutMs);
    if (request.maxReplyBytes)
        engine->setMaxReplyBytes(*request.maxReplyBytes);
    if (!request.proxy.isEmpty())
        engine->setProxy(PlatformRequest::ProxyNamed, request.proxy);
    const QString method = methodName(request.method);
    // Has to come before any header is set, because open() drops the request headers.
    engine->open(method, request.url);
    if (request.noRedirect)
        engine->setOption(PlatformRequest::OptionEnableRedirects, false);
    // Certificates are verified: the fetch reaches the service's own hosts only.
    engine->setOption(PlatformRequest::OptionSslErrorIgnoreFlags, 0);

    QString block = request.headers;
    if (request.addDefaultHeaders)
        block = withDefaultHeaders(block, request.url, request.method);
    if (request.normaliseHeaderNames)
        block = normaliseHeaderNames(block);

    // With target 1 the proxy also gets a ready-made Basic header, built from the GBK bytes of
    // user and password.
    if (!request.proxy.isEmpty() && !request.proxyUser.isEmpty()) {
        engine->setCredentials(request.proxyUser, request.proxyPassword, request.proxyAuthTarget);
        if (request.proxyAuthTarget == 1)
            engine->setRequestHeader(
                QStringLiteral("Proxy-Authorization"),
                QStringLiteral("Basic ") +
                    base64Encode(gbkEncode(request.proxyUser + QLatin1Char(':') + request.proxyPassword)));
    }
    if (request.cookies) {
        // The caller's text may carry the header name itself; it is cleaned in place, so the
        // merged cookies handed back hold pairs only.
        QString& cookies = *request.cookies;
        if (!cookies.isEmpty() && cookies.contains(QStringLiteral("Cookie:"), Qt::CaseInsensitive))
            cookies.remove(QStringLiteral("Cookie:"), Qt::CaseInsensitive);
        // An empty cookie text still sends the header, with an empty value.
        engine->setRequestHeader(QStringLiteral("Cookie"), cookies.trimmed());
    }

    // These lines are set after the cookies and the proxy authorization, so a line with the same
    // name replaces what was set above.
    if (!block.contains(CrLf)) {
        if (!block.isEmpty())
            engine->setRequestHeader(headerName(block), headerValue(block));
    } else {
        for (const QString& line : block.split(CrLf)) {
            if (line.isEmpty())
                continue;
            const QString name = headerName(line);
            const QString value = headerValue(line);
            // The connection is the engine's business: "Connection: keep-alive" is never sent.
            if (name == QStringLiteral("Connection") && value == QStringLiteral("keep-alive"))
                continue;
            engine->setRequestHeader(name, value);
        }
    }

    // Named first: g++ 12 destroys a temporary made inside a co_await expression twice.
    const QByteArray sent = request.bodyBytes.isEmpty() ? gbkEncode(request.body) : request.bodyBytes;
    // The result is not needed: a failed send shows as an empty body and status 0.
    co_await engine->send(sent);

    const QByteArray body = engine->responseBody();
    const QString replyHeaders = engine->allResponseHeaders();
    if (request.replyHeaders)
        *request.replyHeaders = replyHeaders;
    if (request.status)
        *request.status = engine->status();

    // Without merging, these are the cookies of this reply alone. Merging also writes the joined
    // text back into the caller's cookies.
    QString replyCookies = replyCookiesOf(replyHeaders);
    if (request.mergeCookies && request.cookies)
        replyCookies = mergeCookieTexts(*request.cookies, replyCookies);
    if (request.replyCookies)
        *request.replyCookies = replyCookies;
    co_return body;
}

// New pairs come first, and old ones follow only if their name is not among the new. Old "a=1;
// b=2; c=4" with new "a=3; b=deleted" gives "a=3; c=4", written to both arguments and returned.
QString mergeCookieTexts(QString& oldCookies, QString& newCookies)
{
    auto prepared = [](const QString& text) {
        QString t = text.trimmed();
        // Lets the split take off a closing semicolon: "a=1; b=2;" yields "a=1", "b=2" and an
        // empty piece that is skipped below, instead of a pair "b=2;".
        if (t.endsWith(QLatin1Char(';')))
            t += QLatin1Char(' ');
        return t.isEmpty() ? QStringList() : t.split(QStringLiteral("; "));
    };
    auto nameOf = [](const QString& pair) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        return (eq < 0 ? pair : pair.left(eq)).trimmed();
    };
    QStringList merged = prepared(newCookies);
    QStringList newNames;
    for (const QString& pair : merged)
        newNames << nameOf(pair);
    for (const QString& pair : prepared(oldCookies)) {
        if (!newNames.contains(nameOf(pair)))
            merged << pair;
    }
    QStringList result;
    // Deleted pairs are dropped only now, because their names had to be present above to keep the
    // old values out.
    for (const QString& pair : merged) {
        if (pair.isEmpty() || pair.endsWith(QStringLiteral("=deleted")) || result.contains(pair))
            continue;
        result << pair;
    }
    const QString joined = result.join(QStringLiteral("; "));
    oldCookies = joined;
    newCookies = joined;
    return joined;
}

// Raises the first letter of each dash-separated part and leaves the rest, so "content-type: a"
// becomes "Content-Type: a". Lines without a colon, empty ones included, are dropped.
QString normaliseHeaderNames(const QString& block)
{
    QStringList lines;
    for (const QString& line : block.split(CrLf)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        QStringList parts = line.left(colon).split(QLatin1Char('-'));
        for (QString& part : parts)
            if (!part.isEmpty())
                part[0] = part.at(0).toUpper();
        lines << parts.join(QLatin1Char('-')) + line.mid(colon);
    }
    return lines.join(CrLf);
}

// Returns everything from the beginning of the text up to the marker, wherever the search began. A
// positive start counts from 1, and a negative one searches backwards from the end: "a-b-c" with
// marker "-" and start -1 gives "a-b". A missing or empty marker gives an empty text.
QString textBefore(const QString& text, const QString& marker, int start, bool ignoreCase)
{
    if (marker.isEmpty())
        return {};
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    qsizetype at = -1;
    if (start < 0)
        at = text.lastIndexOf(marker, text.size() + start, cs);
    else
        at = text.indexOf(marker, start == 0 ? 0 : start - 1, cs);
    return at < 0 ? QString() : text.left(at);
}

// A line without a colon is all name, and headerValue() then gives an empty value.
QString headerName(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return (colon < 0 ? line : line.left(colon)).trimmed();
}

QString headerValue(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : line.mid(colon + 1).trimmed();
}

QString base64Encode(const QByteArray& bytes)
{
    // Base64 is plain ASCII, so the conversion loses nothing.
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace lanque
