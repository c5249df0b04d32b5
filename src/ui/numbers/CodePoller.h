#pragma once
#include "engine/CodePoller.h"
#include "ui/numbers/WindowLine.h"

#include <QString>

class QWidget;

namespace lanque {

// The desktop notification's text for an SMS that reached a number: the number and the code,
// or the number and the whole SMS when it holds no code. Every window that receives codes shows
// this one.
QString smsNotificationText(const QString& number, const QString& sms);

// How a window hears the code poller: when the SMS reaches its row it plays the alert, puts the
// number followed by the SMS on the clipboard and, while `owner`'s window is not the active
// window, shows a desktop notification.
CodePoller::Heard announceSms(QWidget* owner);

} // namespace lanque
