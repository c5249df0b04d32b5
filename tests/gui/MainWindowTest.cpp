// The main window's shell against the local service: creation and first activation, the status
// bar and its refresher, the server and channel choosers, the super buttons, menus and links, and
// the exit confirmation.
#include "GuiTestSupport.h"
#include "MainWindowTestBase.h"

#include "app/Process.h"
#include "core/Globals.h"
#include "core/Timing.h"
#include "platform/Controls.h"
#include "service/DemoData.h"
#include "ui/main/AccountStatusBar.h"
#include "ui/main/TakePage.h"
#include "ui/main/TrayPresence.h"
#include "ui/numbers/NumberRowModel.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

using namespace lanque;
using namespace lanque::test;

// Drives the main window through its widgets, found by object name, and checks what the service,
// the message recorder and the link recorder saw. Each test first prepares replies or client
// state, then opens its own window, because creation and first activation already use them. After
// a click, settled() lets menus and requests finish before results are compared.
class MainWindowTest : public MainWindowTestBase {
    Q_OBJECT
  public:
    // The refresher's 7 to 19 s pauses become 140 to 380 ms.
    MainWindowTest() : MainWindowTestBase(50) {}

  private:
    // Receives the URLs the client opens through QDesktopServices, so no browser or chat program
    // starts during the tests.
    LinkRecorder links;

    // QWidget::focusWidget() answers for this window even while another one is active. The name is
    // empty when no child has taken the focus.
    QString focusedName() const { return window->focusWidget() ? window->focusWidget()->objectName() : QString(); }

    int refreshes() const { return static_cast<int>(env->service().requestsTo("/yh_gx/").size()); }

