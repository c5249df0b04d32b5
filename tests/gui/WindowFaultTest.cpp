// A channel window, the rental window and the withdrawal dialog against a service that misbehaves
// for one request: silent, garbage, invalid GBK, 10 MB, closed without a reply, trickling in.
// Whatever comes, the window keeps answering (its timers tick while it waits), shows the
// service's text or its own message, keeps the number it holds, and works as before once the
// service is well. The silent channel take waits for the real 15-second time-out; the other
// silent cases end by the user's own stop or by the close of the connection.
#include "GuiTestSupport.h"
#include "MainWindowTestBase.h"

#include "core/text/Gbk.h"
#include "service/DemoData.h"
#include "ui/channels/ChannelWindow.h"
#include "ui/channels/rental/RentalWindow.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace lanque;
using namespace lanque::test;
using namespace Qt::StringLiterals;

namespace {
using Plant = std::function<void(service::LocalService&, const std::string& endpoint)>;

// The longest a faulty request may hold a window: the 15 s time-out and some slack.
constexpr int FaultDeadlineMs = 20000;
const QString Garbage = u"<html>502 Bad Gateway</html>"_s;

Plant silentFor(int ms)
{
    return [ms](service::LocalService& s, const std::string& e) { s.answerNothing(e, ms); };
}
Plant raw(const QByteArray& body)
{
    return [body](service::LocalService& s, const std::string& e) { s.setRawReply(e, body); };
}
Plant text(const QString& reply)
{
    return [reply](service::LocalService& s, const std::string& e) { s.setReply(e, reply); };
}
const Plant Closed = [](service::LocalService& s, const std::string& e) { s.closeWithoutReply(e); };
const Plant Trickle = [](service::LocalService& s, const std::string& e) { s.trickleReply(e, 20); };
const QByteArray InvalidGbk("\xd5\xfd\xd4\xda\x81\x20\xff\xfe\xa1", 9); // "正在", then no GBK
const QByteArray TenMegabytes(10 * 1024 * 1024, '7');

// Counts the ticks of a short timer on the window thread: they go on while a window waits for
// the service only if the window thread keeps running its event loop.
class TickCounter {
  public:
    TickCounter()
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { ++m_ticks; });
        m_timer.start(50);
    }
    int ticks() const { return m_ticks; }

  private:
    QTimer m_timer;
    int m_ticks = 0;
};

