// The exclusive-docking pages "专属对接" and "公开专属" against the local service.
#include "GuiTestSupport.h"
#include "MainWindowTestBase.h"

#include "core/service/DockingRecord.h"
#include "platform/Desktop.h"
#include "platform/ReportView.h"
#include "service/DemoData.h"
#include "ui/main/PublicDockingPage.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

using namespace lanque;
using namespace lanque::test;

namespace {
// Builds one record in the field order the list replies use: state, code, name, price, and so on.
// Fields are cut from the end, so fields = 8 drops only the final "r" and leaves seven "#c-"
// separators.
QString record(const QString& state, const QString& code, const QString& name, int fields = 9)
{
    QStringList parts{state, code, name, u"1.50"_s, u"卡商"_s, u"30"_s, u"t"_s, u"1001"_s, u"r"_s};
    return parts.mid(0, fields).join(u"#c-"_s);
}

// Public records whose names count case: "Proj AB i" for i = 1 ... count.
QString publicReply(int count)
{
    QStringList records;
    // The number is padded to twelve digits in the code but not in the name: i = 1 gives
    // "GK000000000001" and "Proj AB 1". A count of 0 gives an empty reply.
    for (int i = 1; i <= count; ++i)
        records << record(u"正常"_s, QStringLiteral("GK%1").arg(i, 12, 10, QLatin1Char('0')),
                          QStringLiteral("Proj AB %1").arg(i));
    return records.join(u"#c+"_s);
}
} // namespace

// Drives both docking pages with simulated clicks and checks the cells shown, the requests the
// local service received and the message boxes recorded. Every test calls openWindow() first,
// because the helpers below look their controls up in `window`, and findControl() gives null
// without one.
class DockingPagesTest : public MainWindowTestBase {
    Q_OBJECT
  public:
    // The 100 ms progress steps become 2 ms.
    DockingPagesTest() : MainWindowTestBase(50) {}

