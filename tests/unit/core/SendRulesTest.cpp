/*
 * Pins the rules around sending a message from a held number: what must be filled in before a
 * send, when a row is polled afterwards, how each poll reply changes it, and which values the
 * option lists stand for. sendCheckMessage comes before the send; sendPollStep then looks at the
 * row's texts and age, and sendPollOutcome turns the reply into a new status or a received
 * message.
 */
#include "core/numbers/SendRules.h"
#include "core/numbers/OptionLists.h"
#include "core/service/ProjectItem.h"
#include "core/text/DateTimeText.h"

#include <gtest/gtest.h>

using namespace lanque;

namespace {
// The number in brackets matters to polling: rows with 2001 and 1000 are followed, a row with 999
// is not.
const QString project = QStringLiteral("[2001]山海银行解绑 - {价格}：1.00 - (发短信)");
const QString number = QStringLiteral("13800138000");
} // namespace

TEST(SendRules, PollSteps)
{
    // Starting at 23:59:30, 180 seconds later is 00:02:30 on the next day, so the age has to be
    // worked out from the full date and not from the time of day.
    const QDateTime taken(QDate(2026, 12, 13), QTime(23, 59, 30));
    const QString at = dateTimeText(taken);
    const QString waiting = QStringLiteral("没有收到短信，正在等待发送结果");
    // An empty status or one that begins with 没有收到短信 is polled until the limit. Another text such
    // as 订单不存在 stops the polling, but the row is still given up after 180 s. Sent, failed and
    // stopped are final: they wait even at that age. A taking time that cannot be read, such as
    // 刚才, also means waiting.
    struct Case {
        QString project, number, status, takenAt;
        int secondsLater;
        SendPollStep step;
    } cases[] = {
        {project, number, QString(), at, 0, SendPollStep::Poll},
        {project, number, waiting, at, 180, SendPollStep::Poll}, // exactly 180 s: still asked
        {project, number, waiting, at, 181, SendPollStep::GiveUp},
        {project, number, QString(), at, 181, SendPollStep::GiveUp},
        {project, number, QStringLiteral("订单不存在"), at, 10, SendPollStep::Wait},
        {project, number, QStringLiteral("订单不存在"), at, 200, SendPollStep::GiveUp},
        {project, number, sendStatus::Sent, at, 10, SendPollStep::Wait},
        {project, number, sendStatus::Failed, at, 200, SendPollStep::Wait},
        {project, number, sendStatus::Stopped, at, 200, SendPollStep::Wait},
        {project, QString(), QString(), at, 10, SendPollStep::Wait}, // no number held
        {project, number, QString(), QString(), 10, SendPollStep::Wait},
        {project, number, QString(), QStringLiteral("刚才"), 10, SendPollStep::Wait},
        {projectItem::NoSendingFavourites, number, QString(), at, 10, SendPollStep::Wait},
        {QStringLiteral("[999]旧项目"), number, QString(), at, 10, SendPollStep::Wait},
        // A number taken for project 1000 is followed too.
        {QStringLiteral("[1000]项目"), number, QString(), at, 10, SendPollStep::Poll},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sendPollStep(c.project, c.number, c.status, c.takenAt, taken.addSecs(c.secondsLater)), c.step)
            << c.project.toStdString() << " / " << c.status.toStdString() << " / " << c.secondsLater;
}

