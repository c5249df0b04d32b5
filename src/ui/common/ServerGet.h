#pragma once
#include "core/service/ServiceCalls.h"
#include "engine/NumberCalls.h"

#include "platform/base/Async.h"
#include "platform/base/ServiceCall.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace lanque {

// How the windows and pages call the service: the call's URL on the current servers with the
// signed-in user's name and password, one GET with all four time-outs at the call's time-out.
// The server choosers may change the number and code servers at any time, so the URL is made
// when the call starts.
//
// The reply comes as GBK text ("" when nothing came back).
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
// The same for credentials that are not the signed-in user's (yet): a sign-in, a registration.
QCoro::Task<std::optional<QString>> heldServiceTextAs(QWidget* window, ServiceCall call, Credentials credentials);
// A call the service may act on (a take, a payment): when `context` goes meanwhile the handler
// gets nothing at once, but the request runs to its end and `late` receives its reply (release a
// number taken after its window closed, refresh the account after a late payment).
QCoro::Task<std::optional<QString>> serviceTextBeyond(QObject* context, ServiceCall call, LateText late);
QCoro::Task<std::optional<QString>> heldServiceTextBeyond(QWidget* window, ServiceCall call, LateText late);
QCoro::Task<std::optional<QString>> webTextBeyond(QObject* context, ServiceCall call, LateText late);

} // namespace lanque
