#pragma once
#include <QString>

#include <functional>

namespace lanque::platform {

// A desktop notification (a tray message): the client shows one when a code arrives while its
// main window is not the active window. Where the desktop has no system tray it is skipped
// quietly. Callable from any thread (shown on the window thread).
void showNotification(const QString& title, const QString& text);

struct ShownNotification {
    QString title;
    QString text;
};
using NotificationHandler = std::function<void(const ShownNotification& notification)>;

// Replaces the tray message (tests). An empty handler brings the real one back.
void setNotificationHandler(NotificationHandler handler);

} // namespace lanque::platform
