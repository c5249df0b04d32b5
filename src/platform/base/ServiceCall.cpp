#include "platform/base/ServiceCall.h"

#include "core/text/Gbk.h"
#include "net/HttpRequest.h"
#include "net/WebFetch.h"

#include <memory>

namespace lanque::platform {

namespace {

std::shared_ptr<HttpRequest> serviceRequest(const QString& url, int timeoutMs)
{
    auto request = std::make_shared<HttpRequest>();
    request->setTimeouts(timeoutMs, timeoutMs, timeoutMs, timeoutMs);
    request->open(QStringLiteral("GET"), url);
    return request;
}

// Runs one request to its end and hands its reply over: to the awaiting handler while it still
// waits, else to `late` (when given).
QCoro::Task<> runRequest(std::shared_ptr<HttpRequest> request, Pending<std::optional<HttpReply>> done, LateReply late)
{
    co_await request->send();
    HttpReply reply{request->status(), request->responseBody()};
    if (!done.isSet())
        done.set(std::move(reply));
    else if (late)
        late(reply.body);
}

QCoro::Task<> runFetch(WebFetchRequest fetch, Pending<std::optional<HttpReply>> done, LateReply late)
{
    const QByteArray body = co_await WebFetch(std::move(fetch));
    if (!done.isSet())
        done.set(HttpReply{0, body});
    else if (late)
        late(body);
}

// Awaits a request started by `start`, bound to the line. When the line is cut the handler ends
// at once; the request is aborted then, unless it must run on to `late`.
QCoro::Task<std::optional<HttpReply>> awaitRequest(Lifeline line, std::function<void()> abort,
                                                   Pending<std::optional<HttpReply>> done, bool runsOn)
{
    // Counted while its handler waits: a request that runs on after its handler has gone no
    // longer holds anyone up.
    const CountedWait counted;
    const Lifeline::Subscription cutWatch = line.onCut([done, abort = std::move(abort), runsOn] {
        // The handler hears "gone" first: the aborted request's own ending is then dropped.
        done.set(std::nullopt);
        if (!runsOn)
            abort();
    });
    co_return co_await done;
}

QCoro::Task<std::optional<HttpReply>> serviceReply(Lifeline line, QString url, int timeoutMs, LateReply late)
{
    if (!line.alive())
        co_return std::nullopt;
    const std::shared_ptr<HttpRequest> request = serviceRequest(url, timeoutMs);
    Pending<std::optional<HttpReply>> done;
    const bool runsOn = bool(late);
    auto ending = awaitRequest(
        std::move(line), [request] { request->abort(); }, done, runsOn);
    runRequest(request, done, std::move(late));
    co_return co_await ending;
}

} // namespace

QCoro::Task<std::optional<QByteArray>> getBytes(Lifeline line, QString url, int timeoutMs, LateReply late)
{
    const std::optional<HttpReply> reply = co_await serviceReply(std::move(line), url, timeoutMs, std::move(late));
    if (!reply)
        co_return std::nullopt;
    co_return reply->body;
}

QCoro::Task<std::optional<HttpReply>> getReply(Lifeline line, QString url, int timeoutMs)
{
    return serviceReply(std::move(line), std::move(url), timeoutMs, {});
}

QCoro::Task<std::optional<QByteArray>> webFetchBytes(Lifeline line, QString url, LateReply late)
{
    if (!line.alive())
        co_return std::nullopt;
    WebFetchRequest fetch;
    fetch.url = url;
    // The engine is the fetch's abort handle.
    fetch.requestObject = std::make_shared<PlatformRequest>();
    const std::shared_ptr<PlatformRequest> engine = fetch.requestObject;
    Pending<std::optional<HttpReply>> done;
    const bool runsOn = bool(late);
    auto ending = awaitRequest(
        std::move(line), [engine] { engine->abort(); }, done, runsOn);
    runFetch(std::move(fetch), done, std::move(late));
    const std::optional<HttpReply> reply = co_await ending;
    if (!reply)
        co_return std::nullopt;
    co_return reply->body;
}

} // namespace lanque::platform
