#pragma once
#include "core/service/ServiceCalls.h"

#include <QString>

namespace lanque::platform {

// One GET of the service, the way every handler makes it: its own HttpRequest, the four
// time-outs, no body, the reply as GBK text ("" when nothing came back). On the window thread the
// windows keep painting while it waits; on a worker the worker's stop request ends it.
QString serviceGet(const QString& url, int timeoutMs = ServiceTimeoutMs);
// The same with the reply's bytes as they came (a picture); empty when nothing came back.
QByteArray serviceGetBytes(const QString& url, int timeoutMs = ServiceTimeoutMs);

// The same through WebFetch (browser-like headers, 15-second time-outs), the body as GBK text.
QString webFetchText(const QString& url);

} // namespace lanque::platform