  private:
    // The main window, activated, with the channel notice of its creation answered and forgotten.
    bool openWindow()
    {
        // Clearing also drops scripted answers, so answerNext() has to be called after this. Tests
        // can then compare messages->texts() with an exact list, as only their own boxes are left
        // in it.
        window = openActivatedMainWindow();
        messages->clear();
        return window;
    }
    platform::ReportView* own() const
    {
        return findControl<platform::ReportView>(window, QStringLiteral("超级列表框_专属列表"));
    }
    platform::ReportView* publicList() const
    {
        return findControl<platform::ReportView>(window, QStringLiteral("超级列表框_公开专属列表"));
    }
    // The row must exist. When a menu is expected, whenPopup() has to be armed before this call,
    // since nothing here answers the menu. The click goes to the viewport because visualItemRect()
    // gives viewport coordinates.
    void rightClickRow(platform::ReportView* view, int row)
    {
        const QRect rect = view->visualItemRect(view->topLevelItem(row));
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, rect.center());
        QVERIFY(settled());
    }
    void openOwnList()
    {
        QTest::mouseClick(findControl<QToolButton>(window, QStringLiteral("超级按钮_专属对接")), Qt::LeftButton);
        QVERIFY(settled());
    }
    // Waits for the page's loader to end and for the window to be enabled again, not for
    // settled(), and gives false when that takes more than ten seconds.
    bool openPublicList()
    {
        QTest::mouseClick(findControl<QToolButton>(window, QStringLiteral("超级按钮_公开对接")), Qt::LeftButton);
        return QTest::qWaitFor([this] { return !window->publicDockingPage()->loaderRunning() && window->isEnabled(); },
                               10000);
    }
    // Compares the code in column 0 exactly and gives the first match. The -1 for an absent code
    // is what restoreDeleteAndCopy() uses to show that a row is gone.
    int rowOf(const platform::ReportView* view, const QString& code) const
    {
        for (int r = 0; r < view->rowCount(); ++r)
            if (view->cell(r, 0) == code)
                return r;
        return -1;
    }

  private Q_SLOTS:
    // Qt Test runs a slot named init before every test function and every data row. This one takes
    // the place of the base class's slot, so it has to call that one itself.
    void init()
    {
        MainWindowTestBase::init();
        // Each test starts from the demo user's two dockings, one of them paused.
        service().state().locked([](service::ServiceData& data) { service::DemoData::seedRecords(data); });
    }

    void ownListNeedsNineFields_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<Rows>("expected");
        QTest::newRow("eight fields") << record(u"正常"_s, u"ZS000000000001"_s, u"某网站"_s, 8) << Rows{};
        // This row shows how fields map to cells: code, name and price come first, then the kind
        // "收短信", then the state, which was the first field, then "30". The fields "卡商", "t",
        // "1001" and "r" do not appear.
        QTest::newRow("nine fields, spaces kept")
            << record(u"暂停"_s, u"ZS000000000001"_s, u" 某网站 "_s)
            << Rows{{u"ZS000000000001"_s, u" 某网站 "_s, u"1.50"_s, u"收短信"_s, u"暂停"_s, u"30"_s}};
        QTest::newRow("empty") << QString() << Rows{};
        // Cut at "#c+", this gives an empty piece, "#c-" and "|||". The longest has two fields, so
        // none reaches nine.
        QTest::newRow("garbled") << u"#c+#c-#c+|||"_s << Rows{};
        // The list shows the first 200 characters and an ellipsis, 201 in all, for a name of
        // 100000.
        QTest::newRow("huge field") << record(u"正常"_s, u"ZS000000000001"_s, QString(100000, u'长'))
                                    << Rows{{u"ZS000000000001"_s, QString(200, u'长') + u"…"_s, u"1.50"_s, u"收短信"_s,
                                             u"正常"_s, u"30"_s}};
    }

    void ownListNeedsNineFields()
    {
        QFETCH(QString, reply);
        QFETCH(Rows, expected);
        QVERIFY(openWindow());
        // Drops the requests made while the window opened, so the single request counted below
        // belongs to the click.
        service().clearRequests();
        service().setReply("/yh_zs_lb/", reply);
        openOwnList();
        QCOMPARE(window->pages()->currentIndex(), 2);
        QCOMPARE(rows(own()), expected);
        // These hold for replies without a usable record too: the window is enabled, the progress
        // bar hidden and the focus on the button that was clicked.
        QVERIFY(window->isEnabled());
        QVERIFY(findControl<QProgressBar>(window, QStringLiteral("进度条3"))->isHidden());
        QCOMPARE(window->focusWidget(), findControl<QToolButton>(window, QStringLiteral("超级按钮_专属对接")));
        const auto sent = service().requestsTo("/yh_zs_lb/");
        QCOMPARE(sent.size(), size_t(1));
        // 8201 is the number signInDirectly() uses for the account server; the real port is
        // shifted by the service's offset.
        QCOMPARE(sent.front().basePort, 8201);
        QCOMPARE(sent.front().keysText(), QStringLiteral("username=demo2026&password=lanque2026"));
    }

    // Follows the join box through opening, local refusal, refusal by the service, success and
    // cancel. The two seeded dockings are the base count, so a successful join makes three rows.
    void joinByCode()
    {
        QVERIFY(openWindow());
        openOwnList();
        QCOMPARE(own()->rowCount(), 2);
        auto* box = findControl<QGroupBox>(window, QStringLiteral("分组框_加入对接"));
        QVERIFY(box->isHidden());
        QCOMPARE(findControl<QPushButton>(window, QStringLiteral("超级按钮_加入对接"))->toolTip(),
                 QStringLiteral("公开专属对接后，将在用户区显示此专属对接，用户可自用加入。"));
        QLineEdit* code = edit("编辑框_加入对接");
        // The leftover text makes the later check meaningful: opening the box must empty the
        // field.
        code->setText(u"old"_s);
        click("超级按钮_加入对接");
        QVERIFY(settled());
        QVERIFY(box->isVisible());
        QCOMPARE(code->text(), QString());

        // Twelve bytes (six Chinese characters, or twelve ASCII with blanks around) are refused.
        service().clearRequests();
        // Six Chinese characters are 12 bytes in a double-byte encoding such as GBK, but 18 in
        // UTF-8. The second text is 16 bytes as typed and 12 once trimmed, so its refusal shows
        // that blanks are removed before the length is checked.
        for (const QString& typed : {u"一二三四五六"_s, u"  123456789012  "_s}) {
            messages->clear();
            code->setText(typed);
            click("按钮_加入对接");
            QVERIFY(settled());
            QCOMPARE(messages->texts(), QStringList{u"对接码输入错误"_s});
            QCOMPARE(messages->messages().last().icon, platform::MessageIcon::Question);
        }
        // Both texts were refused by the client itself; no join request left it.
        QCOMPARE(requests("/yh_zs_jr/"), 0);

        // A refusal shows the service's text; the box stays.
        messages->clear();
        // At 14 characters this code passes the length check, so the refusal comes from the
        // service.
        code->setText(u"NOSUCHCODE0001"_s);
        click("按钮_加入对接");
        QVERIFY(settled());
        QCOMPARE(messages->texts(), QStringList{u"对接码不存在"_s});
        QVERIFY(box->isVisible());
        QCOMPARE(own()->rowCount(), 2);

        // Accepted: the code goes trimmed, the box hides and the list is reloaded.
        messages->clear();
        code->setText(u"  "_s + service::DemoData::PrivateDockingCode + u" "_s);
        click("按钮_加入对接");
        QVERIFY(settled());
        QCOMPARE(keysOf("/yh_zs_jr/").last(),
                 u"username=demo2026&password=lanque2026&d="_s + service::DemoData::PrivateDockingCode);
        QVERIFY(messages->texts().isEmpty());
        QVERIFY(box->isHidden());
        QCOMPARE(own()->rowCount(), 3);
        // The new docking is listed after the two seeded ones, at row 2.
        QCOMPARE(own()->cell(2, 0), service::DemoData::PrivateDockingCode);

        // "取消" hides the box.
        click("超级按钮_加入对接");
        QVERIFY(settled());
        click("按钮_加入对接取消");
        QVERIFY(settled());
        QVERIFY(box->isHidden());
        QVERIFY(window->isEnabled());
    }

    // "确定" clicked again while the join waits is dropped: one join.
    void secondJoinClickWhileTheJoinWaitsSendsOneRequest()
    {
        QVERIFY(openWindow());
        openOwnList();
        click("超级按钮_加入对接");
        edit("编辑框_加入对接")->setText(service::DemoData::PrivateDockingCode);
        service().clearRequests();
        // The 400 ms delay holds the first join open long enough for the second click to fall
        // inside its wait.
        service().delayReply("/yh_zs_jr/", 400);
        click("按钮_加入对接");
        // Waits until the first request has arrived; clicking again sooner would not show that a
        // join in progress blocks another.
        QTRY_COMPARE(requests("/yh_zs_jr/"), 1);
        click("按钮_加入对接");
        QVERIFY(settled());
        QCOMPARE(requests("/yh_zs_jr/"), 1);
        QCOMPARE(own()->rowCount(), 3);
    }

    void rowMenusFollowTheRow_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("menu");
        QTest::newRow("paused") << u"暂停"_s << u"ZS000000000001"_s << u"恢复对接"_s;
        QTest::newRow("normal") << u"正常"_s << u"ZS000000000001"_s << u"暂停对接"_s;
        // The trailing blank matters: "暂停 " is not equal to "暂停", so the row gets the same menu as
        // a normal one.
        QTest::newRow("another state") << u"暂停 "_s << u"ZS000000000001"_s << u"暂停对接"_s;
        // A missing code outweighs the state: although paused, the row gets only the refresh menu.
        QTest::newRow("no code") << u"暂停"_s << QString() << u"专属刷新"_s;
    }

    void rowMenusFollowTheRow()
    {
        QFETCH(QString, state);
        QFETCH(QString, code);
        QFETCH(QString, menu);
        QVERIFY(openWindow());
        service().setReply("/yh_zs_lb/", record(state, code, u"某网站"_s));
        openOwnList();
        QCOMPARE(own()->rowCount(), 1);
        QString shown;
        // Armed before the right click, which may not return while the menu is open. Only the
        // menu's name is wanted here, so no item text is given.
        whenPopup(QString(), &shown);
        rightClickRow(own(), 0);
        QCOMPARE(shown, menu);
    }

    // Takes the paused docking through restore, refused restore, copy and delete, checking both
    // the list and the service's own records. Each answer and each menu choice is scripted before
    // the right click that needs it.
    void restoreDeleteAndCopy()
    {
        QVERIFY(openWindow());
        openOwnList();
        const QString paused = service::DemoData::PausedDockingCode;
        const int row = rowOf(own(), paused);
        QCOMPARE(own()->cell(row, docking::StateColumn), u"暂停"_s);

        // "No" sends nothing; "Yes" restores the row's state.
        service().clearRequests();
        // Without a scripted answer the recorder says Yes to a Yes/No box, so No has to be queued
        // here.
        messages->answerNext(platform::MessageAnswer::No);
        whenPopup(u"恢复对接(H)"_s);
        rightClickRow(own(), row);
        QCOMPARE(messages->texts(), QStringList{u"恢复对接"_s});
        QCOMPARE(messages->messages().last().buttons, platform::MessageButtons::YesNo);
        QCOMPARE(requests("/yh_zs_fhzt/"), 0);
        messages->answerNext(platform::MessageAnswer::Yes);
        whenPopup(u"恢复对接(H)"_s);
        rightClickRow(own(), row);
        QCOMPARE(own()->cell(row, docking::StateColumn), u"正常"_s);
        QCOMPARE(service().state().joinedDockings(service::DemoData::DemoUser).front().state, u"正常"_s);

        // Restoring again is refused by the service: its text shows, the row stays.
        messages->clear();
        // The state is set back in the service directly, and the list reloaded, so that the row is
        // paused again and offers the restore item.
        service().state().setDockingState(service::DemoData::DemoUser, paused, u"暂停"_s);
        openOwnList();
        service().setReply("/yh_zs_fhzt/", u"操作太频繁"_s);
        messages->answerNext(platform::MessageAnswer::Yes);
        whenPopup(u"恢复对接(H)"_s);
        rightClickRow(own(), row);
        // The confirmation question is recorded before the service's text, hence last().
        QCOMPARE(messages->texts().last(), u"操作太频繁"_s);
        QCOMPARE(own()->cell(row, docking::StateColumn), u"暂停"_s);

        // The code of the row to the clipboard.
        platform::setClipboardText(QString());
        whenPopup(u"复制对接码(Y)"_s);
        rightClickRow(own(), row);
        QCOMPARE(platform::clipboardText(), paused);

        // Delete: asked first, then the row goes.
        messages->clear();
        messages->answerNext(platform::MessageAnswer::Yes);
        whenPopup(u"删除对接(P)"_s);
        rightClickRow(own(), row);
        QCOMPARE(messages->texts(), QStringList{u"删除对接"_s});
        QCOMPARE(own()->rowCount(), 1);
        QCOMPARE(rowOf(own(), paused), -1);
        QCOMPARE(service().state().joinedDockings(service::DemoData::DemoUser).size(), size_t(1));
    }

    void deleteNeedsASelectedCode()
    {
        QVERIFY(openWindow());
        openOwnList();
        // The delete button works on the selected row, so any selection left by loading is
        // removed. The user is then told to select one, and no delete request is sent.
        own()->clearSelection();
        service().clearRequests();
        click("超级按钮_删除对接");
        QVERIFY(settled());
        QCOMPARE(messages->texts(), QStringList{u"请选择要删除的对接"_s});
        QCOMPARE(requests("/yh_zs_sc/"), 0);
    }

    // Rows 0 and 2 match "Steam" whatever the case, row 1 does not. The first find may land on row
    // 0, next goes to 2 and previous back to 0. One more previous finds nothing above and reports
    // it instead of wrapping to row 2.
    void ownFindIgnoresCaseAndRepeats()
    {
        QVERIFY(openWindow());
        service().setReply("/yh_zs_lb/", QStringList{record(u"正常"_s, u"A0000000000001"_s, u"steam"_s),
                                                     record(u"正常"_s, u"A0000000000002"_s, u"某网站"_s),
                                                     record(u"正常"_s, u"A0000000000003"_s, u"STEAM 社区"_s)}
                                             .join(u"#c+"_s));
        openOwnList();
        edit("编辑框_公开搜索1")->setText(u"Steam"_s);
        click("查找1");
        QVERIFY(settled());
        QCOMPARE(own()->selectedRow(), 0);
        QCOMPARE(window->focusWidget(), own());
        click("查找下一个1");
        QVERIFY(settled());
        QCOMPARE(own()->selectedRow(), 2);
        click("查找上一个1");
        QVERIFY(settled());
        QCOMPARE(own()->selectedRow(), 0);
        click("查找上一个1");
        QVERIFY(settled());
        QCOMPARE(messages->texts(), QStringList{u"找不到：Steam"_s});
        QCOMPARE(messages->messages().last().buttons, platform::MessageButtons::Ok);
    }

    void publicListLimitAndCaseCountingFilter()
    {
        QVERIFY(openWindow());
        service().setReply("/yh_zs_gk_lb/", publicReply(60), 3);
        // The super button empties the keyword before it loads.
        edit("编辑框_公开搜索")->setText(u"AB"_s);
        QVERIFY(openPublicList());
        QCOMPARE(window->pages()->currentIndex(), 9);
        QCOMPARE(edit("编辑框_公开搜索")->text(), QString());
        // The reply holds 60 records, but without a keyword only the first 50 are listed, the last
        // being "Proj AB 50". Had "AB" stayed in the box, all 60 would show.
        QCOMPARE(publicList()->rowCount(), 50);
        QCOMPARE(publicList()->cell(49, 1), u"Proj AB 50"_s);
        // Hiding a column does not remove its cells: rows() still reads column 4, as the state in
        // publicSendingProjects() shows.
        QVERIFY(publicList()->isColumnHidden(4));
        QTRY_COMPARE(window->focusWidget(), findControl<QToolButton>(window, QStringLiteral("超级按钮_公开对接")));

        // With a keyword every matching record is listed; case counts.
        edit("编辑框_公开搜索")->setText(u"AB"_s);
        click("查找");
        QTRY_VERIFY(!window->publicDockingPage()->loaderRunning() && window->isEnabled());
        QCOMPARE(publicList()->rowCount(), 60);
        // Each name holds "AB" in capitals, so "ab" matches none of the 60.
        edit("编辑框_公开搜索")->setText(u"ab"_s);
        click("查找");
        QTRY_VERIFY(!window->publicDockingPage()->loaderRunning() && window->isEnabled());
        QCOMPARE(publicList()->rowCount(), 0);
    }

    void publicSendingProjects()
    {
        QVERIFY(openWindow());
        // The suffix "(发送短信)" decides the kind: it is cut from the name shown, and the kind cell
        // reads "发短信".
        service().setReply("/yh_zs_gk_lb/", record(u"正常"_s, u"GK1"_s, u"某项目(发送短信)"_s));
        QVERIFY(openPublicList());
        QCOMPARE(rows(publicList()), (Rows{{u"GK1"_s, u"某项目"_s, u"1.50"_s, u"发短信"_s, u"正常"_s, u"30"_s}}));
    }

    void publicFindSharesTheCursorWithoutWrapping()
    {
        QVERIFY(openWindow());
        // Rows 0, 1 and 3 match "sTeAm" without regard to case; row 2 does not and has to be
        // stepped over in both directions.
        service().setReply("/yh_zs_gk_lb/",
                           QStringList{record(u"正常"_s, u"G1"_s, u"steam"_s), record(u"正常"_s, u"G2"_s, u"STEAM"_s),
                                       record(u"正常"_s, u"G3"_s, u"其他"_s), record(u"正常"_s, u"G4"_s, u"Steam"_s)}
                               .join(u"#c+"_s));
        QVERIFY(openPublicList());
        edit("编辑框_公开搜索")->setText(u"sTeAm"_s);
        // The cursor starts at 0 and moves before the search: the first find starts at row 1.
        click("查找下一个");
        QVERIFY(settled());
        QCOMPARE(publicList()->selectedRow(), 1);
        click("查找下一个");
        QVERIFY(settled());
        QCOMPARE(publicList()->selectedRow(), 3);
        // The cursor moves from 3 to 4, past the last row, so the search fails with a message
        // rather than starting again at row 0.
        click("查找下一个");
        QVERIFY(settled());
        QCOMPARE(messages->texts(), QStringList{u"找不到：sTeAm"_s});
        // The cursor stays at 4: going up starts at row 3.
        click("查找上一个");
        QVERIFY(settled());
        QCOMPARE(publicList()->selectedRow(), 3);
        // Moves to row 2, which does not match, and goes on to row 1.
        click("查找上一个");
        QVERIFY(settled());
        QCOMPARE(publicList()->selectedRow(), 1);
    }

    void joinFromThePublicList()
    {
        QVERIFY(openWindow());
        QVERIFY(openPublicList());
        QCOMPARE(publicList()->rowCount(), 50);
        openOwnList();
        QVERIFY(openPublicList());
        // Counted after the own list has been loaded once, as the base for showing that a join
        // from the public page does not reload that list.
        const int ownLoads = requests("/yh_zs_lb/");
        QString shown;
        whenPopup(u"加入专属(J)"_s, &shown);
        rightClickRow(publicList(), 2);
        QCOMPARE(shown, u"公开加入专属"_s);
        QCOMPARE(messages->texts(), QStringList{u"加入对接成功"_s});
        QCOMPARE(messages->messages().last().icon, platform::MessageIcon::Question);
        QCOMPARE(requests("/yh_zs_lb/"), ownLoads);
        // The docking added last in the service must carry the code of the row that was clicked.
        QCOMPARE(service().state().joinedDockings(service::DemoData::DemoUser).back().code, publicList()->cell(2, 0));

        // A row whose code is blank offers no menu.
        service().setReply("/yh_zs_gk_lb/", record(u"正常"_s, u"  "_s, u"某网站"_s));
        whenPopup(u"刷新(R)"_s);
        rightClickRow(publicList(), 0);
        // The refresh is followed through the loader; the single row afterwards shows that the new
        // reply has replaced the 50 records.
        QTRY_VERIFY(!window->publicDockingPage()->loaderRunning() && window->isEnabled());
        QCOMPARE(publicList()->rowCount(), 1);
        shown.clear();
        // `shown` still held the earlier menu's name and was cleared above. No menu is expected,
        // so the watcher gives up after 300 ms instead of ten seconds.
        whenPopup(QString(), &shown, 300);
        rightClickRow(publicList(), 0);
        QCOMPARE(shown, QString());
    }

    // Deletes the window while its loader still waits for a reply held back for a second. The
    // window must be gone, with `window` reading as null, in under five seconds.
    void closingWhileThePublicListLoads()
    {
        QVERIFY(openWindow());
        service().delayReply("/yh_zs_gk_lb/", 1000);
        QTest::mouseClick(findControl<QToolButton>(window, QStringLiteral("超级按钮_公开对接")), Qt::LeftButton);
        QVERIFY(window->publicDockingPage()->loaderRunning());
        // The window is disabled during a load, so this makes sure the load is under way before
        // the deletion.
        QTRY_VERIFY(!window->isEnabled());
        QElapsedTimer closing;
        closing.start();
        delete window;
        QVERIFY(!window);
        QVERIFY(closing.elapsed() < 5000);
    }

    // When the service closes the connection without a reply, both lists stay empty, the public
    // page's progress bar is hidden again and the window is enabled.
    void deadServerLeavesTheWindowUsable()
    {
        QVERIFY(openWindow());
        service().closeWithoutReply("/yh_zs_gk_lb/");
        QVERIFY(openPublicList());
        QCOMPARE(publicList()->rowCount(), 0);
        QVERIFY(findControl<QProgressBar>(window, QStringLiteral("进度条7"))->isHidden());
        service().closeWithoutReply("/yh_zs_lb/");
        openOwnList();
        QCOMPARE(own()->rowCount(), 0);
        QVERIFY(window->isEnabled());
    }
};

// Generates main(). The moc output is included after it because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(DockingPagesTest)
#include "DockingPagesTest.moc"