void press(const QWidget* window, const char* name)
{
    auto* button = findControl<QAbstractButton>(window, QString::fromUtf8(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}
} // namespace

Q_DECLARE_METATYPE(Plant)

class WindowFaultTest : public MainWindowTestBase {
    Q_OBJECT
  public:
    // Channel polls every 20 ms, the rental fetch every 100 ms.
    WindowFaultTest() : MainWindowTestBase(50) {}

  private:
    QPointer<ChannelWindow> channel;
    QPointer<RentalWindow> rental;

    QString channelStatus() const
    {
        return findControl<QPlainTextEdit>(channel, QStringLiteral("编辑框5"))->toPlainText();
    }
    QString channelNumber() const { return findControl<QLineEdit>(channel, QStringLiteral("编辑框1"))->text(); }
    // Clicks a button of the channel window and lets what the click started end.
    bool pressChannel(const char* name)
    {
        press(channel, name);
        return settle(FaultDeadlineMs + 5000);
    }
    bool channelTake() { return pressChannel("按钮3") && channel->isHolding() && !channelNumber().isEmpty(); }
    QString rentalStatus() const { return findControl<QLineEdit>(rental, QStringLiteral("编辑框1"))->text(); }
    int rentalSmsRows() const
    {
        return int(rows(findControl<platform::ReportView>(rental, QStringLiteral("超级列表框_取码_列表框"))).size());
    }

  private Q_SLOTS:
    void init()
    {
        MainWindowTestBase::init();
        reseedRentals();
    }
    void cleanup()
    {
        service().clearFaults();
        delete channel;
        delete rental;
        MainWindowTestBase::cleanup();
    }

    // Take, poll and release of 通道2, each against the faults that tell something about it.
    void channelKeepsItsNumberThroughEachFault_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Plant>("plant");
        QTest::addColumn<QString>("shown"); // the status after the fault; null: not checked
        QTest::newRow("take, silent") << u"take"_s << silentFor(FaultDeadlineMs) << u""_s;
        QTest::newRow("take, garbage") << u"take"_s << text(Garbage) << Garbage;
        QTest::newRow("take, invalid GBK") << u"take"_s << raw(InvalidGbk) << gbkDecode(InvalidGbk);
        QTest::newRow("take, 10 MB") << u"take"_s << raw(TenMegabytes) << u""_s;
        QTest::newRow("take, closed") << u"take"_s << Closed << u""_s;
        QTest::newRow("take, trickle") << u"take"_s << Trickle << QString();
        QTest::newRow("poll, silent") << u"poll"_s << silentFor(3000) << QString();
        QTest::newRow("poll, garbage") << u"poll"_s << text(Garbage) << QString();
        QTest::newRow("poll, 10 MB") << u"poll"_s << raw(TenMegabytes) << QString();
        QTest::newRow("poll, trickle") << u"poll"_s << Trickle << QString();
        QTest::newRow("release, garbage") << u"release"_s << text(Garbage) << Garbage;
        QTest::newRow("release, closed") << u"release"_s << Closed << QString();
        QTest::newRow("release, trickle") << u"release"_s << Trickle << u"释放成功"_s;
    }
    void channelKeepsItsNumberThroughEachFault()
    {
        QFETCH(QString, operation);
        QFETCH(Plant, plant);
        QFETCH(QString, shown);
        channel = new ChannelWindow(channels::channel2());
        channel->show();
        findControl<QLineEdit>(channel, QStringLiteral("编辑框4"))->setText(u"快手"_s);
        QVERIFY(pressChannel("按钮2"));
        const ChannelSpec& spec = channel->spec();
        QString number;
        if (operation != u"take"_s) {
            QVERIFY(channelTake());
            number = channelNumber();
        }
        const std::string endpoint = (operation == u"take"_s   ? spec.takePath
                                      : operation == u"poll"_s ? spec.pollPath
                                                               : spec.releasePath)
                                         .toStdString();
        plant(service(), endpoint);

        TickCounter ticks;
        QElapsedTimer held;
        held.start();
        if (operation == u"take"_s) {
            const bool holding = channelTake();
            QVERIFY(held.elapsed() < FaultDeadlineMs);
            // A take that came whole is a take; anything else holds no number.
            QCOMPARE(holding, shown.isNull());
            if (!holding)
                QVERIFY(channelNumber().isEmpty());
        } else if (operation == u"poll"_s) {
            QTRY_VERIFY(!service().requestsTo(endpoint).empty());
            QTest::qWait(500);
            QVERIFY(channel->isHolding());
            QCOMPARE(channelNumber(), number);
            QVERIFY(service().state().deliverChannelSmsNow(number));
            QTRY_VERIFY_WITH_TIMEOUT(channelStatus().contains(u"获取成功"_s), FaultDeadlineMs);
        } else {
            QVERIFY(pressChannel("按钮5"));
            // No answer keeps the number held; this channel lets go of it on any answer, which it
            // shows (its release needs no "成功").
            QCOMPARE(channelNumber(), shown.isNull() ? number : QString());
        }
        if (!shown.isNull())
            QCOMPARE(channelStatus(), shown);
        QVERIFY(channel->isEnabled());
        if (held.elapsed() > 1000)
            QVERIFY2(ticks.ticks() >= held.elapsed() / 200, qPrintable(QString::number(ticks.ticks())));
        QVERIFY(messages->texts().isEmpty());
        // The service is well again: the window takes (or releases) as before.
        if (!channelNumber().isEmpty()) {
            QVERIFY(pressChannel("按钮5"));
            QCOMPARE(channelStatus(), u"释放成功"_s);
        }
        QVERIFY(channelTake());
    }

    void rentalFetchSurvivesEachFault_data()
    {
        QTest::addColumn<Plant>("plant");
        QTest::addColumn<QString>("shown"); // the status while the fault lasts
        QTest::newRow("silent") << silentFor(service::Fault::UntilStopped) << u"开始获取短信..."_s;
        QTest::newRow("garbage") << text(Garbage) << Garbage;
        QTest::newRow("invalid GBK") << raw(InvalidGbk) << gbkDecode(InvalidGbk);
        QTest::newRow("10 MB") << raw(TenMegabytes) << u"服务器未响应，请稍后再试"_s;
        QTest::newRow("closed") << Closed << u"服务器未响应，请稍后再试"_s;
        QTest::newRow("trickle") << Trickle << u"开始获取短信..."_s;
    }
    void rentalFetchSurvivesEachFault()
    {
        QFETCH(Plant, plant);
        QFETCH(QString, shown);
        rental = new RentalWindow;
        QSignalSpy created(rental.data(), &RentalWindow::created);
        rental->show();
        QVERIFY(created.wait(10000));
        const QStringList numbers = items(findControl<QComboBox>(rental, QStringLiteral("组合框_取号_项目列表1")));
        plant(service(), "/syzyhm/");
        TickCounter ticks;
        press(rental, "按钮2");
        QTRY_VERIFY(!service().requestsTo("/syzyhm/").empty());
        QTRY_COMPARE(rentalStatus(), shown);
        QVERIFY(rental->isEnabled());
        QVERIFY(findControl<QPushButton>(rental, QStringLiteral("按钮2"))->isEnabled());
        if (QTest::currentDataTag() == QByteArrayLiteral("silent")) {
            // The fetch waits; the window answers, and the user's stop ends the wait at once.
            QTest::qWait(1000);
            QVERIFY(rental->fetchRunning());
            QVERIFY(ticks.ticks() >= 10);
            QElapsedTimer stopping;
            stopping.start();
            press(rental, "按钮2");
            QTRY_VERIFY_WITH_TIMEOUT(!rental->fetchRunning(), 2000);
            press(rental, "按钮2");
        }
        // The next fetches work; the rented numbers are as they were.
        QTRY_VERIFY_WITH_TIMEOUT(rentalSmsRows() >= 1, 10000);
        QCOMPARE(items(findControl<QComboBox>(rental, QStringLiteral("组合框_取号_项目列表1"))), numbers);
        QVERIFY(messages->texts().size() <= 1); // the rental notice
    }

    void withdrawalShowsWhatCameOfEachFault_data()
    {
        QTest::addColumn<Plant>("plant");
        QTest::addColumn<QString>("shown");
        QTest::newRow("garbage") << text(Garbage) << Garbage;
        QTest::newRow("invalid GBK") << raw(InvalidGbk) << gbkDecode(InvalidGbk);
        QTest::newRow("10 MB") << raw(TenMegabytes) << QString();
        QTest::newRow("closed") << Closed << QString();
        QTest::newRow("silent, then closed") << silentFor(2000) << QString();
        QTest::newRow("trickle") << Trickle << u"提现申请已提交，处理中"_s;
    }
    void withdrawalShowsWhatCameOfEachFault()
    {
        QFETCH(Plant, plant);
        QFETCH(QString, shown);
        window = openActivatedMainWindow();
        QVERIFY(window);
        whenPopup(u"提现"_s);
        click("超级按钮_启动服务5");
        // The menu pops up and returns at once; its item opens the dialog once answered.
        QPointer<QWidget> dialog;
        QTRY_VERIFY((dialog = findWindow(u"用户推广奖励分成提现"_s)));
        findControl<QLineEdit>(dialog, QStringLiteral("编辑框4"))->setText(u"10"_s);
        messages->clear();
        plant(service(), "/tj/");
        TickCounter ticks;
        QElapsedTimer held;
        held.start();
        press(dialog, "按钮5");
        QVERIFY(settle(FaultDeadlineMs));
        QVERIFY(held.elapsed() < FaultDeadlineMs);
        if (held.elapsed() > 1000)
            QVERIFY(ticks.ticks() >= held.elapsed() / 200);
        QCOMPARE(messages->texts(), QStringList{shown});
        // Refused or unanswered, the dialog stays with the amount typed; accepted, it closes.
        if (shown != u"提现申请已提交，处理中"_s) {
            QVERIFY(dialog && dialog->isVisible() && dialog->isEnabled());
            QCOMPARE(findControl<QLineEdit>(dialog, QStringLiteral("编辑框4"))->text(), u"10"_s);
        } else {
            QTRY_VERIFY(!dialog);
        }
        // An accepted withdrawal refreshes the withdrawal list, which holds the window meanwhile.
        QVERIFY(settle());
        QVERIFY(window->isEnabled());
    }
};

QTEST_MAIN(WindowFaultTest)
#include "WindowFaultTest.moc"
