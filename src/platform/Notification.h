#pragma once
#include <QString>

#include <functional>

namespace lanque::platform {

// A desktop notification: the client shows one when a code arrives while its main window is not
// the active window. It goes to the desktop's notification service (org.freedesktop.Notifications
// on the session bus); where there is none, it is the tray icon's message, and where the desktop
// has no system tray either it is skipped quietly. Callable from any thread (shown on the window thread).
void showNotification(const QString& title, const QString& text);

struct ShownNotification {
    QString title;
    QString text;
};
using NotificationHandler = std::function<void(const ShownNotification& notification)>;

// Replaces the tray message (tests). An empty handler brings the real one back.
void setNotificationHandler(NotificationHandler handler);

// The body as the desktop's notification service gets it: that service reads "&", "<" and ">"
// as markup, and an SMS is written by whoever sent it, so its text is escaped to show as written.
QString notificationBody(const QString& text);

} // namespace lanque::platform
