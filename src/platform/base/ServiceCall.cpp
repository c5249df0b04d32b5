#include "platform/base/ServiceCall.h"

#include "core/text/Gbk.h"
#include "net/HttpRequest.h"
#include "net/WebFetch.h"
#include "platform/base/WindowThread.h"

#include <atomic>
#include <memory>
#include <thread>

namespace lanque::platform {

namespace {
struct Transfer {
    std::atomic<bool> stop{false};
};

QCoro::Task<std::optional<QByteArray>> await(Lifeline line, std::function<QByteArray(const std::atomic<bool>*)> run,
                                             LateReply late)
{
    if (!line.alive())
        co_return std::nullopt;
    const CountedWait counted;
    auto transfer = std::make_shared<Transfer>();
    Pending<std::optional<QByteArray>> done;
    const bool runsOn = bool(late);
    const Lifeline::Subscription cutWatch = line.onCut([done, transfer, runsOn] {
        if (!runsOn)
            transfer->stop = true;
        done.set(std::nullopt);
    });
    std::thread([run = std::move(run), transfer, done, late = std::move(late)] {
        QByteArray body = run(&transfer->stop);
        detail::toWindowThread([done, late, body] {
            if (done.isSet()) {
                if (late)
                    late(body);
                return;
            }
            done.set(body);
        });
    }).detach();
    co_return co_await done;
}
} // namespace

QCoro::Task<std::optional<QByteArray>> getBytes(Lifeline line, QString url, int timeoutMs, LateReply late)
{
    return await(
        std::move(line),
        [url, timeoutMs](const std::atomic<bool>* stop) {
            HttpRequest request;
            request.setTimeouts(timeoutMs, timeoutMs, timeoutMs, timeoutMs);
            request.setStopFlag(stop);
            request.open(QStringLiteral("GET"), url);
            request.send();
            return request.responseBody();
        },
        std::move(late));
}

QCoro::Task<std::optional<HttpReply>> getReply(Lifeline line, QString url, int timeoutMs)
{
    auto status = std::make_shared<std::atomic<int>>(0);
    // Made before the co_await: g++ 12 destroys a temporary built inside a co_await expression
    // (this lambda, its std::function) twice.
    std::function<QByteArray(const std::atomic<bool>*)> run = [url, timeoutMs, status](const std::atomic<bool>* stop) {
        HttpRequest request;
        request.setTimeouts(timeoutMs, timeoutMs, timeoutMs, timeoutMs);
        request.setStopFlag(stop);
        request.open(QStringLiteral("GET"), url);
        request.send();
        *status = request.status();
        return request.responseBody();
    };
    const std::optional<QByteArray> body = co_await await(std::move(line), std::move(run), LateReply());
    if (!body)
        co_return std::nullopt;
    co_return HttpReply{status->load(), *body};
}

QCoro::Task<std::optional<QByteArray>> webFetchBytes(Lifeline line, QString url, LateReply late)
{
    return await(
        std::move(line),
        [url](const std::atomic<bool>* stop) {
            WebFetchRequest fetch;
            fetch.url = url;
            fetch.stopFlag = stop;
            return WebFetch(fetch);
        },
        std::move(late));
}

} // namespace lanque::platform
