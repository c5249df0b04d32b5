#pragma once
#include "core/Globals.h"
#include "core/RequestUrl.h"
#include "platform/ServiceCall.h"

#include <QString>

class QObject;

namespace lanque {

// A field of ServerTable: &ServerTable::addr83, &ServerTable::numberServer, ...
using ServerAddress = QString ServerTable::*;

// How the main window and its workers call the service: "http://" + the address + the path
// ("/yh_gx/") + the signed-in user's name and password + the keys in order (values
// percent-encoded), one GET with all four time-outs at `timeoutMs`, the reply as GBK text; ""
// when nothing came back.
//
// `context` is the page or window making the call. A worker reads the address and the credentials
// through the window thread, since the server choosers may change the number and code servers
// at any time; when the context is gone or the worker is stopping, nothing is sent and the reply
// is "".
QString serverGet(QObject* context, ServerAddress address, const QString& path, const RequestKeys& keys = {},
                  int timeoutMs = ui::ServiceTimeoutMs);

} // namespace lanque
