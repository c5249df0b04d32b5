// Replies that come just under and just over each request time-out of the client, and a reply
// that trickles in for longer than a request may last. The take and the send hold their page
// while they wait, the code poller waits on its worker; the take and the poll run side by side
// here, so that each pair costs one time-out of test time. Network time-outs are never sped up:
// these waits are real.
#include "GuiTestSupport.h"
#include "TakePageTestBase.h"

#include "core/numbers/NumberRows.h"
#include "core/service/ServiceCalls.h"
#include "service/DemoData.h"
#include "service/EndpointReply.h"
#include "ui/main/SendPage.h"
#include "ui/numbers/NumberRowModel.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using namespace lanque;
using namespace lanque::test;

namespace {
// How far from a time-out the slow replies come.
constexpr int Margin = 1500;
// What a request may overrun its time-out by: the transfer loop's turn and a busy machine.
constexpr int Slack = 3000;
// A request that keeps receiving is held until the sum of its four phase time-outs.
constexpr int TotalDeadlineMs = 4 * ServiceTimeoutMs;

service::Fault lateReply(int delayMs, const QString& text)
{
    service::Fault fault;
    fault.delayMs = delayMs;
    fault.reply = service::EndpointReply::text(text).body;
    return fault;
}
} // namespace

class SlowReplyTest : public TakePageTestBase {
    Q_OBJECT
  public:
    // The 180 s a number is polled for last 90 s: longer than any wait here.
    SlowReplyTest() : TakePageTestBase(2) {}

