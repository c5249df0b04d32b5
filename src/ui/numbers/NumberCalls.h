#pragma once
#include "core/service/ServiceCalls.h"
#include "platform/base/Async.h"
#include "ui/common/ServerGet.h"

#include <QString>

#include <optional>

namespace lanque {

// A call of the service bound to `line` instead of an object (a poller's run, which its stop
// cuts): the URL for the signed-in user on the current servers, the reply as GBK text ("" when
// nothing came back); nothing, at once, when the line is cut meanwhile.
QCoro::Task<std::optional<QString>> serviceTextOn(platform::Lifeline line, ServiceCall call);

// What becomes of a take (or a re-use) whose page went while it waited: a number the service
// gave meanwhile is shown nowhere, so it is released at once for `projectId`, bound to nothing.
LateText releaseLateTake(QString projectId);

} // namespace lanque
