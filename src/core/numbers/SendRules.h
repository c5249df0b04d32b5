#pragma once
#include <QDateTime>
#include <QString>

#include <optional>

namespace lanque {

// The rules of the send page ("发短信"): the number held there, the result of its send and the
// checks before a send.

namespace sendStatus {
inline const QString Sent = QStringLiteral("发送成功");
inline const QString Failed = QStringLiteral("发送失败");
inline const QString Stopped = QStringLiteral("已停止获取原因：180秒内未取到发送结果");
} // namespace sendStatus

// What the send-result poller does on a pass, from the chosen project item and the number, status
// and time-of-taking boxes.
enum class SendPollStep {
    Wait,   // no number held, a final status, or a status the poller leaves alone
    GiveUp, // more than 180 whole seconds since the take: the status becomes sendStatus::Stopped
    Poll,   // the status is empty or still says "没有收到短信"
};
SendPollStep sendPollStep(const QString& projectItem, const QString& number, const QString& status,
                          const QString& takenAtText, const QDateTime& now);

// What a poll reply ("/yh_qm/") changes: without "|" the reply becomes the status; "1|order|text"
// is the send result when the text says "成功" or "失败", else an SMS received on the number (the
// status stays, so polling goes on). Any other reply, and a "1|" reply without its third field,
// changes nothing.
struct SendPollOutcome {
    std::optional<QString> status;
    std::optional<QString> sms;
};
SendPollOutcome sendPollOutcome(const QString& reply);

// A phone number typed on the send page counts when more than 6 bytes remain once every blank is
// removed ("138 1234" does, "123456" does not).
bool sendNumberLongEnough(const QString& text);

// The checks before a send, in order; the message for the user, or "" when the send may go.
QString sendCheckMessage(const QString& number, const QString& sendTo, const QString& text);

} // namespace lanque