  private Q_SLOTS:
    void initTestCase()
    {
        // Qt Test calls the most derived slot of this name only, so the base's set-up has to be
        // called from here. The same holds for init() and cleanupTestCase().
        MainWindowTestBase::initTestCase();
        for (const char* scheme : {"http", "tencent"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &links, "open");
    }

    void init()
    {
        MainWindowTestBase::init();
        // The link tests compare the whole list, so URLs from an earlier test would make them
        // fail.
        links.opened.clear();
    }

    void cleanupTestCase()
    {
        for (const char* scheme : {"http", "tencent"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        MainWindowTestBase::cleanupTestCase();
    }

    void creationAndFirstActivation()
    {
        // A plain widget plays the sign-in window. The test never deletes it: the client has to do
        // so when the main window takes over, and the QPointer turns null once that has happened.
        auto* signIn = new QWidget;
        setSignInWindow(signIn);
        QPointer<QWidget> signInAlive(signIn);
        window = openActivatedMainWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("岚雀平台用户端"));
        QCOMPARE(window->geometry().topLeft(), QPoint(50, 50));
        QCOMPARE(window->size(), QSize(1053, 700));

        // The main channel's notice at creation, with only an OK button.
        QCOMPARE(messages->texts(), QStringList{service().state().site().mainNotice});
        QCOMPARE(messages->messages().front().buttons, platform::MessageButtons::Ok);
        QCOMPARE(service().requestsTo("/xm_td1/").size(), size_t(1));

        // Polled, because the deletion may still be waiting in the event loop when the main window
        // is ready.
        QTRY_VERIFY(signInAlive.isNull());
        const AccountStatusBar* status = window->accountStatusBar();
        const QStringList expected{QStringLiteral("用户:demo2026"), QStringLiteral("余额:100.00"),
                                   QStringLiteral("可提现:12.50"), QStringLiteral("版本:4.10"),
                                   QStringLiteral("客服QQ:") + service().state().site().serviceQq};
        for (int part = 0; part < expected.size(); ++part)
            QCOMPARE(status->partText(part), expected[part]);

        QCOMPARE(window->pages()->currentIndex(), int(MainPage::Take));
        QCOMPARE(window->pages()->count(), 10);
        QCOMPARE(window->pages()->tabText(1), QString());
        QCOMPARE(focusedName(), QStringLiteral("超级按钮_收短信"));
        QCOMPARE(window->takePage()->takeLoopValue(), QStringLiteral("1"));

        for (const char* name : {"组合框_地区", "组合框_地区1"}) {
            auto* regions = findControl<QComboBox>(window, QString::fromUtf8(name));
            QVERIFY(regions);
            QCOMPARE(regions->count(), 34);
            QCOMPARE(regions->currentText(), QStringLiteral("默认"));
            QCOMPARE(regions->itemText(10), QStringLiteral("辽宁"));
            // The same name stands at 10 and at 17, so the text does not identify an entry: a
            // search by text would stop at 10. The item value checked next tells the two apart.
            QCOMPARE(regions->itemText(17), QStringLiteral("辽宁"));
            QCOMPARE(platform::itemValue(regions, 17), 17);
        }
        auto* channels = findControl<QComboBox>(window, QStringLiteral("组合框_通道_项目列表"));
        QCOMPARE(channels->currentText(), QStringLiteral("默认"));
        QCOMPARE(channels->count(), 7);
        QCOMPARE(findControl<QComboBox>(window, QStringLiteral("通道_下拉列表框"))->currentText(),
                 QStringLiteral("通道1"));
    }

    void serverChoosers_data()
    {
        QTest::addColumn<QStringList>("ports"); // base ports; the service adds its offset
        QTest::addColumn<int>("currentPort");
        QTest::addColumn<int>("selected");
        // `selected` is the expected index in the chooser: 8002 is the second of the two ports,
        // hence 1. An index of -1 is QComboBox's "nothing selected".
        QTest::newRow("second of two") << QStringList{u"8001"_s, u"8002"_s} << 8002 << 1;
        QTest::newRow("first of two") << QStringList{u"8001"_s, u"8002"_s} << 8001 << 0;
        QTest::newRow("current not listed") << QStringList{u"8001"_s} << 8002 << -1;
        // One empty entry, not an empty list, stands for no ports. The test calls `ports.first()`,
        // so each row needs at least one entry.
        QTest::newRow("no ports") << QStringList{QString()} << 8001 << -1;
    }

    void serverChoosers()
    {
        QFETCH(QStringList, ports);
        QFETCH(int, currentPort);
        QFETCH(int, selected);
        QStringList offsetPorts;
        for (const QString& port : ports)
            offsetPorts << (port.isEmpty() ? QString() : QString::number(service().port(port.toInt())));
        // Both values have to be in place before the window opens, since the chooser is expected
        // to be filled and positioned by then.
        serverTable().numberPorts = offsetPorts;
        serverTable().numberServer = service().address(currentPort);
        window = openActivatedMainWindow();
        QVERIFY(window);

        auto* chooser = findControl<QComboBox>(window, QStringLiteral("组合框1"));
        QVERIFY(chooser);
        QVERIFY(!chooser->isVisible());
        // The single empty entry must not turn into an item: the row "no ports" has a list of size
        // 1 but expects a count of 0.
        QCOMPARE(chooser->count(), ports.first().isEmpty() ? 0 : int(ports.size()));
        QCOMPARE(chooser->currentIndex(), selected);
        // Without items there is nothing to choose, so this row ends before the rest of the test.
        if (chooser->count() == 0)
            return;
        QCOMPARE(chooser->itemText(0), QStringLiteral("1号服务器"));
        QCOMPARE(platform::itemValue(chooser, 0), service().port(8001));

        // Choosing the first points later takes at the host with its port.
        chooser->setCurrentIndex(0);
        // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the
        // user, so the test emits it. In the row "first of two" the index was 0 already, and the
        // signal is all that happens.
        Q_EMIT chooser->activated(0);
        QCOMPARE(serverTable().numberServer, service().address(8001));
        // The code chooser is filled the same way from its own list.
        auto* code = findControl<QComboBox>(window, QStringLiteral("组合框2"));
        QCOMPARE(code->count(), 2);
        QCOMPARE(code->currentIndex(), 0);
        code->setCurrentIndex(1);
        // Base port 8102 is the second entry of the code servers; address() turns it into the host
        // and port this run really uses.
        Q_EMIT code->activated(1);
        QCOMPARE(serverTable().codeServer, service().address(8102));
    }

    void channelChooser()
    {
        window = openActivatedMainWindow();
        QVERIFY(window);
        QSignalSpy requested(window->takePage(), &TakePage::channelWindowRequested);
        auto* channels = findControl<QComboBox>(window, QStringLiteral("组合框_通道_项目列表"));
        // topLevelWidgets() also contains the main window and hidden windows, so only the
        // difference to this count says how many were opened.
        const auto windowsBefore = QApplication::topLevelWidgets().size();
        // Down to "通道2", back up to "默认": only the first asks for a window.
        channels->setFocus();
        // A key press counts as a user's choice, so the combo box emits activated() by itself,
        // unlike after setCurrentIndex().
        QTest::keyClick(channels, Qt::Key_Down);
        QTest::keyClick(channels, Qt::Key_Up);
        QCOMPARE(channels->currentText(), QStringLiteral("默认"));
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.at(0).at(0).toString(), QStringLiteral("通道2"));
        // Emitted by hand while "默认" is still the current item, so the index in the signal has to
        // decide. The name asked for is "国内号", not the item's own text.
        Q_EMIT channels->activated(4); // "通道5"
        QCOMPARE(requested.size(), 2);
        QCOMPARE(requested.at(1).at(0).toString(), QStringLiteral("国内号"));
        // Each opened its own window.
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore + 2);
        QVERIFY(findWindow(QStringLiteral("通道2")));
        QVERIFY(findWindow(QStringLiteral("国内号")));
    }

