#pragma once
#include "core/service/ServiceCalls.h"

#include "platform/base/Async.h"
#include "platform/base/ServiceCall.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace lanque {

// How the main window and its workers call the service: the call's URL on the current servers
// with the signed-in user's name and password, one GET with all four time-outs at the call's
// time-out, the reply as GBK text; "" when nothing came back.
//
// `context` is the page or window making the call. A worker reads the address and the credentials
// through the window thread, since the server choosers may change the number and code servers
// at any time; when the context is gone or the worker is stopping, nothing is sent and the reply
// is "".
QString serverGet(QObject* context, const ServiceCall& call);
// The same with the reply's bytes as they came (a picture).
QByteArray serverGetBytes(QObject* context, const ServiceCall& call);

// The same through the one-shot web fetch (its browser-like headers and 15-second time-outs), the
// way the channel and rental windows call their servers.
QString webGet(QObject* context, const ServiceCall& call);

// A handler's request with its window held (disabled, still painting) until the reply is there.
// Nothing when the window went away meanwhile: the handler then ends at once.
std::optional<QString> heldServerGet(QWidget* window, const ServiceCall& call);
// A request that a handler makes on the window thread (`request` runs the transfer), ended at once
// when `window` is closed meanwhile. Nothing when the window was closed or went away: the handler
// then ends at once.
std::optional<QString> untilClosed(QWidget* window, const std::function<QString()>& request);
std::optional<QString> heldWebGet(QWidget* window, const ServiceCall& call);

// The awaited calls of the asynchronous handlers. The URL is made when the call starts, for the
// signed-in user on the current servers; the reply comes as GBK text ("" when nothing came back).
// Nothing when `context` went (or its window was closed) meanwhile: the request is aborted and the
// handler returns at once.
QCoro::Task<std::optional<QString>> serviceText(QObject* context, ServiceCall call);
QCoro::Task<std::optional<QByteArray>> serviceBytes(QObject* context, ServiceCall call);
// Through the one-shot web fetch, the way the channel and rental windows call their servers.
QCoro::Task<std::optional<QString>> webText(QObject* context, ServiceCall call);
// The same with the window of `window` disabled (still painting) until the reply is there, so a
// second click or key while it waits is dropped.
QCoro::Task<std::optional<QString>> heldServiceText(QWidget* window, ServiceCall call);
QCoro::Task<std::optional<QString>> heldWebText(QWidget* window, ServiceCall call);
// A call the service may act on (a take, a payment): when `context` goes meanwhile the handler
// gets nothing at once, but the request runs to its end and `late` receives its reply (release a
// number taken after its window closed, refresh the account after a late payment).
using LateText = std::function<void(const QString& reply)>;
QCoro::Task<std::optional<QString>> serviceTextBeyond(QObject* context, ServiceCall call, LateText late);
QCoro::Task<std::optional<QString>> heldServiceTextBeyond(QWidget* window, ServiceCall call, LateText late);
QCoro::Task<std::optional<QString>> webTextBeyond(QObject* context, ServiceCall call, LateText late);

} // namespace lanque
