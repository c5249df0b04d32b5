#include "platform/Notification.h"

#include "platform/Skin.h"
#include "platform/base/WindowThread.h"

#include <QApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSystemTrayIcon>

namespace lanque::platform {
namespace {
// How long the desktop keeps the message up.
constexpr int MessageShownMs = 10000;

QMutex handlerMutex;
NotificationHandler& handler()
{
    static NotificationHandler h;
    return h;
}

void showReal(const ShownNotification& n)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // One tray icon for the process, created on the window thread on first use.
    static QSystemTrayIcon* tray = [] {
        auto* icon = new QSystemTrayIcon(appIcon(), qApp);
        icon->setToolTip(QStringLiteral("岚雀接码"));
        icon->show();
        return icon;
    }();
    tray->showMessage(n.title, n.text, QSystemTrayIcon::Information, MessageShownMs);
}
} // namespace

void setNotificationHandler(NotificationHandler h)
{
    QMutexLocker lock(&handlerMutex);
    handler() = std::move(h);
}

void showNotification(const QString& title, const QString& text)
{
    const ShownNotification n{title, text};
    postToWindowThread(qApp, [n] {
        NotificationHandler h;
        {
            QMutexLocker lock(&handlerMutex);
            h = handler();
        }
        if (h)
            h(n);
        else
            showReal(n);
    });
}

} // namespace lanque::platform
