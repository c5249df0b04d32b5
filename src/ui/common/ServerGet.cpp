#include "ui/common/ServerGet.h"

#include "platform/WindowLock.h"
#include "platform/base/ServiceCall.h"
#include "platform/base/WindowThread.h"

#include <QPointer>
#include <QWidget>

namespace lanque {

namespace {
// The URL of the call for the signed-in user, read on the window thread; nothing when the
// context is gone or the worker is stopping.
std::optional<QString> signedInUrl(QObject* context, const ServiceCall& call)
{
    return platform::onWindowThread<std::optional<QString>>(
        context,
        [call] {
            const CurrentUser& user = currentUser();
            return std::optional<QString>(call.url(serverTable(), {user.userName, user.password}));
        },
        std::nullopt);
}

std::optional<QString> held(QWidget* window, const std::function<QString()>& request)
{
    QPointer<QWidget> self(window);
    platform::WindowLock lock(window);
    QString reply = request();
    if (!self)
        return std::nullopt;
    return reply;
}
} // namespace

QString serverGet(QObject* context, const ServiceCall& call)
{
    const std::optional<QString> url = signedInUrl(context, call);
    return url ? platform::serviceGet(*url, call.timeoutMs) : QString();
}

QByteArray serverGetBytes(QObject* context, const ServiceCall& call)
{
    const std::optional<QString> url = signedInUrl(context, call);
    return url ? platform::serviceGetBytes(*url, call.timeoutMs) : QByteArray();
}

QString webGet(QObject* context, const ServiceCall& call)
{
    const std::optional<QString> url = signedInUrl(context, call);
    return url ? platform::webFetchText(*url) : QString();
}

std::optional<QString> heldServerGet(QWidget* window, const ServiceCall& call)
{
    return held(window, [window, &call] { return serverGet(window, call); });
}

std::optional<QString> heldWebGet(QWidget* window, const ServiceCall& call)
{
    return held(window, [window, &call] { return webGet(window, call); });
}

} // namespace lanque
