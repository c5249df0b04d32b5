/*
 * Turns an SMS outcome of the poller into an alert, a clipboard text and, for an inactive window,
 * a notification.
 */
#include "ui/numbers/CodePoller.h"

#include "core/numbers/NumberRows.h"
#include "data/SmsText.h"
#include "platform/Desktop.h"
#include "platform/Notification.h"

#include <QPointer>
#include <QWidget>

namespace lanque {

CodePoller::Heard announceSms(QWidget* owner)
{
    // `owner` is held as a plain pointer, so it must outlive the poller's use of this function.
    return [owner](const CodeOutcome& outcome) {
        if (outcome.kind != CodeOutcome::Kind::Sms)
            return;
        platform::playAlert();
        // Joined without a separator: "100" and "code 42" give "100code 42".
        platform::setClipboardText(outcome.number + outcome.text);
        if (!owner->window()->isActiveWindow())
            platform::showNotification(rowState::Arrived, smsNotificationText(outcome.number, outcome.text));
    };
}

QString smsNotificationText(const QString& number, const QString& sms)
{
    const QString code = codeInSms(sms);
    if (code.isEmpty())
        return number + QStringLiteral("：") + sms;
    return number + QStringLiteral(" 验证码：") + code;
}

} // namespace lanque
