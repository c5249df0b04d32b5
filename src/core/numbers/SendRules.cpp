#include "SendRules.h"

#include "core/numbers/NumberRows.h"
#include "core/service/ProjectItem.h"
#include "core/text/DateTimeText.h"
#include "core/text/Gbk.h"
#include "core/text/Text.h"

namespace lanque {

namespace {
const QString NoSmsYet = QStringLiteral("没有收到短信");
} // namespace

SendPollStep sendPollStep(const QString& projectItem, const QString& number, const QString& status,
                          const QString& takenAtText, const QDateTime& now)
{
    // The number was taken for a chosen project (id 1000 up), so it is followed for such a project.
    if (!projectItem::isChosen(projectItem) || number.isEmpty() || takenAtText.isEmpty())
        return SendPollStep::Wait;
    if (status.contains(rowState::StoppedMarker) || status.contains(QStringLiteral("成功")) ||
        status.contains(QStringLiteral("失败")))
        return SendPollStep::Wait;
    switch (takenAge(takenAtText, now)) {
    case TakenAge::Unknown:
        return SendPollStep::Wait;
    case TakenAge::Expired:
        return SendPollStep::GiveUp;
    case TakenAge::Within:
        break;
    }
    if (status.isEmpty() || status.contains(NoSmsYet))
        return SendPollStep::Poll;
    return SendPollStep::Wait;
}

SendPollOutcome sendPollOutcome(const QString& reply)
{
    SendPollOutcome outcome;
    if (!reply.contains(QLatin1Char('|'))) {
        outcome.status = reply;
        return outcome;
    }
    const Fields fields(reply);
    if (fields.at(1) != QStringLiteral("1") || fields.count() < 3)
        return outcome;
    const QString text = fields.at(3);
    if (text.contains(QStringLiteral("成功")))
        outcome.status = sendStatus::Sent;
    else if (text.contains(QStringLiteral("失败")))
        outcome.status = sendStatus::Failed;
    else
        outcome.sms = text;
    return outcome;
}

bool sendNumberLongEnough(const QString& text)
{
    return gbkLength(removeBlanks(text)) > 6;
}

QString sendCheckMessage(const QString& number, const QString& sendTo, const QString& text)
{
    if (!sendNumberLongEnough(number))
        return QStringLiteral("手机号码错");
    if (sendTo.isEmpty())
        return QStringLiteral("请选择发送号码");
    if (removeBlanks(text).isEmpty())
        return QStringLiteral("请输入发送内容");
    return {};
}

} // namespace lanque
