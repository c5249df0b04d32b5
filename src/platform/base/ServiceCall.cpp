#include "platform/base/ServiceCall.h"

#include "core/text/Gbk.h"
#include "net/HttpRequest.h"
#include "net/WebFetch.h"
#include "platform/base/WindowThread.h"

namespace lanque::platform {

namespace {
HttpRequest sendGet(const QString& url, int timeoutMs)
{
    HttpRequest request;
    request.setTimeouts(timeoutMs, timeoutMs, timeoutMs, timeoutMs);
    request.setStopFlag(currentStopFlag());
    request.open(QStringLiteral("GET"), url);
    runOffWindowThread([&request] { request.send(); });
    return request;
}
} // namespace

QString serviceGet(const QString& url, int timeoutMs)
{
    return sendGet(url, timeoutMs).responseAsText();
}

QByteArray serviceGetBytes(const QString& url, int timeoutMs)
{
    return sendGet(url, timeoutMs).responseBody();
}

QString webFetchText(const QString& url)
{
    WebFetchRequest fetch;
    fetch.url = url;
    fetch.stopFlag = currentStopFlag();
    QByteArray body;
    runOffWindowThread([&] { body = WebFetch(fetch); });
    return gbkDecode(body);
}

} // namespace lanque::platform
