#pragma once
#include "core/service/ServiceCalls.h"

#include "platform/base/Async.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace lanque::platform {

// One GET of the service, awaited: its own request with the four phase limits at `timeoutMs`, no
// body, the reply's bytes as they came ("" when nothing came back). Nothing, at once, when the
// line is cut meanwhile: the request is aborted then, unless `late` is given. A request the
// service may already have acted on (a take, a payment) passes `late`: it then runs to its end
// beyond the handler, and `late` receives its reply on the window thread.
using LateReply = std::function<void(const QByteArray& reply)>;
QCoro::Task<std::optional<QByteArray>> getBytes(Lifeline line, QString url, int timeoutMs = ServiceTimeoutMs,
                                                LateReply late = {});
// The same with the reply's status (0 when nothing came back), for a file whose error page must
// never be taken for it.
struct HttpReply {
    int status = 0;
    QByteArray body;
};
QCoro::Task<std::optional<HttpReply>> getReply(Lifeline line, QString url, int timeoutMs = ServiceTimeoutMs);
// The same through WebFetch (browser-like headers, 15-second time-outs).
QCoro::Task<std::optional<QByteArray>> webFetchBytes(Lifeline line, QString url, LateReply late = {});

} // namespace lanque::platform