    void accountRefresh()
    {
        // Set before the window opens, so that the refresher's first request already finds them.
        // "12.50|3.00" carries the balance before the bar and the withdrawable amount after it.
        service().setReply("/yh_gx/", QStringLiteral("12.50|3.00"));
        service().setReply("/yh_gx/", QStringLiteral("系统维护中"), 1000);
        window = openActivatedMainWindow();
        QVERIFY(window);
        const AccountStatusBar* status = window->accountStatusBar();
        QTRY_COMPARE(status->partText(1), QStringLiteral("余额:12.50"));
        QCOMPARE(status->partText(2), QStringLiteral("可提现:3.00"));
        // Replies without "|" change nothing, and the refresher goes on asking.
        // (The worker reads its address through the window thread: wait with the event loop running.)
        QTRY_VERIFY_WITH_TIMEOUT(refreshes() >= 3, 10000);
        // Three requests are at most a few pauses of 380 ms apart, far below the 10 s limit. The
        // amounts must still be those of the one reply that had a "|".
        QCOMPARE(status->partText(1), QStringLiteral("余额:12.50"));
        QCOMPARE(status->partText(2), QStringLiteral("可提现:3.00"));
        // The refresh never writes the user's values.
        QCOMPARE(currentUser().balance, QStringLiteral("100.00"));
        const auto first = service().requestsTo("/yh_gx/").front();
        // `basePort` is the port without the service's offset, so the number holds whatever offset
        // this run uses.
        QCOMPARE(first.basePort, 8201);
        QCOMPARE(first.keysText(), QStringLiteral("username=demo2026&password=lanque2026"));
    }

