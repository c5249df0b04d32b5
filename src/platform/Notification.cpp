#include "platform/Notification.h"

#include "platform/Tray.h"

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
    QSystemTrayIcon* tray = processTrayIcon();
    if (!tray)
        return;
    // A message needs the icon shown; the main window shows it for its own life anyway.
    tray->show();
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
    // Shown on the event loop's next turn, after the row that it tells of.
    QMetaObject::invokeMethod(
        qApp,
        [n] {
            NotificationHandler h;
            {
                QMutexLocker lock(&handlerMutex);
                h = handler();
            }
            if (h)
                h(n);
            else
                showReal(n);
        },
        Qt::QueuedConnection);
}

} // namespace lanque::platform
