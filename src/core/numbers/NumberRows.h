#pragma once
#include <QDateTime>
#include <QString>

namespace lanque {

// The columns of a row of the number list (the take page's "超级列表框_取码_列表框").
namespace numberColumn {
constexpr int Index = 0;     // "序号"
constexpr int Order = 1;     // "订单"
constexpr int Number = 2;    // "手机号码"
constexpr int Region = 3;    // "归属地"
constexpr int Code = 4;      // "验证码"
constexpr int State = 5;     // "状态"
constexpr int Sms = 6;       // "短信内容"
constexpr int TakenAt = 7;   // hidden: time of taking, as the client's date-time text
constexpr int ProjectId = 8; // hidden: the project the number was taken for
constexpr int Count = 9;
} // namespace numberColumn

namespace rowState {
inline const QString Reading = QStringLiteral("读取中");
inline const QString Waiting = QStringLiteral("没有收到短信");
inline const QString Arrived = QStringLiteral("短信已达到");
inline const QString StoppedMarker = QStringLiteral("已停止获取原因");
inline const QString Stopped = QStringLiteral("已停止获取原因：180秒内未取到短信");
} // namespace rowState

// A number is given up 180 whole seconds after it was taken.
constexpr int GiveUpSeconds = 180;

// The reply of a take ("/yh_qh/"): "1|order|number" on success, anything else a refusal whose
// message is the reply with every "0|" removed.
struct TakeReply {
    bool taken = false;
    QString order;
    QString number;
    QString refusal; // the message for the user ("" for an empty reply)
    // A refusal to show: field 1 is not "1" and something came back. A success that lacks its
    // order or number is not taken and not refused either.
    bool refused = false;
};
TakeReply parseTakeReply(const QString& reply);

// The reply of a poll ("/yh_qm/"): without "|" a progress or error text shown as it came; with
// "|" and field 1 "1" the SMS (field 3) has come; any other reply with "|" carries no result.
struct CodeReply {
    enum class Kind { Progress, Sms, NoResult };
    Kind kind = Kind::NoResult;
    QString text; // the progress text or the SMS
};
CodeReply parseCodeReply(const QString& reply);

// How long ago a number was taken, against the 180-second limit. Unknown for a time of taking
// that is missing or not the client's date-time text.
enum class TakenAge { Unknown, Within, Expired };
TakenAge takenAge(const QString& takenAtText, const QDateTime& now);

// What the poller does with a row on this pass.
enum class PollStep { Skip, GiveUp, Poll };
PollStep pollStep(const QString& state, const QString& takenAtText, const QDateTime& now);

} // namespace lanque
