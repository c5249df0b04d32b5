// The catalogue page, the take and send pages' project searches and the favourites against the
// local service.
#include "GuiTestSupport.h"
#include "MainWindowTestBase.h"

#include "app/MainWindowLauncher.h"

#include "core/Globals.h"
#include "core/Timing.h"
#include "core/service/ProjectItem.h"
#include "platform/ReportView.h"
#include "service/DemoData.h"
#include "ui/main/SendPage.h"
#include "ui/main/TakePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

using namespace lanque;
using namespace lanque::test;

// Drives the real main window with simulated clicks and typed text, then compares what its tables
// and lists show with the requests the local service received. Each slot opens its own window,
// acts on it and waits, mostly with settled(), before reading any widget, because replies arrive
// after the click has returned. A reply set with setReply() has to be in place before the click
// that asks for it, and favourites before the window opens, since the project lists load at
// start-up. Clearing the request log after start-up lets a slot count only what its own clicks
// sent.
class CatalogueTest : public MainWindowTestBase {
    Q_OBJECT
  public:
    // The 100 ms progress steps and the 300 ms pauses become 2 and 6 ms.
    CatalogueTest() : MainWindowTestBase(50) {}

  private:
    // Looks the table up anew on each call, so `window` must already hold an open main window; no
    // pointer is kept from one window to the next.
    platform::ReportView* catalogue() const
    {
        return findControl<platform::ReportView>(window, QStringLiteral("超级列表框_项目列表_收短信"));
    }
    // The click goes to the viewport because visualItemRect() gives viewport coordinates. The row
    // must exist: rowOf() returns -1 for an id that is not listed, and that is no row to click.
    void rightClickRow(int row)
    {
        platform::ReportView* view = catalogue();
        const QRect rect = view->visualItemRect(view->topLevelItem(row));
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, rect.center());
        // Waits for whatever the menu entry chosen during the click has started, so callers can
        // read the table and the service's state straight away.
        QVERIFY(settled());
    }
    // Compares column 0 as text and returns the first match, or -1. Tests address rows by project
    // id this way and do not depend on the order of the catalogue.
    int rowOf(const QString& id) const
    {
        for (int r = 0; r < catalogue()->rowCount(); ++r)
            if (catalogue()->cell(r, 0) == id)
                return r;
        return -1;
    }

  private Q_SLOTS:

    // Records are joined by "#c+" and their fields by "#c-". The expected cells are id, name,
    // price, kind and favourite mark; the reply's fourth field shows up in none of them.
    void catalogueRows_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<Rows>("expected");
        // The record of 1002 has four fields instead of six and gives no row, while 1001 beside it
        // is still listed. The price stays text, so "0.50" keeps its last zero.
        QTest::newRow("six fields and four") << "1001#c-某网站#c-0.50#c-1#c-短信#c-0#c+1002#c-某平台#c-0.6#c-9"
                                             << Rows{{u"1001"_s, u"某网站"_s, u"0.50"_s, u"收短信"_s, u""_s}};
        // Only the kind "短信" is shown as "收短信"; "发短信" and also "语音" become "发短信". A last field of
        // 1 gives the mark "√", 0 an empty cell.
        QTest::newRow("kinds and favourites")
            << "1001#c-a#c-1#c-1#c-短信#c-1#c+2001#c-b#c-2#c-1#c-发短信#c-0#c+3001#c-c#c-3#c-1#c-语音#c-1"
            << Rows{{u"1001"_s, u"a"_s, u"1"_s, u"收短信"_s, u"√"_s},
                    {u"2001"_s, u"b"_s, u"2"_s, u"发短信"_s, u""_s},
                    {u"3001"_s, u"c"_s, u"3"_s, u"发短信"_s, u"√"_s}};
        // The blank inside the name is dropped: "云朵 网盘" is listed as "云朵网盘".
        QTest::newRow("inner spaces") << "1003#c-云朵 网盘#c-0.80#c-925#c-短信#c-0"
                                      << Rows{{u"1003"_s, u"云朵网盘"_s, u"0.80"_s, u"收短信"_s, u""_s}};
        // A plain text without separators contains no record, so the table ends up empty instead
        // of showing the message as a row.
        QTest::newRow("a message of the service") << "用户名或密码错误" << Rows{};
    }

    void catalogueRows()
    {
        QFETCH(QString, reply);
        QFETCH(Rows, expected);
        window = openActivatedMainWindow();
        QVERIFY(window);
        // Opening the window may already have sent requests; without this the count of exactly one
        // below would not be about the click.
        service().clearRequests();
        service().setReply("/liebiao_xm/", reply);
        click("按钮_项目列表_收短信_刷新");
        QVERIFY(settled());
        QCOMPARE(rows(catalogue()), expected);
        // A load has to give the window back and hide its progress bar in every case, also when
        // the reply held no rows.
        QVERIFY(window->isEnabled());
        QVERIFY(findControl<QProgressBar>(window, QStringLiteral("进度条1"))->isHidden());
        const auto sent = service().requestsTo("/liebiao_xm/");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent.front().basePort, 83);
        // Compares the whole key text, so names, values and order all count. A full listing goes
        // with lx=0 and an empty ss; the keyword search uses lx=1.
        QCOMPARE(sent.front().keysText(), QStringLiteral("username=demo2026&password=lanque2026&lx=0&ss="));
    }

    void superButtonLoadsTheWholeCatalogue()
    {
        window = openActivatedMainWindow();
        QVERIFY(window);
        auto* box = findControl<QCheckBox>(window, QStringLiteral("选择框_已收藏项目列表"));
        // setChecked() emits no clicked signal, unlike the mouse clicks in favouriteMenus(). It
        // only sets up the ticked state that the button has to undo before it loads.
        box->setChecked(true);
        QTest::mouseClick(findControl<QToolButton>(window, QStringLiteral("超级按钮_项目列表")), Qt::LeftButton);
        QVERIFY(settled());
        QVERIFY(!box->isChecked());
        // The expected count comes from the service's own state, so projects added to its data
        // need no change here. The cast gives QCOMPARE two values of the same type.
        QCOMPARE(catalogue()->rowCount(), int(service().state().projects().size()));
        QCOMPARE(catalogue()->cell(rowOf(QStringLiteral("1003")), 1), QStringLiteral("云朵网盘"));
        QCOMPARE(catalogue()->cell(rowOf(QStringLiteral("2001")), 3), QStringLiteral("发短信"));
    }

    // Three searches in a row: an empty box is refused, a box of two blanks is sent unchanged, and
    // a real keyword narrows the table.
    void keywordSearchSendsTheTextAsTyped()
    {
        window = openActivatedMainWindow();
        QVERIFY(window);
        service().clearRequests();
        // The box is still empty here. The refusal must come before any request, which the empty
        // request list confirms.
        click("按钮_项目列表_收短信_搜索");
        QVERIFY(settled());
        QCOMPARE(messages->texts().last(), QStringLiteral("请输入搜索内容"));
        QCOMPARE(messages->messages().last().icon, platform::MessageIcon::Question);
        QVERIFY(service().requestsTo("/liebiao_xm/").empty());

        // Blanks count as content on this page and are not trimmed, whereas the take page strips
        // them and then refuses an empty rest.
        findControl<QLineEdit>(window, QStringLiteral("编辑框_项目列表_收短信_搜索项目"))
            ->setText(QStringLiteral("  "));
        click("按钮_项目列表_收短信_搜索");
        QVERIFY(settled());
        const auto sent = service().requestsTo("/liebiao_xm/");
        // The log was cleared only once, before the refused search, so a count of one also shows
        // that the refusal sent nothing later.
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent.front().value(QStringLiteral("lx")), QStringLiteral("1"));
        QCOMPARE(sent.front().value(QStringLiteral("ss")), QStringLiteral("  "));

        typeText(findControl<QLineEdit>(window, QStringLiteral("编辑框_项目列表_收短信_搜索项目")),
                 QStringLiteral("网盘"));
        click("按钮_项目列表_收短信_搜索");
        QVERIFY(settled());
        QCOMPARE(rows(catalogue()), (Rows{{u"1003"_s, u"云朵网盘"_s, u"0.80"_s, u"收短信"_s, u""_s}}));
    }

    // An empty `sent` selects the refusal branch of takePageSearch(), so a row that expects a
    // request must name the text it sends.
    void takePageSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reply"); // "" : the service's own answer
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("sent"); // "" : nothing sent, "请输入项目ID或关键字" shown
        QTest::newRow("only spaces") << "   " << QString() << QStringList{} << QString();
        // 2001 is a sending project. The request still goes out, but the take page lists no
        // sending projects and shows its not-found item instead.
        QTest::newRow("only sending projects found")
            << "2001" << QString() << QStringList{projectItem::NoProjectFound} << "2001";
        // Blanks go at the ends and in the middle: " 10 01 " is sent as "1001".
        QTest::newRow("spaces removed before sending")
            << u" 10 01 "_s << QString() << QStringList{u"[1001]某网站 - {价格}：0.50"_s} << u"1001"_s;
        QTest::newRow("project 1234") << "1234"
                                      << "1234#c-某网站#c-0.5#c-1#c-短信#c-0"
                                      << QStringList{u"[1234]某网站 - {价格}：0.5"_s} << u"1234"_s;
    }

    void takePageSearch()
    {
        QFETCH(QString, text);
        QFETCH(QString, reply);
        QFETCH(QStringList, expected);
        QFETCH(QString, sent);
        window = openActivatedMainWindow();
        QVERIFY(window);
        service().clearRequests();
        if (!reply.isEmpty())
            service().setReply("/liebiao_xm/", reply);
        QComboBox* list = combo("组合框_取号_项目列表");
        // Remembered because a refused search must leave the list exactly as it was, placeholder
        // included.
        const QStringList before = items(list);
        findControl<QLineEdit>(window, QStringLiteral("编辑框1"))->setText(text);
        click("按钮");
        QVERIFY(settled());
        const auto requests = service().requestsTo("/liebiao_xm/");
        // Refusal branch: a message, no request and an unchanged list. The return matters, as the
        // checks below need a request to look at.
        if (sent.isEmpty()) {
            QCOMPARE(messages->texts().last(), QStringLiteral("请输入项目ID或关键字"));
            QVERIFY(requests.empty());
            QCOMPARE(items(list), before);
            return;
        }
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests.front().value(QStringLiteral("ss")), sent);
        QCOMPARE(items(list), expected);
        QCOMPARE(list->currentIndex(), 0);
        // The not-found item is selected like a real one, so isChosen() must tell them apart:
        // false for that text, true for an item such as "[1001]某网站 - {价格}：0.50".
        QCOMPARE(projectItem::isChosen(list->currentText()), expected.first() != projectItem::NoProjectFound);
        // The id is read back out of the item's text, so this checks that the brackets give "1234"
        // again.
        if (text == QStringLiteral("1234"))
            QCOMPARE(projectItem::id(list->currentText()), QStringLiteral("1234"));
        QVERIFY(window->isEnabled());
    }

    // One click leads to two requests, the search and then the send-to numbers of the project it
    // selected. Both have to end before the second list can be read.
    void sendPageSearchLoadsTheSendToNumbers()
    {
        window = openActivatedMainWindow();
        QVERIFY(window);
        service().clearRequests();
        findControl<QLineEdit>(window, QStringLiteral("编辑框3"))->setText(QStringLiteral("2001"));
        click("按钮4");
        // The send-to numbers are awaited after the search.
        QVERIFY(settled());
        // Items of sending projects carry " - (发短信)" behind the price, which the take page's items
        // do not have.
        QCOMPARE(items(combo("组合框_发短信_项目列表")),
                 QStringList{u"[2001]山海银行解绑 - {价格}：1.00 - (发短信)"_s});
        QComboBox* sendTo = combo("组合框_发送号码");
        QCOMPARE(items(sendTo), (QStringList{u"10690000123"_s, u"10690000456"_s}));
        QCOMPARE(sendTo->currentIndex(), 0);
        QCOMPARE(service().requestsTo("/xiangmu__hmcx/").front().value(QStringLiteral("id")), QStringLiteral("2001"));
        QVERIFY(window->isEnabled());

        // A receiving project is not listed here; the placeholder's brackets still name an id.
        service().clearRequests();
        // 1001 is a receiving project, so the list falls back to its placeholder. The second
        // clearing of the log makes front() the request of this search and not that of 2001.
        findControl<QLineEdit>(window, QStringLiteral("编辑框3"))->setText(QStringLiteral("1001"));
        click("按钮4");
        QVERIFY(settled());
        QCOMPARE(items(combo("组合框_发短信_项目列表")), QStringList{projectItem::NoSendingFavourites});
        QCOMPARE(service().requestsTo("/xiangmu__hmcx/").front().value(QStringLiteral("id")),
                 QStringLiteral("发短信项目"));
        QCOMPARE(sendTo->count(), 1); // whatever the service answered
    }

    void favouritesFillTheProjectListsLastFirst()
    {
        // Set before the window opens, because both lists are filled at start-up. The order given
        // is 1001, 2001, 1003, 2004; split by kind and reversed it becomes 1003, 1001 for taking
        // and 2004, 2001 for sending.
        setFavourites({u"1001"_s, u"2001"_s, u"1003"_s, u"2004"_s});
        window = openActivatedMainWindow();
        QVERIFY(window);
        QComboBox* take = combo("组合框_取号_项目列表");
        QCOMPARE(items(take), (QStringList{u"[1003]云朵网盘 - {价格}：0.80"_s, u"[1001]某网站 - {价格}：0.50"_s}));
        QCOMPARE(take->currentIndex(), 0);
        QComboBox* send = combo("组合框_发短信_项目列表");
        QCOMPARE(items(send), (QStringList{u"[2004]云帆会员注销 - {价格}：0.60 - (发短信)"_s,
                                           u"[2001]山海银行解绑 - {价格}：1.00 - (发短信)"_s}));
        // These numbers differ from the ones 2001 gives in sendPageSearchLoadsTheSendToNumbers(),
        // which shows that they were loaded for the first item, 2004.
        QCOMPARE(items(combo("组合框_发送号码")), (QStringList{u"10690000111"_s, u"10690000222"_s, u"10690000333"_s}));
        const auto loads = service().requestsTo("/xiangmu_ysc/");
        QCOMPARE(loads.size(), size_t(2));
        // Each page loads its own favourites and either request may arrive first. Sorting fixes
        // the order: the text without "&l=1" is the beginning of the other and so comes first.
        QStringList keys{loads[0].keysText(), loads[1].keysText()};
        keys.sort();
        QCOMPARE(keys, (QStringList{u"username=demo2026&password=lanque2026"_s,
                                    u"username=demo2026&password=lanque2026&l=1"_s}));

        // "刷新" loads them again.
        setFavourites({u"1002"_s});
        click("按钮_取号刷新");
        QVERIFY(settled());
        QVERIFY(waitUntilIdle());
        // Retries until the new list is in place. The old items must be gone, not merely followed
        // by 1002.
        QTRY_COMPARE(items(take), QStringList{u"[1002]某平台 - {价格}：0.60"_s});
    }

    // A list without favourites still holds one placeholder item, which is why
    // windowUsableOnlyWhenTheLastLoaderEnds() can take a count above 0 as the end of a load.
    void noFavouritesLeaveThePlaceholders()
    {
        window = openActivatedMainWindow();
        QVERIFY(window);
        QCOMPARE(items(combo("组合框_取号_项目列表")), QStringList{projectItem::NoReceivingFavourites});
        QCOMPARE(items(combo("组合框_发短信_项目列表")), QStringList{projectItem::NoSendingFavourites});
    }

    void windowUsableOnlyWhenTheLastLoaderEnds()
    {
        // Whichever loader asks first waits long; the other ends first, and the window stays held
        // by the one still waiting until that one ends too.
        service().delayReply("/xiangmu_ysc/", 1500);
        // The window is created and shown step by step here, because the time in which it is still
        // held is what this slot watches.
        window = createMainWindow();
        window->show();
        window->activateWindow();
        // Gives 0, 1 or 2 lists filled. Placeholders count as well, so no favourites need to be
        // set.
        const auto filled = [this] {
            return int(combo("组合框_取号_项目列表")->count() > 0) + int(combo("组合框_发短信_项目列表")->count() > 0);
        };
        QTRY_VERIFY(!window->isEnabled());
        QTRY_COMPARE(filled(), 1);
        QVERIFY(!window->isEnabled());
        QVERIFY(window->takePage()->favouritesLoaderRunning() || window->sendPage()->favouritesLoaderRunning());
        // Allows 10 s, more than the default of the QTRY macros, since the second list waits for
        // the delayed reply.
        QTRY_COMPARE_WITH_TIMEOUT(filled(), 2, 10000);
        QTRY_VERIFY(window->isEnabled());
        QVERIFY(waitUntilIdle());
    }

    void favouriteMenus()
    {
        window = openActivatedMainWindow();
        QVERIFY(window);
        click("按钮_项目列表_收短信_刷新");
        QVERIFY(settled());
        // A baseline, as start-up has already loaded the favourites. The add below must leave this
        // count unchanged.
        const int loadsBefore = int(service().requestsTo("/xiangmu_ysc/").size());

        // The full catalogue offers "收藏(S)"; the mark shows at once.
        QString shown;
        // The watcher has to be set before the right click, which does not return while the menu
        // is open. It is set again for each menu that follows.
        whenPopup(QStringLiteral("收藏(S)"), &shown);
        rightClickRow(rowOf(QStringLiteral("1005")));
        QCOMPARE(shown, QStringLiteral("短信收藏项目"));
        QCOMPARE(catalogue()->cell(rowOf(QStringLiteral("1005")), 4), QStringLiteral("√"));
        QCOMPARE(service().state().favourites(service::DemoData::DemoUser), QStringList{u"1005"_s});
        // The project lists change only on their next load.
        QCOMPARE(int(service().requestsTo("/xiangmu_ysc/").size()), loadsBefore);
        QCOMPARE(items(combo("组合框_取号_项目列表")), QStringList{projectItem::NoReceivingFavourites});

        // A refused add shows the service's text.
        whenPopup(QStringLiteral("收藏(S)"));
        rightClickRow(rowOf(QStringLiteral("1005")));
        QCOMPARE(messages->texts().last(), QStringLiteral("您已收藏过该项目"));

        // The favourites view offers "取消收藏(A)", which takes the row away.
        QTest::mouseClick(findControl<QCheckBox>(window, QStringLiteral("选择框_已收藏项目列表")), Qt::LeftButton);
        QVERIFY(settled());
        QCOMPARE(rows(catalogue()), (Rows{{u"1005"_s, u"小鹿外卖"_s, u"0.40"_s, u"收短信"_s, u"√"_s}}));
        // Emptied so that the name left by the first menu cannot pass for the name of the second.
        shown.clear();
        whenPopup(QStringLiteral("取消收藏(A)"), &shown);
        rightClickRow(0);
        QCOMPARE(shown, QStringLiteral("取消收藏项目"));
        QCOMPARE(catalogue()->rowCount(), 0);
        QVERIFY(service().state().favourites(service::DemoData::DemoUser).isEmpty());
        QVERIFY(window->isEnabled());

        // Unticking the box brings the whole catalogue back.
        QTest::mouseClick(findControl<QCheckBox>(window, QStringLiteral("选择框_已收藏项目列表")), Qt::LeftButton);
        QVERIFY(settled());
        QCOMPARE(catalogue()->rowCount(), int(service().state().projects().size()));
    }

    // Id 999 lies just below the limit. The row is listed like any other, but a right click on it
    // must open nothing.
    void noMenuBelowProjectOneThousand()
    {
        window = openActivatedMainWindow();
        QVERIFY(window);
        service().setReply("/liebiao_xm/", QStringLiteral("999#c-旧项目#c-1#c-1#c-短信#c-0"));
        click("按钮_项目列表_收短信_刷新");
        QVERIFY(settled());
        QCOMPARE(catalogue()->rowCount(), 1);
        QString shown;
        // A menu would hold the click until the watcher closes it, naming it in `shown`.
        whenPopup(QString(), &shown, 300);
        rightClickRow(0);
        QCOMPARE(shown, QString());
    }
};

QTEST_MAIN(CatalogueTest)
#include "CatalogueTest.moc"
