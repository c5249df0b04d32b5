// The take page and its code poller against a service that misbehaves: silent, slow, garbage,
// invalid GBK, a 10 MB reply, a connection cut off mid-reply, a reply trickling in byte by byte.
// Whatever comes back, the client never crashes, never waits past the request's time-out, keeps
// the window usable and loses or mixes up no number the user holds; once the service is well
// again everything works as before.
#include "GuiTestSupport.h"
#include "TakePageTestBase.h"

#include "core/numbers/NumberRows.h"
#include "core/service/ServiceCalls.h"
#include "service/DemoData.h"
#include "ui/main/TakePage.h"
#include "ui/numbers/CodePoller.h"
#include "ui/numbers/NumberRowModel.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace lanque;
using namespace lanque::test;

namespace {
// The longest a faulty request may hold the page: the service time-out and some slack.
constexpr int FaultDeadlineMs = ServiceTimeoutMs + 5000;

using Plant = std::function<void(service::LocalService&, const std::string& endpoint)>;

QByteArray garbage()
{
    QByteArray bytes(4096, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919 + 13) % 251); // every byte value, "|" and NUL too
    return bytes;
}
} // namespace

Q_DECLARE_METATYPE(Plant)

class ServiceFaultTest : public TakePageTestBase {
    Q_OBJECT
  public:
    ServiceFaultTest() : TakePageTestBase(50) {}

  private:
    static void faults()
    {
        QTest::addColumn<Plant>("plant");
        // Whether the reply still comes whole within the time-out, and is used.
        QTest::addColumn<bool>("answered");
        QTest::newRow("silent") << Plant([](service::LocalService& s, const std::string& e) {
            s.answerNothing(e, ServiceTimeoutMs + 3000);
        }) << false;
        QTest::newRow("slow, under the time-out")
            << Plant([](service::LocalService& s, const std::string& e) { s.delayReply(e, 2000); }) << true;
        QTest::newRow("garbage") << Plant([](service::LocalService& s, const std::string& e) {
            s.setRawReply(e, garbage());
        }) << false;
        // "正在" and then bytes that are no GBK, ending in half a character.
        QTest::newRow("invalid GBK") << Plant([](service::LocalService& s, const std::string& e) {
            s.setRawReply(e, QByteArray("\xd5\xfd\xd4\xda\x81\x20\xff\xfe\xa1", 9));
        }) << false;
        QTest::newRow("10 MB") << Plant([](service::LocalService& s, const std::string& e) {
            s.setRawReply(e, QByteArray(10 * 1024 * 1024, '7'));
        }) << false;
        QTest::newRow("closed without a reply")
            << Plant([](service::LocalService& s, const std::string& e) { s.closeWithoutReply(e); }) << false;
        QTest::newRow("cut off mid-reply")
            << Plant([](service::LocalService& s, const std::string& e) { s.cutOffReply(e); }) << false;
        // The service's own reply a byte every 50 ms: one to two seconds in all. A trickle that
        // outlasts the request's total deadline is in test_slowreplies.
        QTest::newRow("trickle, within the time-out")
            << Plant([](service::LocalService& s, const std::string& e) { s.trickleReply(e, 50); }) << true;
    }

  private Q_SLOTS:
    void init()
    {
        MainWindowTestBase::init();
        releaseHeldNumbers();
    }

    void takeSurvivesEachFault_data() { faults(); }
    void takeSurvivesEachFault()
    {
        QFETCH(Plant, plant);
        QFETCH(bool, answered);
        QVERIFY(open());
        plant(service(), "/yh_qh/");
        QElapsedTimer held;
        held.start();
        QVERIFY(takeOne(FaultDeadlineMs));
        QVERIFY2(held.elapsed() < FaultDeadlineMs, qPrintable(QString::number(held.elapsed())));
        QVERIFY(window->isEnabled());
        // A reply that is no take adds no row; at most one message, never a second.
        QCOMPARE(rows()->count(), answered ? 1 : 0);
        QVERIFY(messages->texts().size() <= 1);
        for (const QString& text : messages->texts())
            QVERIFY(text.size() <= 1024 * 1024);
        // The service is well again: the next take works.
        messages->clear();
        QVERIFY(takeOne(FaultDeadlineMs));
        QCOMPARE(rows()->count(), 1);
        const auto order = service().state().order(rows()->at(0).cell(numberColumn::Order));
        QVERIFY(order);
        QCOMPARE(order->number, rows()->at(0).cell(numberColumn::Number));
    }

    void pollingKeepsTheHeldNumberThroughEachFault_data() { faults(); }
    void pollingKeepsTheHeldNumberThroughEachFault()
    {
        QFETCH(Plant, plant);
        QVERIFY(open());
        QVERIFY(takeOne(FaultDeadlineMs));
        QCOMPARE(rows()->count(), 1);
        const NumberRow held = rows()->at(0);
        plant(service(), "/yh_qm/");
        QVERIFY(waitPollPasses(2, 2 * FaultDeadlineMs));
        QVERIFY(window->isEnabled());
        // The number, its order and its project are as they were; no SMS was made up.
        QCOMPARE(rows()->count(), 1);
        QCOMPARE(rows()->at(0).cell(numberColumn::Number), held.cell(numberColumn::Number));
        QCOMPARE(rows()->at(0).cell(numberColumn::Order), held.cell(numberColumn::Order));
        QCOMPARE(rows()->at(0).cell(numberColumn::ProjectId), held.cell(numberColumn::ProjectId));
        QVERIFY(rows()->at(0).cell(numberColumn::State) != rowState::Arrived);
        // The SMS that comes once the service is well reaches that row. Only two silent polls
        // may outlast the 180 seconds of the sped-up clock, and the row is then given up, as it
        // should be.
        QVERIFY(service().state().deliverSmsNow(held.cell(numberColumn::Order), QStringLiteral("验证码 864209")));
        QTRY_VERIFY_WITH_TIMEOUT(rows()->at(0).cell(numberColumn::State) == rowState::Arrived ||
                                     rows()->at(0).cell(numberColumn::State) == rowState::Stopped,
                                 FaultDeadlineMs);
        if (QTest::currentDataTag() != QByteArrayLiteral("silent"))
            QCOMPARE(rows()->at(0).cell(numberColumn::State), rowState::Arrived);
        if (rows()->at(0).cell(numberColumn::State) == rowState::Arrived)
            QCOMPARE(rows()->at(0).cell(numberColumn::Code), QStringLiteral("864209"));
    }
};

QTEST_MAIN(ServiceFaultTest)
#include "ServiceFaultTest.moc"