    void exitAsksFirst()
    {
        window = openActivatedMainWindow();
        QVERIFY(window);
        // Opening the window has already recorded the channel notice. Without this, texts() would
        // hold more than the exit question.
        messages->clear();
        // The answer has to be queued before close(), because the question is asked and answered
        // inside that call.
        messages->answerNext(platform::MessageAnswer::Cancel);
        QVERIFY(!window->close());
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("退出用户端")});
        QCOMPARE(messages->messages().front().buttons, platform::MessageButtons::OkCancel);
        QVERIFY(window->isVisible());
        QVERIFY(window->accountRefresherRunning());
        // A running flag alone would not show that the refresher still works after Cancel, so a
        // further request has to arrive as well.
        const int before = refreshes();
        QTRY_VERIFY_WITH_TIMEOUT(refreshes() > before, 10000);

        // OK closes it from the event loop once answered; its workers end with it.
        messages->answerNext(platform::MessageAnswer::Ok);
        // The result is not checked, as the window goes later, from the event loop. `window` turns
        // null by itself then, and cleanup() has nothing left to delete.
        window->close();
        QTRY_VERIFY(window.isNull());
    }

    void trayCountsTheNumbersWaitingAndQuitsThroughTheConfirmation()
    {
        window = openActivatedMainWindow();
        QVERIFY(window);
        const TrayPresence* tray = window->trayPresence();
        QCOMPARE(tray->toolTip(), TrayPresence::toolTipText(QStringLiteral("demo2026"), 0));
        NumberRowModel* numbers = window->takePage()->numbers();
        numbers->addTaken(QStringLiteral("T1"), QStringLiteral("13800000001"), QStringLiteral("1001"));
        numbers->addTaken(QStringLiteral("T2"), QStringLiteral("13800000002"), QStringLiteral("1001"));
        numbers->addTaken(QStringLiteral("T3"), QStringLiteral("13800000003"), QStringLiteral("1001"));
        // Two of the three rows leave the waiting state, one by its code arriving and one by being
        // stopped, so 3 - 2 = 1 number is still counted.
        numbers->updateAt(1, [](NumberRow& row) { row.state = rowState::Arrived; });
        numbers->updateAt(2, [](NumberRow& row) { row.state = rowState::Stopped; });
        // Spelled out in full to pin the wording and the line breaks, which the comparisons with
        // toolTipText() would not notice changing.
        QCOMPARE(tray->toolTip(), QStringLiteral("岚雀接码\n用户:demo2026\n等待验证码:1"));
        numbers->removeAll();
        QCOMPARE(tray->toolTip(), TrayPresence::toolTipText(QStringLiteral("demo2026"), 0));

        // "退出" asks like the window's close box; Cancel keeps the window.
        QMenu* menu = findControl<QMenu>(window, QStringLiteral("托盘菜单"));
        QVERIFY(menu);
        QStringList items;
        for (QAction* action : menu->actions())
            items << action->text();
        QCOMPARE(items, (QStringList{QStringLiteral("打开主窗口"), QStringLiteral("退出")}));
        messages->clear();
        messages->answerNext(platform::MessageAnswer::Cancel);
        // trigger() runs the action without opening the menu. The list compared above fixes the
        // order that last() and first() rely on.
        menu->actions().last()->trigger();
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("退出用户端")});
        QVERIFY(window->isVisible());
        window->showMinimized();
        menu->actions().first()->trigger();
        QTRY_VERIFY(!window->isMinimized());
    }

    void superButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("focus");
        QTest::newRow("收短信") << "超级按钮_收短信" << int(MainPage::Take) << "超级按钮_收短信";
        QTest::newRow("发短信") << "超级按钮_发短信" << int(MainPage::Send) << "超级按钮_发短信";
        QTest::newRow("专属对接") << "超级按钮_专属对接" << int(MainPage::Docking) << "超级按钮_专属对接";
        QTest::newRow("公开专属") << "超级按钮_公开对接" << int(MainPage::PublicDocking) << "超级按钮_公开对接";
        // The one row where the focus ends on another button than the one clicked.
        QTest::newRow("赚钱推广") << "超级按钮_启动服务2" << int(MainPage::Referral) << "超级按钮_启动服务5";
        QTest::newRow("项目列表") << "超级按钮_项目列表" << int(MainPage::Catalogue) << "超级按钮_项目列表";
    }

    void superButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, page);
        QFETCH(QString, focus);
        window = openActivatedMainWindow();
        QVERIFY(window);
        // None of the rows leads to this page, and the focus starts on a combo box, so both
        // results below can only come from the click.
        window->pages()->setCurrentIndex(int(MainPage::SmsRecords));
        findControl<QWidget>(window, QStringLiteral("组合框_通道_项目列表"))->setFocus();
        click(button);
        QVERIFY(settled());
        QCOMPARE(window->pages()->currentIndex(), page);
        QCOMPARE(focusedName(), focus);
    }

    void moneyMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("page");
        QTest::newRow("提现记录") << "提现记录" << int(MainPage::WithdrawalRecords);
        QTest::newRow("短信记录") << "短信记录" << int(MainPage::SmsRecords);
        QTest::newRow("奖励明细") << "奖励明细" << int(MainPage::Referral);
        QTest::newRow("充值记录") << "充值记录" << int(MainPage::RechargeRecords);
    }

    void moneyMenu()
    {
        QFETCH(QString, item);
        QFETCH(int, page);
        window = openActivatedMainWindow();
        QVERIFY(window);
        QString shown;
        // Armed before the click, since an open menu can keep the click from returning until it is
        // closed. `shown` stays empty if no menu appears, and the comparison below then fails.
        whenPopup(item, &shown);
        click(QStringLiteral("超级按钮_启动服务5"));
        QVERIFY(settled());
        QCOMPARE(shown, QStringLiteral("资金操作"));
        QCOMPARE(window->pages()->currentIndex(), page);
    }

    void contactLinks_data()
    {
        QTest::addColumn<QString>("item"); // "" closes the menu without a choice
        QTest::addColumn<QString>("serviceQq");
        QTest::addColumn<QStringList>("opened");
        // Path and query only, because the host and port differ between runs; the test cuts them
        // off and checks them separately.
        const QString page = QStringLiteral("/index/index/home?visiter_id=&visiter_name=&avatar=&business_id=2"
                                            "&groupid=0&special=2");
        const QString chat = QStringLiteral("tencent://message/?uin=800012345&Site=&Menu=yes");
        // The page opens even when the menu is closed without a choice.
        QTest::newRow("closed") << QString() << "800012345" << QStringList{page};
        QTest::newRow("在线客服 opens the page once") << "在线客服"
                                                      << "800012345" << QStringList{page};
        // The order matters: the chat link is opened first, then the page.
        QTest::newRow("其他联系") << "其他联系"
                                  << "800012345" << QStringList{chat, page};
        // Put into the chat link, this text would add a second "uin" parameter. The link is left
        // out then, and the page still opens.
        QTest::newRow("QQ not a number") << "其他联系"
                                         << "8000&uin=1" << QStringList{page};
    }

    void contactLinks()
    {
        QFETCH(QString, item);
        QFETCH(QString, serviceQq);
        QFETCH(QStringList, opened);
        currentUser().serviceQq = serviceQq;
        window = openActivatedMainWindow();
        QVERIFY(window);
        QString shown;
        whenPopup(item, &shown);
        click(QStringLiteral("超级按钮_启动服务7"));
        QVERIFY(settled());
        QCOMPARE(shown, QStringLiteral("联系方式"));
        QStringList texts;
        for (const QUrl& url : links.opened)
            texts << (url.scheme() == QStringLiteral("http")
                          ? url.toString().mid(url.toString().indexOf(QLatin1Char('/'), 7))
                          : url.toString());
        QCOMPARE(texts, opened);
        // Makes up for the part cut off above: authority() is the host with its port.
        for (const QUrl& url : links.opened)
            if (url.scheme() == QStringLiteral("http"))
                QCOMPARE(url.authority(), app().siteHost);
    }

    void webSiteAndInterfaceHelp()
    {
        window = openActivatedMainWindow();
        QVERIFY(window);
        click(QStringLiteral("超级按钮_开发者说明1"));
        QVERIFY(settled());
        // Comparing the whole list also rules out a second opening by the same click.
        QCOMPARE(links.opened, QList<QUrl>{QUrl(QStringLiteral("http://") + app().siteHost + QStringLiteral("/"))});

        click(QStringLiteral("超级按钮_开发者说明"));
        QVERIFY(settled());
        QWidget* help = findWindow(QStringLiteral("开发者API说明"));
        QVERIFY(help);
        QVERIFY(!findControl<QPlainTextEdit>(help, QStringLiteral("编辑框1"))->toPlainText().isEmpty());
        // It belongs to the main window and goes with it.
        QPointer<QWidget> helpAlive(help);
        // Deleted directly, because close() would ask the exit question first.
        delete window;
        QVERIFY(helpAlive.isNull());
    }

    // Closing the main window the way a user does, answering "退出用户端" with OK, while a page's
    // request waits unanswered: the request ends and the window goes.
    void closingWhileAPageWaitsEndsItsRequest_data()
    {
        QTest::addColumn<bool>("throughTray");
        QTest::newRow("close box") << false;
        QTest::newRow("tray 退出") << true;
    }

    void closingWhileAPageWaitsEndsItsRequest()
    {
        QFETCH(bool, throughTray);
        window = openActivatedMainWindow();
        QVERIFY(window);
        // Has to be set before the click, or the page's load could be answered at once and nothing
        // would be waiting.
        service().answerNothing("/yh_zs_lb/");
        click(QStringLiteral("超级按钮_专属对接"));
        QTRY_COMPARE(requests("/yh_zs_lb/"), 1);
        // The window is disabled while the page waits, yet both ways of leaving must still work.
        QVERIFY(!window->isEnabled());
        messages->clear();
        messages->answerNext(platform::MessageAnswer::Ok);
        if (throughTray)
            findControl<QMenu>(window, QStringLiteral("托盘菜单"))->actions().last()->trigger();
        else
            window->close();
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("退出用户端")});
        // The held request no longer counts once the window has gone.
        QVERIFY(settled());
        // Checked without polling: settled() has run the event loop, so the window must be gone by
        // now. The count below shows that the request was not sent again.
        QVERIFY(window.isNull());
        QCOMPARE(requests("/yh_zs_lb/"), 1);
    }

    // A second click while a page's load (or a join) waits is dropped: one request.
    void secondClickWhileALoadWaitsSendsOneRequest_data()
    {
        // `open` is the button that starts the page's load, `again` the refresh button on that
        // page, and `endpoint` the request both of them cause.
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("推荐人明细") << "超级按钮_启动服务2"
                                    << "超级按钮_推荐人明细_刷新"
                                    << "/tj_mx/";
        QTest::newRow("专属对接") << "超级按钮_专属对接"
                                  << "超级按钮_专属_刷新"
                                  << "/yh_zs_lb/";
        QTest::newRow("项目列表") << "超级按钮_项目列表"
                                  << "按钮_项目列表_收短信_刷新"
                                  << "/liebiao_xm/";
    }

    void secondClickWhileALoadWaitsSendsOneRequest()
    {
        QFETCH(QString, open);
        QFETCH(QString, again);
        QFETCH(QString, endpoint);
        window = openActivatedMainWindow();
        QVERIFY(window);
        // Exact counts follow, so requests made while the window opened must not be included.
        service().clearRequests();
        // Keeps the load waiting long enough for both further clicks to arrive before its reply.
        service().delayReply(endpoint.toStdString(), 400);
        click(open);
        QTRY_COMPARE(requests(endpoint.toStdString()), 1);
        click(again);
        click(again);
        QVERIFY(settled());
        QCOMPARE(requests(endpoint.toStdString()), 1);
        QVERIFY(window->isEnabled());
        // Once the load has ended, the button works again.
        click(again);
        QVERIFY(settled());
        QCOMPARE(requests(endpoint.toStdString()), 2);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
