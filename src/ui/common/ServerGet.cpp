#include "ui/common/ServerGet.h"

#include "core/text/Gbk.h"
#include "platform/Awaits.h"
#include "platform/WindowLock.h"
#include "platform/base/ServiceCall.h"

#include <QWidget>

namespace lanque {

namespace {
QString urlFor(const ServiceCall& call)
{
    const CurrentUser& user = currentUser();
    return call.url(serverTable(), {user.userName, user.password});
}

std::optional<QString> asText(const std::optional<QByteArray>& bytes)
{
    return bytes ? std::optional<QString>(gbkDecode(*bytes)) : std::nullopt;
}

platform::LateReply lateBytes(LateText late)
{
    if (!late)
        return {};
    return [late = std::move(late)](const QByteArray& reply) { late(gbkDecode(reply)); };
}
} // namespace

// Every value a call passes into an await is named first: g++ 12 may destroy a temporary made
// inside a co_await expression twice.

QCoro::Task<std::optional<QString>> serviceText(QObject* context, ServiceCall call)
{
    const platform::Lifeline line = platform::lifeline(context);
    const QString url = urlFor(call);
    const std::optional<QByteArray> reply = co_await platform::getBytes(line, url, call.timeoutMs);
    co_return asText(reply);
}

QCoro::Task<std::optional<QByteArray>> serviceBytes(QObject* context, ServiceCall call)
{
    const platform::Lifeline line = platform::lifeline(context);
    const QString url = urlFor(call);
    const std::optional<QByteArray> reply = co_await platform::getBytes(line, url, call.timeoutMs);
    co_return reply;
}

QCoro::Task<std::optional<QString>> webText(QObject* context, ServiceCall call)
{
    const platform::Lifeline line = platform::lifeline(context);
    const QString url = urlFor(call);
    const std::optional<QByteArray> reply = co_await platform::webFetchBytes(line, url);
    co_return asText(reply);
}

QCoro::Task<std::optional<QString>> heldServiceText(QWidget* window, ServiceCall call)
{
    const platform::WindowLock hold(window);
    const std::optional<QString> reply = co_await serviceText(window, call);
    co_return reply;
}

QCoro::Task<std::optional<QString>> heldServiceTextAs(QWidget* window, ServiceCall call, Credentials credentials)
{
    const platform::WindowLock hold(window);
    const platform::Lifeline line = platform::lifeline(window);
    const QString url = call.url(serverTable(), credentials);
    const std::optional<QByteArray> reply = co_await platform::getBytes(line, url, call.timeoutMs);
    co_return asText(reply);
}

QCoro::Task<std::optional<QString>> heldWebText(QWidget* window, ServiceCall call)
{
    const platform::WindowLock hold(window);
    const std::optional<QString> reply = co_await webText(window, call);
    co_return reply;
}

QCoro::Task<std::optional<QString>> serviceTextBeyond(QObject* context, ServiceCall call, LateText late)
{
    const platform::Lifeline line = platform::lifeline(context);
    const QString url = urlFor(call);
    const platform::LateReply lateReply = lateBytes(std::move(late));
    const std::optional<QByteArray> reply = co_await platform::getBytes(line, url, call.timeoutMs, lateReply);
    co_return asText(reply);
}

QCoro::Task<std::optional<QString>> heldServiceTextBeyond(QWidget* window, ServiceCall call, LateText late)
{
    const platform::WindowLock hold(window);
    const std::optional<QString> reply = co_await serviceTextBeyond(window, call, late);
    co_return reply;
}

QCoro::Task<std::optional<QString>> webTextBeyond(QObject* context, ServiceCall call, LateText late)
{
    const platform::Lifeline line = platform::lifeline(context);
    const QString url = urlFor(call);
    const platform::LateReply lateReply = lateBytes(std::move(late));
    const std::optional<QByteArray> reply = co_await platform::webFetchBytes(line, url, lateReply);
    co_return asText(reply);
}

} // namespace lanque
