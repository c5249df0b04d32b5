// Input through the X server, which QTest events skip: a real double-click reaches the client
// through the platform's event queue, as a user's does. Runs under Xvfb with the xcb platform
// (tests/gui/CMakeLists.txt), clicking with xdotool (XTest).
#include "GuiTestSupport.h"
#include "MainWindowTestBase.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace lanque;
using namespace lanque::test;

class RealInputTest : public MainWindowTestBase {
    Q_OBJECT
  public:
    RealInputTest() : MainWindowTestBase(50) {}

  private:
    // Clicks the middle of `widget` twice, `intervalMs` apart, through the X server.
    static bool doubleClick(const QWidget* widget, int intervalMs)
    {
        const QPoint at = widget->mapToGlobal(widget->rect().center());
        const int code = QProcess::execute(u"xdotool"_s, {u"mousemove"_s, u"--sync"_s, QString::number(at.x()),
                                                          QString::number(at.y()), u"click"_s, u"--repeat"_s, u"2"_s,
                                                          u"--delay"_s, QString::number(intervalMs), u"1"_s});
        return code == 0;
    }

  private Q_SLOTS:
    void doubleClickOnWithdrawalSendsOneRequest()
    {
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
        window = openActivatedMainWindow();
        QVERIFY(window);
        whenPopup(u"提现"_s);
        click(u"超级按钮_启动服务5"_s);
        QVERIFY(settled());
        QWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = findWindow(u"用户推广奖励分成提现"_s)));
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        findControl<QLineEdit>(dialog, u"编辑框4"_s)->setText(u"10"_s);
        auto* withdraw = findControl<QAbstractButton>(dialog, u"按钮5"_s);
        QVERIFY(withdraw);
        service().clearRequests();
        // The service takes its time over the withdrawal: the second click of the double-click
        // comes while the first one's request waits.
        service().delayReply("/tj/", 1500);
        QVERIFY(doubleClick(withdraw, 120));
        QTRY_VERIFY_WITH_TIMEOUT(requests("/tj/") >= 1, 10000);
        QVERIFY(settle());
        // Any click held back and delivered late would have come by now.
        QTest::qWait(1000);
        QVERIFY(settle());
        QCOMPARE(requests("/tj/"), 1);
    }
};

QTEST_MAIN(RealInputTest)
#include "RealInputTest.moc"
