// The records pages "短信明细", "提现记录", "推荐人明细" and "充值记录" against the local service.
#include "GuiTestSupport.h"
#include "MainWindowTestBase.h"

#include "core/Globals.h"
#include "platform/Desktop.h"
#include "platform/ReportView.h"
#include "service/DemoData.h"
#include "ui/main/ReferralPage.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

using namespace lanque;
using namespace lanque::test;

// Loads the records pages of the main window from canned or seeded replies and checks the rows,
// the focus, the copied text and the requests that result. A test opens its own window with
// openWindow(), plants a reply where it needs one, and then loads a page through moneyMenu() or a
// refresh button. The order matters: a reply has to be planted before the click that asks for it,
// and requests are cleared after the window opens so that those counted belong to the page. The
// local service outlives a single test, so init() seeds its records again.
class RecordsPagesTest : public MainWindowTestBase {
    Q_OBJECT
  public:
    // The 100 ms progress steps become 2 ms.
    RecordsPagesTest() : MainWindowTestBase(50) {}

  private:
    // The main window, activated, with the channel notice of its creation answered and forgotten.
    bool openWindow()
    {
        // The window is kept in the base's member, which the finders below search. The messages go
        // after the activation has run, because later checks compare the complete list of texts. A
        // null window becomes false, so callers wrap the call in QVERIFY.
        window = openActivatedMainWindow();
        messages->clear();
        return window;
    }
    platform::ReportView* list(const char* name) const
    {
        // Control names are Chinese, so the narrow literal has to be read as UTF-8 to match.
        return findControl<platform::ReportView>(window, QString::fromUtf8(name));
    }
    // Besides opening the menu, this button is where the tests expect the focus to be after a
    // load.
    QToolButton* moneyButton() const { return findControl<QToolButton>(window, QStringLiteral("超级按钮_启动服务5")); }
    // "明细统计" and an item of its menu "资金操作".
    void moneyMenu(const QString& item)
    {
        // The answer to the popup is registered before the click, as the menu opens in consequence
        // of it. `shown` receives the menu's title, which proves that the right menu was answered.
        // A failing check here returns from this helper alone; the test that called it goes on,
        // although it is marked as failed.
        QString shown;
        whenPopup(item, &shown);
        QTest::mouseClick(moneyButton(), Qt::LeftButton);
        QVERIFY(settled());
        QCOMPARE(shown, u"资金操作"_s);
    }
    void rightClickRow(platform::ReportView* view, int row)
    {
        // The item's rectangle is in viewport coordinates, so the click goes to the viewport and
        // not to the view. The caller registers its whenPopup() first.
        const QRect rect = view->visualItemRect(view->topLevelItem(row));
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, rect.center());
        QVERIFY(settled());
    }
    QLabel* summary() const { return findControl<QLabel>(window, QStringLiteral("标签9")); }

  private Q_SLOTS:
    void init()
    {
        // The base comes first because it sets up the signed-in client. The seeding is done under
        // the state's lock, as the service reads the same data, and it keeps expected counts such
        // as three recharges independent of earlier tests.
        MainWindowTestBase::init();
        service().state().locked([](service::ServiceData& data) { service::DemoData::seedRecords(data); });
    }

    void withdrawals_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<Rows>("expected");
        // The first expected cell is the running number, not a field: five of the six fields
        // follow it, and the trailing "x" is dropped.
        QTest::newRow("six fields shown, the sixth not")
            << u"张三|a@b.c|10.00|2026年3月2日|已打款|x"_s
            << Rows{{u"1"_s, u"张三"_s, u"a@b.c"_s, u"10.00"_s, u"2026年3月2日"_s, u"已打款"_s}};
        // The sixth field is not shown but still required: with five fields the whole record is
        // left out.
        QTest::newRow("five fields skipped") << u"张三|a@b.c|10.00|2026年3月2日|已打款"_s << Rows{};
        // Commas part the records and bars the fields, so this reply gives three rows numbered 1
        // to 3, without their last fields f, l and r.
        QTest::newRow("three numbered") << u"a|b|c|d|e|f,g|h|i|j|k|l,m|n|o|p|q|r"_s
                                        << Rows{{u"1"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s},
                                                {u"2"_s, u"g"_s, u"h"_s, u"i"_s, u"j"_s, u"k"_s},
                                                {u"3"_s, u"m"_s, u"n"_s, u"o"_s, u"p"_s, u"q"_s}};
        QTest::newRow("empty") << QString() << Rows{};
        // Split at the commas, the longest piece is "||||", which is five empty fields and so one
        // short of a record.
        QTest::newRow("garbled") << u",,,||||,|"_s << Rows{};
    }

    void withdrawals()
    {
        QFETCH(QString, reply);
        QFETCH(Rows, expected);
        QVERIFY(openWindow());
        // Opening the window makes requests of its own; clearing them here lets the size check
        // below prove that the menu asked exactly once.
        service().clearRequests();
        service().setReply("/tx_mx/", reply);
        moneyMenu(u"提现记录"_s);
        QCOMPARE(window->pages()->currentIndex(), 6);
        QCOMPARE(rows(list("超级列表框_提现明细")), expected);
        QVERIFY(window->isEnabled());
        // isHidden() tells whether the bar itself was hidden, whatever page is in front.
        QVERIFY(findControl<QProgressBar>(window, QStringLiteral("进度条5"))->isHidden());
        QCOMPARE(window->focusWidget(), moneyButton());
        const auto sent = service().requestsTo("/tx_mx/");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent.front().basePort, 130);
        QCOMPARE(sent.front().keysText(), u"username=demo2026&password=lanque2026"_s);
    }

    void withdrawalMenuRefreshesEvenAnEmptyList()
    {
        QVERIFY(openWindow());
        // The empty reply serves the first load alone. The refresh below is answered from the
        // seeded records, hence the change from 0 rows to 2.
        service().setReply("/tx_mx/", QString());
        moneyMenu(u"提现记录"_s);
        platform::ReportView* view = list("超级列表框_提现明细");
        QCOMPARE(view->rowCount(), 0);
        QString shown;
        whenPopup(u"刷新(S)"_s, &shown);
        // With no rows the click lands on bare viewport, and the menu must open all the same.
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(20, 20));
        QVERIFY(settled());
        QCOMPARE(shown, u"提现刷新"_s);
        QCOMPARE(view->rowCount(), 2);
        QCOMPARE(window->focusWidget(), moneyButton());
    }

    void rechargesLastFirst()
    {
        QVERIFY(openWindow());
        // The reply lists KA before KB, the page shows KB first and numbers the rows after turning
        // them round. The third field, "x" or "y", has no column.
        service().setReply("/cz_mx/", u"KA,10.00,x,t1,成功|KB,20.00,y,t2,处理中"_s);
        moneyMenu(u"充值记录"_s);
        QCOMPARE(window->pages()->currentIndex(), 8);
        platform::ReportView* view = list("超级列表框_充值记录");
        QCOMPARE(rows(view), (Rows{{u"1"_s, u"KB"_s, u"20.00"_s, u"t2"_s, u"处理中"_s},
                                   {u"2"_s, u"KA"_s, u"10.00"_s, u"t1"_s, u"成功"_s}}));

        // "复制卡密(F)" copies column 1 of the row; "刷新(Y)" reloads (the service's own records).
        QString shown;
        whenPopup(u"复制卡密(F)"_s, &shown);
        // Row 1 is KA because of the reversed order, so the copy must follow the row shown and not
        // the order of the reply.
        rightClickRow(view, 1);
        QCOMPARE(shown, u"复制订单"_s);
        QCOMPARE(platform::clipboardText(), u"KA"_s);
        whenPopup(u"刷新(Y)"_s);
        rightClickRow(view, 0);
        QCOMPARE(view->rowCount(), 3);
        QCOMPARE(view->cell(0, 1), u"ZFB202603150001"_s);
    }

    void referralSummaryAndExplanation()
    {
        QVERIFY(openWindow());
        // "赚钱推广" shows the page, refreshes it and puts the focus on "明细统计".
        QTest::mouseClick(findControl<QToolButton>(window, QStringLiteral("超级按钮_启动服务2")), Qt::LeftButton);
        QVERIFY(settled());
        QCOMPARE(window->pages()->currentIndex(), 7);
        QCOMPARE(list("超级列表框_推荐人明细")->rowCount(), 3);
        QCOMPARE(summary()->text(),
                 u"账号:demo2026 | 等级:lv2| 可提现余额:12.50元 | 累计邀请人数:3人 | 累计奖励分成:18.60元 |"_s);
        QCOMPARE(window->focusWidget(), moneyButton());
        // Kept for comparison: the next refresh brings a summary without an explanation, and the
        // message box must still show this text.
        const QString explanation = window->referralPage()->referralExplanation();
        QVERIFY(explanation.startsWith(u"邀请好友"_s));

        // A summary without "|" is shown as it stands and keeps the explanation.
        service().setReply("/tglj/", u"系统维护中"_s);
        click("超级按钮_推荐人明细_刷新");
        QVERIFY(settled());
        QCOMPARE(summary()->text(), u"系统维护中"_s);
        click("按钮2");
        QVERIFY(settled());
        QCOMPARE(messages->texts().last(), explanation);
        QCOMPARE(messages->messages().last().icon, platform::MessageIcon::None);

        // A dead server empties the line and the list and leaves the window usable.
        service().closeWithoutReply("/tj_mx/");
        service().closeWithoutReply("/tglj/");
        click("超级按钮_推荐人明细_刷新");
        QVERIFY(settled());
        QCOMPARE(summary()->text(), QString());
        QCOMPARE(list("超级列表框_推荐人明细")->rowCount(), 0);
        QVERIFY(window->isEnabled());
    }

    void explanationEmptyBeforeTheFirstSummary()
    {
        QVERIFY(openWindow());
        click("按钮2");
        QVERIFY(settled());
        // The box does appear, with an empty text: the list holds one empty string, which differs
        // from an empty list.
        QCOMPARE(messages->texts(), QStringList{QString()});
    }

    void referralLink()
    {
        QVERIFY(openWindow());
        // Emptied first, so that text left by an earlier copy cannot satisfy the check.
        platform::setClipboardText(QString());
        click("按钮1");
        QVERIFY(settled());
        QCOMPARE(platform::clipboardText(), u"http://"_s + app().siteHost + u"/app/zhuce.html?Referee=demo2026"_s);
        QCOMPARE(messages->texts(), QStringList{u"复制成功"_s});
        QCOMPARE(messages->messages().last().icon, platform::MessageIcon::None);
    }

    void smsRecordsOfTheMainChannel()
    {
        QVERIFY(openWindow());
        service().clearRequests();
        // "#c+" parts the records and "#c-" the fields. The three records have seven, six and five
        // fields: the first fills the row, the second leaves the SMS cell empty, the third is
        // skipped.
        service().setReply(
            "/yh_mx/",
            u"o1#c-1001#c-某网站#c-13800001111#c-0.50#c-t#c-验证码123456#c+o2#c-1#c-2#c-3#c-4#c-5#c+x#c-1#c-2#c-3#c-4"_s);
        moneyMenu(u"短信记录"_s);
        QCOMPARE(window->pages()->currentIndex(), 5);
        platform::ReportView* view = list("超级列表框_短信明细");
        QVERIFY(view->isVisible());
        QVERIFY(findControl<QListWidget>(window, QStringLiteral("列表框1"))->isHidden());
        // A record of six fields passes with an empty SMS cell; five fields do not.
        QCOMPARE(rows(view), (Rows{{u"1"_s, u"o1"_s, u"1001"_s, u"某网站"_s, u"13800001111"_s, u"0.50"_s, u"t"_s,
                                    u"验证码123456"_s},
                                   {u"2"_s, u"o2"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u""_s}}));
        QCOMPARE(window->focusWidget(), moneyButton());
        QCOMPARE(service().requestsTo("/yh_mx/").front().basePort, 130);

        QString shown;
        whenPopup(u"复制手机号码(E)"_s, &shown);
        rightClickRow(view, 0);
        QCOMPARE(shown, u"资金明细复制"_s);
        QCOMPARE(platform::clipboardText(), u"13800001111"_s);
        whenPopup(u"复制短信内容(W)"_s);
        rightClickRow(view, 0);
        QCOMPARE(platform::clipboardText(), u"验证码123456"_s);

        // Nothing selected: no menu, nothing copied.
        view->clearSelection();
        // `shown` still holds the title of the last menu and must be emptied, or the final check
        // could not tell that none opened.
        shown.clear();
        whenPopup(QString(), &shown, 300);
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(20, view->viewport()->height() - 5));
        QVERIFY(settled());
        QCOMPARE(shown, QString());
    }

    void smsRecordsOfTheOtherChannels()
    {
        QVERIFY(openWindow());
        // The channel chosen here decides which server is asked and which of the two widgets shows
        // the answer.
        combo("通道_下拉列表框")->setCurrentText(u"国外号"_s);
        service().clearRequests();
        // In these channels "</tf>" parts the lines, so two markers make three lines.
        service().setReply("/cxjl/", u"第一条</tf>第二条</tf>第三条"_s);
        click("超级按钮_短信明细_刷新");
        QVERIFY(settled());
        auto* lines = findControl<QListWidget>(window, QStringLiteral("列表框1"));
        // The query button works on whatever page is shown; the list box takes the list's place.
        QVERIFY(!lines->isHidden());
        QVERIFY(list("超级列表框_短信明细")->isHidden());
        QCOMPARE(lines->count(), 3);
        QCOMPARE(lines->item(2)->text(), u"第三条"_s);
        // Each item carries its line number counted from 1, so the item at index 2 holds 3.
        QCOMPARE(lines->item(2)->data(Qt::UserRole).toInt(), 3);
        QCOMPARE(service().requestsTo("/cxjl/").front().basePort, 19001);
        QVERIFY(messages->texts().isEmpty());

        const QRect rect = lines->visualItemRect(lines->item(1));
        // Here a plain left click copies the line and reports it; no menu is involved.
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, rect.center());
        QVERIFY(settled());
        QCOMPARE(platform::clipboardText(), u"第二条"_s);
        QCOMPARE(messages->texts(), QStringList{u"复制成功"_s});
        QCOMPARE(messages->messages().last().icon, platform::MessageIcon::None);

        // Without the marker (also "</TF>") the whole reply is the only line; a dead server one
        // empty line.
        service().setReply("/cxjl/", u"a</TF>b"_s);
        click("超级按钮_短信明细_刷新");
        QVERIFY(settled());
        QCOMPARE(lines->count(), 1);
        QCOMPARE(lines->item(0)->text(), u"a</TF>b"_s);
        service().closeWithoutReply("/cxjl/");
        click("超级按钮_短信明细_刷新");
        QVERIFY(settled());
        QCOMPARE(lines->count(), 1);
        QCOMPARE(lines->item(0)->text(), QString());
        QVERIFY(window->isEnabled());

        // Each channel asks its own server; the demo service answers every one.
        const std::pair<const char*, int> channels[] = {
            {"通道2", 18906}, {"通道3", 18902}, {"通道4", 18903}, {"通道5", 18905}, {"通道6", 18907}};
        // Requests are cleared in each round so that front() is the request of this channel. No
        // reply is planted, so the three lines are the service's own.
        for (const auto& [channel, port] : channels) {
            service().clearRequests();
            combo("通道_下拉列表框")->setCurrentText(QString::fromUtf8(channel));
            click("超级按钮_短信明细_刷新");
            QVERIFY(settled());
            QCOMPARE(service().requestsTo("/cxjl/").front().basePort, port);
            QCOMPARE(lines->count(), 3);
        }
    }
};

QTEST_MAIN(RecordsPagesTest)
#include "RecordsPagesTest.moc"
