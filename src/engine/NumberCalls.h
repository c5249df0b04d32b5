#pragma once
#include "core/service/ServiceCalls.h"
#include "platform/base/Async.h"

#include <QString>

#include <functional>
#include <optional>

namespace lanque {

// What becomes of a reply that came after its handler had gone (a take whose page closed).
using LateText = std::function<void(const QString& reply)>;

// A call of the service bound to `line` instead of an object (a poller's run, which its stop
// cuts): the URL for the signed-in user on the current servers, the reply as GBK text ("" when
// nothing came back); nothing, at once, when the line is cut meanwhile. With `late`, a call the
// service may act on runs to its end beyond a cut line, and `late` receives its reply.
QCoro::Task<std::optional<QString>> serviceTextOn(platform::Lifeline line, ServiceCall call, LateText late = {});

// What becomes of a take (or a re-use) whose page went while it waited: a number the service
// gave meanwhile is shown nowhere, so it is released at once for `projectId`, bound to nothing.
LateText releaseLateTake(QString projectId);

} // namespace lanque