TEST(SendRules, PollReplies)
{
    using Text = std::optional<QString>;
    struct Case {
        QString reply;
        // An unset value is not the same as an empty one: the empty reply sets the status to an
        // empty text, while "0|订单不存在" sets neither field. A third field with neither 成功 nor 失败 in
        // it is taken as a received message, and the status is then left unset.
        Text status, sms;
    } cases[] = {
        {QStringLiteral("没有收到短信，请先发送短信"), QStringLiteral("没有收到短信，请先发送短信"), {}},
        {QString(), QString(), {}}, // a failed poll empties the status
        {QStringLiteral("1|26041500001|短信发送成功"), sendStatus::Sent, {}},
        {QStringLiteral("1|26041500001|短信发送失败，对方号码拒收"), sendStatus::Failed, {}},
        {QStringLiteral("1|26041500001|【山海银行】请回复 确认 办理"),
         {},
         QStringLiteral("【山海银行】请回复 确认 办理")},
        {QStringLiteral("1|26041500001|失败了也算成功"), sendStatus::Sent, {}}, // "成功" is asked first
        {QStringLiteral("1|26041500001"), {}, {}},
        {QStringLiteral("0|订单不存在"), {}, {}},
    };
    for (const auto& c : cases) {
        const SendPollOutcome outcome = sendPollOutcome(c.reply);
        EXPECT_EQ(outcome.status, c.status) << c.reply.toStdString();
        EXPECT_EQ(outcome.sms, c.sms) << c.reply.toStdString();
    }
}

TEST(SendRules, ChecksBeforeASend)
{
    // The checks run in the order number, recipient, text, and the first failure is reported, so a
    // form left wholly empty complains about the number. Spaces are taken out before measuring: "
    // 12 34 56 " is six bytes and fails, "138 1234" is seven and passes. Text made only of spaces
    // counts as empty, but spaces within real text do no harm.
    struct Case {
        QString number, sendTo, text, message;
    } cases[] = {
        {QStringLiteral("138 1234"), QStringLiteral("10690000123"), QStringLiteral("解绑"), QString()},
        {QStringLiteral("123456"), QStringLiteral("10690000123"), QStringLiteral("解绑"), QStringLiteral("手机号码错")},
        {QStringLiteral(" 12 34 56 "), QStringLiteral("10690000123"), QStringLiteral("解绑"),
         QStringLiteral("手机号码错")},
        {QStringLiteral("一二三"), QStringLiteral("1069"), QStringLiteral("解绑"),
         QStringLiteral("手机号码错")},                                                         // 6 bytes
        {QStringLiteral("一二三4"), QStringLiteral("1069"), QStringLiteral("解绑"), QString()}, // 7 bytes
        {QString(), QString(), QString(), QStringLiteral("手机号码错")},
        {number, QString(), QStringLiteral("解绑"), QStringLiteral("请选择发送号码")},
        {number, QStringLiteral("1069"), QStringLiteral("   "), QStringLiteral("请输入发送内容")},
        {number, QStringLiteral("1069"), QStringLiteral(" 解 绑 "), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sendCheckMessage(c.number, c.sendTo, c.text), c.message)
            << c.number.toStdString() << " / " << c.text.toStdString();
    // The length rule can also be asked alone, and it must agree with the check above on the same
    // numbers.
    EXPECT_TRUE(sendNumberLongEnough(QStringLiteral("138 1234")));
    EXPECT_FALSE(sendNumberLongEnough(QStringLiteral("123456")));
}

TEST(SendRules, OptionValues)
{
    EXPECT_EQ(optionLists::operatorItems(), (QStringList{QStringLiteral("默认"), QStringLiteral("移动"),
                                                         QStringLiteral("联通"), QStringLiteral("电信")}));
    EXPECT_EQ(optionLists::cardItems(),
              (QStringList{QStringLiteral("默认"), QStringLiteral("虚拟"), QStringLiteral("实卡")}));
    // The default at position 0 becomes an empty value and other positions become their own number
    // as text, so reordering a list whose values are positions changes what its entries mean.
    EXPECT_EQ(optionLists::positionValue(0), QString());
    EXPECT_EQ(optionLists::positionValue(3), QStringLiteral("3"));
    // A region is passed on by name instead, and its index serves only to recognise the default
    // entry at 0.
    EXPECT_EQ(optionLists::regionValue(0, QStringLiteral("默认")), QString());
    EXPECT_EQ(optionLists::regionValue(27, QStringLiteral("广东")), QStringLiteral("广东"));
}
