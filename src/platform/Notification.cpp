#include "platform/Notification.h"

#include "platform/Tray.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QMutex>
#include <QMutexLocker>
#include <QSystemTrayIcon>
#include <QVariantMap>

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

void showTrayMessage(const ShownNotification& n)
{
    QSystemTrayIcon* tray = processTrayIcon();
    if (!tray)
        return;
    // A message needs the icon shown; the main window shows it for its own life anyway.
    tray->show();
    tray->showMessage(n.title, n.text, QSystemTrayIcon::Information, MessageShownMs);
}

// Sent without waiting for the bus: the reply (or the bus's "no such service") comes back on the
// event loop, and only then does the tray message stand in.
void showReal(const ShownNotification& n)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        showTrayMessage(n);
        return;
    }
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The summary is plain text to the service; only the body is read as markup.
    notify << QCoreApplication::applicationName() << uint(0) << QStringLiteral("dialog-information") << n.title
           << notificationBody(n.text) << QStringList() << QVariantMap() << int(MessageShownMs);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(notify), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, qApp, [n](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError())
            showTrayMessage(n);
    });
}
} // namespace

QString notificationBody(const QString& text)
{
    return text.toHtmlEscaped();
}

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
