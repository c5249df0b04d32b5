#include "ui/common/ServerGet.h"

#include "platform/WindowLock.h"
#include "platform/base/ServiceCall.h"
#include "platform/base/WindowThread.h"

#include <QPointer>
#include <QWidget>

namespace lanque {

namespace {
// The call's URL, read on the window thread; nothing when the context is gone or the worker stops.
std::optional<QString> callUrl(QObject* context, const ServiceCall& call)
{
    return platform::onWindowThread<std::optional<QString>>(
        context,
        [call] {
            const CurrentUser& user = currentUser();
            return std::optional<QString>(call.url(serverTable(), {user.userName, user.password}));
        },
        std::nullopt);
}
} // namespace

QString serverGet(QObject* context, const ServiceCall& call)
{
    const auto url = callUrl(context, call);
    return url ? platform::serviceGet(*url, call.timeoutMs) : QString();
}

QByteArray serverGetBytes(QObject* context, const ServiceCall& call)
{
    const auto url = callUrl(context, call);
    return url ? platform::serviceGetBytes(*url, call.timeoutMs) : QByteArray();
}

std::optional<QString> heldServerGet(QWidget* widget, const ServiceCall& call)
{
    QPointer<QWidget> self(widget);
    platform::WindowLock lock(widget);
    QString reply = serverGet(widget, call);
    if (!self)
        return std::nullopt;
    return reply;
}

} // namespace lanque
