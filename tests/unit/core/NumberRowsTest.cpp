/*
 * Pins how replies about numbers are read and when a row is asked about again. parseTakeReply and
 * parseCodeReply split a reply at its bars and sort it by the leading field and the number of
 * fields. pollStep then decides from a row's state, the text of its taking time and the current
 * time; that text is in the form dateTimeText writes.
 */
#include "core/numbers/NumberRows.h"
#include "core/text/DateTimeText.h"

#include <gtest/gtest.h>

using namespace lanque;

TEST(NumberRows, TakeReplies)
{
    const QString order = QStringLiteral("88001");
    const QString number = QStringLiteral("13800138000");
    struct Case {
        QString reply;
        bool taken;
        QString order, number, refusal;
        // Kept apart from the refusal text, because "1|88001" leaves its text in refusal although
        // nothing was refused. In a real refusal the text is the last field, so both "0|余额不足" and
        // "0|0|号码已用完" give their final part, and a reply without bars is taken whole.
        bool refused; // a refusal to show
    } cases[] = {
        {QStringLiteral("1|88001|13800138000"), true, order, number, {}, false},
        {QStringLiteral("0|余额不足"), false, {}, {}, QStringLiteral("余额不足"), true},
        {QStringLiteral("0|0|号码已用完"), false, {}, {}, QStringLiteral("号码已用完"), true},
        {QString(), false, {}, {}, QString(), false},
        // A success without its number: nothing listed, and not a refusal either.
        {QStringLiteral("1|88001"), false, {}, {}, QStringLiteral("1|88001"), false},
        {QStringLiteral("系统维护中"), false, {}, {}, QStringLiteral("系统维护中"), true},
    };
    for (const auto& c : cases) {
        const TakeReply r = parseTakeReply(c.reply);
        EXPECT_EQ(r.taken, c.taken) << c.reply.toStdString();
        EXPECT_EQ(r.order, c.order);
        EXPECT_EQ(r.number, c.number);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(r.refused, c.refused) << c.reply.toStdString();
    }
}

TEST(NumberRows, CodeReplies)
{
    using Kind = CodeReply::Kind;
    // A reply without bars is progress and keeps its text, the empty reply included. A message
    // needs a leading 1 and a third field; other replies with bars are NoResult and their text is
    // dropped, so 等待中 does not come through.
    struct Case {
        QString reply;
        Kind kind;
        QString text;
    } cases[] = {
        {QStringLiteral("没有收到短信，请稍后"), Kind::Progress, QStringLiteral("没有收到短信，请稍后")},
        {QString(), Kind::Progress, QString()},
        {QStringLiteral("1|x|您的验证码是482913"), Kind::Sms, QStringLiteral("您的验证码是482913")},
        {QStringLiteral("1|x"), Kind::NoResult, QString()},
        {QStringLiteral("0|等待中"), Kind::NoResult, QString()},
    };
    for (const auto& c : cases) {
        const CodeReply r = parseCodeReply(c.reply);
        EXPECT_EQ(r.kind, c.kind) << c.reply.toStdString();
        EXPECT_EQ(r.text, c.text);
    }
}

TEST(NumberRows, PollStepsAndTheGiveUpLimit)
{
    // The time has no milliseconds, so its text loses nothing and the border at 180 s is exact.
    const QDateTime taken(QDate(2026, 12, 13), QTime(10, 0, 0));
    const QString at = dateTimeText(taken);
    // An empty state, Reading and Waiting are polled; arrived, stopped and unknown states are
    // skipped. A row without a taking time is skipped as well, since its age cannot be worked out.
    struct Case {
        QString state, takenAt;
        int secondsLater;
        PollStep step;
    } cases[] = {
        {QString(), at, 0, PollStep::Poll},
        {rowState::Reading, at, 180, PollStep::Poll}, // exactly 180 s: still asked
        {rowState::Reading, at, 181, PollStep::GiveUp},
        {rowState::Waiting, at, 10, PollStep::Poll},
        {rowState::Arrived, at, 10, PollStep::Skip},
        {rowState::Stopped, at, 10, PollStep::Skip},
        {QString(), QString(), 10, PollStep::Skip},
        {QStringLiteral("其他"), at, 10, PollStep::Skip},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pollStep(c.state, c.takenAt, taken.addSecs(c.secondsLater)), c.step)
            << c.state.toStdString() << " " << c.secondsLater;
}