  private:
    // Polls of one order so far.
    int pollsOf(const QString& order)
    {
        int count = 0;
        for (const auto& request : service().requestsTo("/yh_qm/"))
            count += request.value(QStringLiteral("order")) == order ? 1 : 0;
        return count;
    }
    // A take of two numbers in one batch (a take first gives back every listed number, so the
    // number polled meanwhile must come from the same batch): the first take request is answered
    // as usual, the second gets `secondTake`, and the first poll of the first number gets
    // `firstPoll`. Returns that number's order once its poll has reached the service, the take
    // still running; "" when that did not happen.
    QString takeTwoWith(const service::Fault& secondTake, const service::Fault& firstPoll)
    {
        service().addFault("/yh_qh/", service::Fault{});
        service().addFault("/yh_qh/", secondTake);
        service().addFault("/yh_qm/", firstPoll);
        startTake(2);
        if (!QTest::qWaitFor([this] { return rows()->count() >= 1; }, ServiceTimeoutMs))
            return {};
        const QString order = rows()->at(0).cell(numberColumn::Order);
        if (!QTest::qWaitFor([&] { return pollsOf(order) >= 1; }, 10000))
            return {};
        return order;
    }
    bool takeUsable() const
    {
        return window->isEnabled() &&
               findControl<QPushButton>(window, QStringLiteral("按钮_取号_获取号码"))->isEnabled();
    }
    QString firstState() const { return rows()->at(0).cell(numberColumn::State); }
    QString firstCode() const { return rows()->at(0).cell(numberColumn::Code); }
    // The second take of takeTwoWith is given up at `limitMs` after the click, adding no row and
    // showing nothing, and the page is usable; the poll that was given up too is followed by the
    // next poll, the row is as it was, and the SMS that comes now reaches it.
    void takeGivesUpAtThenPollGoesOn(const QElapsedTimer& clicked, int limitMs, const QString& order)
    {
        QVERIFY(waitTakeEnded(limitMs + Slack));
        QVERIFY2(clicked.elapsed() >= limitMs && clicked.elapsed() < limitMs + Slack,
                 qPrintable(QString::number(clicked.elapsed())));
        QVERIFY(takeUsable());
        QCOMPARE(rows()->count(), 1);
        QVERIFY(messages->texts().isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return pollsOf(order) >= 2; }, Slack + 5000));
        QCOMPARE(rows()->at(0).cell(numberColumn::Order), order);
        QVERIFY(firstState() != rowState::Arrived);
        QVERIFY(service().state().deliverSmsNow(order, QStringLiteral("验证码 864209")));
        QTRY_COMPARE_WITH_TIMEOUT(firstState(), rowState::Arrived, 10000);
        QCOMPARE(firstCode(), QStringLiteral("864209"));
    }

  private Q_SLOTS:
    void init()
    {
        TakePageTestBase::init();
        releaseHeldNumbers();
    }

    void takeAndPollUseRepliesJustUnderTheTimeOut()
    {
        QVERIFY(open());
        QElapsedTimer clicked;
        clicked.start();
        service::Fault slow;
        slow.delayMs = ServiceTimeoutMs - Margin;
        const QString order = takeTwoWith(slow, slow);
        QVERIFY(!order.isEmpty());
        // The SMS is there before the slow poll answers: that poll brings it.
        QVERIFY(service().state().deliverSmsNow(order, QStringLiteral("验证码 246810")));

        QVERIFY(waitTakeEnded(ServiceTimeoutMs + Slack));
        QVERIFY2(clicked.elapsed() >= ServiceTimeoutMs - Margin, qPrintable(QString::number(clicked.elapsed())));
        QVERIFY(takeUsable());
        QCOMPARE(rows()->count(), 2);
        QVERIFY(messages->texts().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(firstState(), rowState::Arrived, Slack);
        QCOMPARE(firstCode(), QStringLiteral("246810"));
        QCOMPARE(pollsOf(order), 1);
    }

    void takeAndPollGiveUpOnRepliesJustOverTheTimeOut()
    {
        QVERIFY(open());
        QElapsedTimer clicked;
        clicked.start();
        // Late answers that would be wrong to use: a number the client never took, and an SMS.
        const QString order =
            takeTwoWith(lateReply(ServiceTimeoutMs + Margin, QStringLiteral("1|99999999|13800001111")),
                        lateReply(ServiceTimeoutMs + Margin, QStringLiteral("1|0|验证码 111111")));
        QVERIFY(!order.isEmpty());

        takeGivesUpAtThenPollGoesOn(clicked, ServiceTimeoutMs, order);
    }

    void aTrickleOutlastingTheRequestIsCutAtItsTotalDeadline()
    {
        QVERIFY(open());
        QElapsedTimer clicked;
        clicked.start();
        // A byte every 1.5 s never leaves a request quiet for its 15 s time-out, and the replies
        // would take 75 s and more in all.
        const QByteArray padding(50, ' ');
        service::Fault trickle;
        trickle.action = service::Fault::Action::Trickle;
        trickle.byteIntervalMs = 1500;
        trickle.reply = QByteArray("1|99999999|13800001111") + padding;
        service::Fault pollTrickle = trickle;
        pollTrickle.reply = service::EndpointReply::text(QStringLiteral("1|0|验证码 111111")).body + padding;
        const QString order = takeTwoWith(trickle, pollTrickle);
        QVERIFY(!order.isEmpty());

        takeGivesUpAtThenPollGoesOn(clicked, TotalDeadlineMs, order);
    }

    void sendAroundItsOwnTimeOut_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("shown");
        QTest::newRow("just under") << calls::SendTimeoutMs - Margin << QStringLiteral("提交成功，请等待发送结果");
        QTest::newRow("just over") << calls::SendTimeoutMs + Margin << QString();
    }
    void sendAroundItsOwnTimeOut()
    {
        QFETCH(int, delayMs);
        QFETCH(QString, shown);
        setFavourites({service::DemoData::SendingProjectId});
        window = openActivatedMainWindow();
        QVERIFY(window);
        QTRY_VERIFY(combo("组合框_发送号码")->count() > 0);
        click("按钮_发短信_获取号码");
        QVERIFY(settle());
        QVERIFY(!edit("编辑框_发短信_获取号码")->text().isEmpty());
        typeText(box("编辑框_发短信_发送内容"), QStringLiteral("DL"));
        messages->clear();
        service().delayReply("/fdx_tj/", delayMs);

        QElapsedTimer held;
        held.start();
        click("按钮_发短信_提交发短信内容");
        QVERIFY(settle());
        const qint64 ms = held.elapsed();
        const int expected = std::min(delayMs, calls::SendTimeoutMs);
        QVERIFY2(ms >= expected - 500 && ms < expected + Slack, qPrintable(QString::number(ms)));
        // The reply, or the empty text of no reply; the page usable again.
        QCOMPARE(messages->texts(), QStringList{shown});
        QVERIFY(window->isEnabled());
        QVERIFY(findControl<QPushButton>(window, QStringLiteral("按钮_发短信_提交发短信内容"))->isEnabled());
    }
};

QTEST_MAIN(SlowReplyTest)
#include "SlowReplyTest.moc"
