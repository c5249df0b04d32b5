/*
 * Turns a ServiceCall into a URL and awaits one GET for it, giving back decoded text or raw bytes.
 * The public text functions differ only in the three choices they pass down: the route, whether
 * the window is held, and whether a late handler goes along. They meet in textReply, directly or
 * through heldTextReply; serviceBytes awaits the platform itself because it skips the decoding.
 */
#include "ui/common/ServerGet.h"

#include "core/text/Gbk.h"
#include "platform/Awaits.h"
#include "platform/WindowLock.h"
#include "platform/base/ServiceCall.h"

#include <QWidget>

namespace lanque {

namespace {
// Reads the server table and the signed-in user at the moment of the call, so a change to either
// affects the next request and not one already waiting.
QString urlFor(const ServiceCall& call)
{
    const CurrentUser& user = currentUser();
    return call.url(serverTable(), {user.userName, user.password});
}

// Keeps two outcomes apart: no value stays no value, while an empty byte array becomes an empty
// text that callers still handle as a reply.
std::optional<QString> asText(const std::optional<QByteArray>& bytes)
{
    return bytes ? std::optional<QString>(gbkDecode(*bytes)) : std::nullopt;
}

// An empty `late` must give an empty handler; wrapping it would make a handler that looks set but
// calls an empty function.
platform::LateReply lateBytes(LateText late)
{
    if (!late)
        return {};
    return [late = std::move(late)](const QByteArray& reply) { late(gbkDecode(reply)); };
}

// Every value a call passes into an await is named first: g++ 12 may destroy a temporary made
// inside a co_await expression twice.

enum class Route { Service, Web };

// The one await behind every text call: the request on its route, bound to `context`.
QCoro::Task<std::optional<QString>> textReply(QObject* context, QString url, int timeoutMs, Route route, LateText late)
{
    const platform::Lifeline line = platform::lifeline(context);
    const platform::LateReply lateReply = lateBytes(std::move(late));
    std::optional<QByteArray> reply;
    // The web route takes no time-out here, so timeoutMs counts only for the service route.
    if (route == Route::Web)
        reply = co_await platform::webFetchBytes(line, url, lateReply);
    else
        reply = co_await platform::getBytes(line, url, timeoutMs, lateReply);
    co_return asText(reply);
}

// The same with the window of `window` held until the reply is there.
QCoro::Task<std::optional<QString>> heldTextReply(QWidget* window, QString url, int timeoutMs, Route route,
                                                  LateText late)
{
    // Lives in the coroutine frame, so the hold lasts across the await and ends when this
    // coroutine does, with or without a reply.
    const platform::WindowLock hold(window);
    const std::optional<QString> reply = co_await textReply(window, url, timeoutMs, route, late);
    co_return reply;
}
} // namespace

QCoro::Task<std::optional<QString>> serviceText(QObject* context, ServiceCall call)
{
    return textReply(context, urlFor(call), call.timeoutMs, Route::Service, {});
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
    return textReply(context, urlFor(call), call.timeoutMs, Route::Web, {});
}

QCoro::Task<std::optional<QString>> heldServiceText(QWidget* window, ServiceCall call)
{
    return heldTextReply(window, urlFor(call), call.timeoutMs, Route::Service, {});
}

// Builds its URL from the given credentials instead of going through urlFor, which would put in
// those of the current user.
QCoro::Task<std::optional<QString>> heldServiceTextAs(QWidget* window, ServiceCall call, Credentials credentials)
{
    return heldTextReply(window, call.url(serverTable(), credentials), call.timeoutMs, Route::Service, {});
}

QCoro::Task<std::optional<QString>> heldWebText(QWidget* window, ServiceCall call)
{
    return heldTextReply(window, urlFor(call), call.timeoutMs, Route::Web, {});
}

QCoro::Task<std::optional<QString>> serviceTextBeyond(QObject* context, ServiceCall call, LateText late)
{
    return textReply(context, urlFor(call), call.timeoutMs, Route::Service, std::move(late));
}

QCoro::Task<std::optional<QString>> heldServiceTextBeyond(QWidget* window, ServiceCall call, LateText late)
{
    return heldTextReply(window, urlFor(call), call.timeoutMs, Route::Service, std::move(late));
}

QCoro::Task<std::optional<QString>> webTextBeyond(QObject* context, ServiceCall call, LateText late)
{
    return textReply(context, urlFor(call), call.timeoutMs, Route::Web, std::move(late));
}

} // namespace lanque
