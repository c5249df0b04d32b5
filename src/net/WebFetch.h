#pragma once
#include "PlatformRequest.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace lanque {

// One complete HTTP exchange in one awaited call. The client's windows pass only the URL and take
// the body; the other parameters make the routine complete. Out-parameters are written when the
// caller supplies a variable (a non-null pointer), which must outlive the call.
struct WebFetchRequest {
    QString url;
    int method = 0;             // 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE, 7 CONNECT; else GET
    QString body;               // text body, sent in GBK
    QString* cookies = nullptr; // in: cookies to send; out: merged cookies
    QString* replyCookies = nullptr;
    QString headers; // extra header lines "Name: value" separated by CR LF
    QString* replyHeaders = nullptr;
    int* status = nullptr;
    bool noRedirect = false;
    QByteArray bodyBytes; // sent instead of `body` when not empty
    QString proxy;
    int timeout = 0; // seconds; -1 leaves the engine's own; 0 or less 15 s
    // The whole exchange's limit and the reply cap; when not given, the engine's own (by default
    // the sum of the four time-outs, and 1 MiB).
    std::optional<int> totalTimeoutMs;
    std::optional<qint64> maxReplyBytes;
    QString proxyUser;
    QString proxyPassword;
    int proxyAuthTarget = 1; // 1 also adds a Basic Proxy-Authorization header
    // An engine to use instead of a new one; its abort() ends the exchange at once.
    std::shared_ptr<PlatformRequest> requestObject;
    bool mergeCookies = true;
    bool addDefaultHeaders = true;
    bool normaliseHeaderNames = true;
};

QCoro::Task<QByteArray> WebFetch(WebFetchRequest request);
// The client's use: a GET of the URL with the default headers and 15-second time-outs.
QCoro::Task<QByteArray> WebFetch(QString url);

// Merges the cookies of a reply into those that were sent: new values win, old cookies the reply
// did not mention follow them, "=deleted" pairs and duplicates are dropped. Both arguments receive
// the merged text, which is also the result.
QString mergeCookieTexts(QString& oldCookies, QString& newCookies);

// Each header name capitalised at its start and after each "-"; lines without ":" dropped.
QString normaliseHeaderNames(const QString& block);

// The text before the marker. `start`: 0 searches from the beginning; a positive value is the
// 1-based position to start at; a negative value counts from the end and searches backwards.
QString textBefore(const QString& text, const QString& marker, int start = 0, bool ignoreCase = false);

QString headerName(const QString& line);
QString headerValue(const QString& line);

QString base64Encode(const QByteArray& bytes);

} // namespace lanque
