/*
 * Sends service calls with the signed-in user's name and password in the URL and turns the GBK
 * replies into text. A caller awaits that text on its line; a reply that outlives the line goes to
 * a late handler instead. For takes, that handler releases the number by a call tied to no line.
 */
#include "engine/NumberCalls.h"

#include "core/Globals.h"
#include "core/numbers/NumberRows.h"
#include "core/text/Gbk.h"
#include "platform/base/ServiceCall.h"

namespace lanque {

namespace {
QString signedInUrl(const ServiceCall& call)
{
    const CurrentUser& user = currentUser();
    return call.url(serverTable(), {user.userName, user.password});
}

QCoro::Task<> sendUnbound(ServiceCall call)
{
    // Nothing waits for the reply: the number goes back whatever the service answers.
    co_await platform::getBytes(platform::Lifeline(), signedInUrl(call), call.timeoutMs);
}
} // namespace

QCoro::Task<std::optional<QString>> serviceTextOn(platform::Lifeline line, ServiceCall call, LateText late)
{
    platform::LateReply lateReply;
    // Without `late`, lateReply stays empty: a wrapper round an empty function would throw when
    // called.
    if (late)
        lateReply = [late = std::move(late)](const QByteArray& reply) { late(gbkDecode(reply)); };
    const QString url = signedInUrl(call);
    const std::optional<QByteArray> reply = co_await platform::getBytes(line, url, call.timeoutMs, lateReply);
    if (!reply)
        co_return std::nullopt;
    co_return gbkDecode(*reply);
}

LateText releaseLateTake(QString projectId)
{
    // Captured by value, since the handler runs after its page has gone.
    return [projectId](const QString& reply) {
        const TakeReply taken = parseTakeReply(reply);
        if (taken.taken)
            sendUnbound(calls::release(projectId, taken.number));
    };
}

} // namespace lanque
