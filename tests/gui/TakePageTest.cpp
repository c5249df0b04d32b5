// The take page against the local service: the take controls and the batch and designated takes,
// codePoller and regionLookup, the row menu "取号功能", the list-wide buttons, closing while every
// worker runs, and one end-to-end run from the take to release and blacklist.
#include "GuiTestSupport.h"
#include "MainWindowTestBase.h"

#include "core/Timing.h"
#include "core/numbers/NumberRows.h"
#include "core/service/ProjectItem.h"
#include "core/text/DateTimeText.h"
#include "platform/Desktop.h"
#include "platform/Notification.h"
#include "service/DemoData.h"
#include "ui/main/TakePage.h"
#include "ui/numbers/CodePoller.h"
#include "ui/numbers/NumberListView.h"
#include "ui/numbers/NumberRowModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

using namespace lanque;
using namespace lanque::test;

namespace {
// Drives a real main window against a local service that records requests and can delay or replace
// replies. A typical test opens the window with one chosen project, fills the list by a take or by
// rows put straight into the model, acts through clicks, and then compares three views: the row
// cells, the recorded requests and the orders the service holds. Takes, code polls and region
// lookups run beside the test, so results are waited for, with counts of poller passes standing in
// for fixed sleeps. The window, the message recorder and the service come from the base class, and
// the helpers that touch the page need an open window.
const QString Project1001 = QStringLiteral("[1001]某网站 - {价格}：0.50");
// The number in brackets is what the requests carry as id: with Project1001 chosen, a take sends
// id=1001. This second project is used where a message is needed whose first digits are not the
// code.
const QString Project1002 = QStringLiteral("[1002]某平台 - {价格}：0.60");
// Expected request texts are built as this prefix plus the remaining keys, so the comparisons
// cover key order as well as values.
const QString credentials = QStringLiteral("username=demo2026&password=lanque2026&");
// The buttons a running take disables together. buttonsEnabled() looks them up by these object
// names.
const QStringList TakeButtons{QStringLiteral("按钮_取号_获取号码"), QStringLiteral("按钮_取号_指定"),
                              QStringLiteral("按钮_取号_全部加黑"), QStringLiteral("按钮_取号全部释放")};
} // namespace

// Qt Test runs the private slots in declaration order, with init() before each test run, and feeds
// a test from the slot of the same name ending in _data. The helpers above the slots are not run
// as tests.
class TakePageTest : public MainWindowTestBase {
    Q_OBJECT
  public:
    // 400 ms before a poll, 100 ms after a row and 5 s after a pass become 8, 2 and 100 ms.
    TakePageTest() : MainWindowTestBase(50) {}

  private:
    // Filled by the handler set in initTestCase() and emptied in init(), so a test sees just its
    // own notifications.
    QList<platform::ShownNotification> notifications;

    // Follows the window pointer, which becomes null once the window is closed and freed. After a
    // close, tests must use the service-side helpers instead.
    TakePage* page() const { return window->takePage(); }
    NumberListView* list() const { return page()->numberList(); }
    NumberRowModel* rows() const { return page()->numbers(); }
    QString cell(int row, int column) const { return rows()->at(row).cell(column); }
    // Ages a row by rewriting its taken time, so the 180-second limit can be reached without
    // waiting for it.
    void setTakenAt(int row, const QDateTime& at)
    {
        rows()->updateAt(row, [&at](NumberRow& r) { r.takenAt = dateTimeText(at); });
    }
    QPushButton* button(const QString& name) const { return findControl<QPushButton>(window, name); }
    // Counts the code polls for one order since the last clearRequests(). Polls for other rows do
    // not disturb the count, unlike requests("/yh_qm/").
    int polls(const QString& order) const
    {
        int count = 0;
        for (const auto& request : env->service().requestsTo("/yh_qm/"))
            count += request.value(QStringLiteral("order")) == order ? 1 : 0;
        return count;
    }
    // True when the four buttons are all in the given state. With some enabled and some not, both
    // buttonsEnabled(true) and buttonsEnabled(false) are false, so !buttonsEnabled(true) means at
    // least one is disabled, not all of them.
    bool buttonsEnabled(bool enabled) const
    {
        return std::all_of(TakeButtons.begin(), TakeButtons.end(),
                           [&](const QString& name) { return button(name)->isEnabled() == enabled; });
    }

    // Clearing first leaves exactly one entry, whatever the favourites had put into the list.
    void chooseProject(const QString& item)
    {
        QComboBox* projects = page()->projectList();
        projects->clear();
        projects->addItem(item);
        projects->setCurrentIndex(0);
    }
    // The main window, activated, with `projectItem` as the take page's only project.
    bool open(const QString& projectItem = Project1001)
    {
        window = openActivatedMainWindow();
        if (!window)
            return false;
        chooseProject(projectItem);
        messages->clear(); // the main channel's notice
        // Start-up sends requests of its own. Dropping them lets a test compare absolute counts
        // from zero.
        service().clearRequests();
        return true;
    }
    // Puts a row into the model without a take, so the service has recorded no /yh_qh/ request for
    // it. The poller and the releases treat it like any listed row.
    void addRow(const QString& order, const QString& number) { rows()->addTaken(order, number, u"1001"_s); }
    // Starts a batch take of `count` and waits for its end.
    bool take(const QString& count)
    {
        // Sets the count by setText, which still emits textChanged, so a count above five meets
        // the typing check unless the caller has blocked the box's signals.
        edit("编辑框_取号_获取数量")->setText(count);
        click("按钮_取号_获取号码");
        // Waits for both the worker's end and the buttons' return, so the next click finds them
        // usable. False after 15 seconds.
        return QTest::qWaitFor([this] { return !page()->takeWorkerRunning() && buttonsEnabled(true); }, 15000);
    }
    // Waits until codePoller has ended `count` more passes over the list.
    bool waitPasses(int count)
    {
        // Counts from the passes already ended, and a pass under way ends as the first one. With 7
        // ended and a count of 2 it returns at 9: the first may have begun before the call, the
        // second began after it. Ask for at least 2 when a whole pass is needed.
        const int until = page()->codePoller()->passes() + count;
        return QTest::qWaitFor([this, until] { return page()->codePoller()->passes() >= until; }, 15000);
    }
    void rightClickRow(int row)
    {
        // Uses the rectangle of the row's first column, so the row has to be scrolled into view.
        const QRect rect = list()->visualRect(rows()->index(row, 0));
        QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, rect.center());
    }
    void rightClickBesideRows()
    {
        // A point 9 pixels inside the bottom right corner lies below the rows as long as the list
        // is short.
        QTest::mouseClick(list()->viewport(), Qt::RightButton, {},
                          list()->viewport()->rect().bottomRight() - QPoint(9, 9));
    }
    // Chooses `item` of the row menu of `row` (-1: a right click beside the rows) and waits until
    // what it started has ended.
    void chooseFromMenu(int row, const QString& item, QString* shownMenu = nullptr)
    {
        // The watcher is armed before the click so that it is already waiting when the menu
        // appears. A failed check in this helper leaves just the helper, since QVERIFY returns
        // from the function it stands in; the calling test goes on to its next check.
        whenPopup(item, shownMenu);
        if (row < 0)
            rightClickBesideRows();
        else
            rightClickRow(row);
        // The menu pops up and returns at once; the item acts once the watcher has chosen it.
        QVERIFY(settled());
    }
    // Includes ended orders, so comparing it before and after an action reveals an order that was
    // created and already released.
    QStringList orderIds() const
    {
        QStringList ids;
        for (const auto& order : env->service().state().orders(service::DemoData::DemoUser))
            ids << order.id;
        return ids;
    }
    // The numbers the service holds for the user.
    QStringList heldNumbers() const
    {
        // Leaves out released and blacklisted orders, which stay in orderIds(). Empty therefore
        // means nothing is held now, not that nothing was ever taken.
        QStringList held;
        for (const auto& order : env->service().state().orders(service::DemoData::DemoUser))
            if (order.isActive())
                held << order.number;
        return held;
    }

  private Q_SLOTS:
    void initTestCase()
    {
        MainWindowTestBase::initTestCase();
        // The handler captures this object, so it has to be removed before the object goes;
        // cleanupTestCase() does that.
        platform::setNotificationHandler([this](const platform::ShownNotification& n) { notifications << n; });
    }

    void init()
    {
        MainWindowTestBase::init();
        // Orders still held from an earlier test would show up in heldNumbers() and spoil the
        // comparisons with the list.
        releaseHeldNumbers();
        notifications.clear();
    }

    void cleanupTestCase()
    {
        // Removed before the base class tears down, so no late notification reaches this object.
        platform::setNotificationHandler({});
        MainWindowTestBase::cleanupTestCase();
    }

    void typingMoreThanFiveSetsFive()
    {
        QVERIFY(open());
        QLineEdit* count = edit("编辑框_取号_获取数量");
        QCOMPARE(count->text(), QStringLiteral("1"));
        // Emptying the box first makes the typed 7 the whole text. The single message expected
        // below also shows that neither the empty box nor the correction to 5 raises one.
        count->clear();
        QTest::keyClicks(count, u"7"_s);
        QCOMPARE(count->text(), QStringLiteral("5"));
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("单次取号最多5个！")});
        QCOMPARE(messages->messages().front().title, QStringLiteral("提示"));
        QCOMPARE(messages->messages().front().icon, platform::MessageIcon::Error);
    }

    void countAtTakeTime_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        // Tells whether the listed rows are released before the count is judged: with 0 or abc
        // both rows go and no take follows, with 11 the refusal comes first and both stay.
        QTest::addColumn<bool>("released");
        QTest::newRow("0 releases and takes nothing") << "0" << QString() << true;
        QTest::newRow("not a number: the same") << "abc" << QString() << true;
        QTest::newRow("11 is refused before anything") << "11" << QStringLiteral("一次最多只能取10个号码") << false;
    }

    void countAtTakeTime()
    {
        QFETCH(QString, count);
        QFETCH(QString, message);
        QFETCH(bool, released);
        QVERIFY(open());
        addRow(QStringLiteral("T1"), QStringLiteral("13800000001"));
        addRow(QStringLiteral("T2"), QStringLiteral("13800000002"));
        // As if pasted past the typing check.
        QLineEdit* countBox = edit("编辑框_取号_获取数量");
        // Has to stay blocked across take(), because take() itself writes the count. With signals
        // on, 11 would be turned into 5 by the typing check and the limit of 10 at take time would
        // not be reached.
        countBox->blockSignals(true);
        QVERIFY(take(count));
        countBox->blockSignals(false);
        QCOMPARE(messages->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(requests("/yh_qh/"), 0);
        // One release request for each of the two listed rows, or none when the count is refused.
        QCOMPARE(requests("/yh_sf/"), released ? 2 : 0);
        QCOMPARE(rows()->count(), released ? 0 : 2);
    }

    void batchWhoseSecondRequestIsRefused()
    {
        QVERIFY(open());
        // The first take is answered as usual, late enough to see the buttons while it runs; the
        // second is refused; the third is answered as usual.
        service().delayReply("/yh_qh/", 300);
        service().setReply("/yh_qh/", QStringLiteral("0|号码已用完"));
        // Filled so that the check after the batch can show it was emptied. A designated take, by
        // contrast, leaves its text in place.
        edit("编辑框_取号_指定")->setText(QStringLiteral("13812345678"));
        edit("编辑框_取号_获取数量")->setText(QStringLiteral("3"));
        click("按钮_取号_获取号码");
        // Has to be seen within the 300 ms the first reply is held back; without that delay the
        // batch could end between two looks at the buttons.
        QTRY_VERIFY(buttonsEnabled(false));
        QTRY_VERIFY(!page()->takeWorkerRunning() && buttonsEnabled(true));

        // Three requests but two rows: a refusal after a first success is skipped silently and the
        // batch goes on. When the very first take is refused, the batch stops and shows the reason
        // instead.
        QCOMPARE(requests("/yh_qh/"), 3);
        QVERIFY(messages->texts().isEmpty());
        QCOMPARE(edit("编辑框_取号_指定")->text(), QString());
        QCOMPARE(rows()->count(), 2);
        const QDateTime now = timing::now();
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(cell(row, numberColumn::Index), QString::number(row + 1));
            // Looks the row's order up on the service, which shows that number and order in one
            // row belong together and that the refused take did not shift them.
            const auto order = service().state().order(cell(row, numberColumn::Order));
            QVERIFY(order);
            QCOMPARE(order->number, cell(row, numberColumn::Number));
            QCOMPARE(cell(row, numberColumn::ProjectId), QStringLiteral("1001"));
            const QDateTime takenAt = parseDateTimeText(cell(row, numberColumn::TakenAt));
            QVERIFY(takenAt.isValid() && std::abs(takenAt.secsTo(now)) < 60);
        }
        QVERIFY(cell(0, numberColumn::Order) != cell(1, numberColumn::Order));
    }

    void firstRefusalIsShownWithoutItsPrefix()
    {
        QVERIFY(open());
        // Both leading fields are cut off: of "0|0|text" the message shows just the text.
        service().setReply("/yh_qh/", QStringLiteral("0|0|暂无符合条件的号码"));
        QVERIFY(take(QStringLiteral("3")));
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("暂无符合条件的号码")});
        QCOMPARE(messages->messages().front().icon, platform::MessageIcon::Question);
        // Three were asked for and one was sent, so a refusal of the first take ends the batch.
        QCOMPARE(requests("/yh_qh/"), 1);
        QCOMPARE(rows()->count(), 0);
    }

    void takeRequest_data()
    {
        QTest::addColumn<int>("operatorIndex");
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("cardIndex");
        QTest::addColumn<bool>("loopChecked");
        QTest::addColumn<QString>("filter"); // "" : the placeholder stays
        QTest::addColumn<QString>("keys");
        // The operator and card keys carry the chosen index, with index 0 sent as empty; the
        // region is sent as text, with the default entry sent as empty. The loop key is 1 with the
        // box unchecked and 2 with it checked.
        QTest::newRow("all defaults") << 0 << "默认" << 0 << false << QString()
                                      << "id=1001&operator=&region=&card=&loop=1&filter=";
        QTest::newRow("电信, 实卡, 广东")
            << 3 << "广东" << 2 << false << QString() << "id=1001&operator=3&region=广东&card=2&loop=1&filter=";
        QTest::newRow("loop box and filter") << 1 << "默认" << 1 << true << "180.189"
                                             << "id=1001&operator=1&region=&card=1&loop=2&filter=180.189";
    }

    void takeRequest()
    {
        QFETCH(int, operatorIndex);
        QFETCH(QString, region);
        QFETCH(int, cardIndex);
        QFETCH(bool, loopChecked);
        QFETCH(QString, filter);
        QFETCH(QString, keys);
        QVERIFY(open());
        combo("组合框_运营商")->setCurrentIndex(operatorIndex);
        combo("组合框_地区")->setCurrentIndex(combo("组合框_地区")->findText(region));
        combo("组合框_卡型")->setCurrentIndex(cardIndex);
        if (loopChecked)
            QTest::mouseClick(findControl<QCheckBox>(window, QStringLiteral("选择框_取号_不过滤")), Qt::LeftButton);
        // Typed by keystrokes instead of setText because the box starts with a placeholder. In the
        // rows without a filter the expected key is empty, so the placeholder must not be sent.
        if (!filter.isEmpty())
            typeText(edit("编辑框2"), filter);
        QVERIFY(take(QStringLiteral("1")));
        QCOMPARE(keysOf("/yh_qh/"), QStringList{credentials + keys});
        // Takes go to base port 8001, while releases and blacklisting go to 107, as later tests
        // check.
        QCOMPARE(service().requestsTo("/yh_qh/").front().basePort, 8001);
        QCOMPARE(rows()->count(), 1);
    }

    void designatedTake_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("a free number is listed") << "13812345678" << QString();
        // The short number is refused by the service, not by the page: the request with phone=123
        // is expected to go out as well.
        QTest::newRow("a refusal is shown") << "123" << QStringLiteral("号码格式错误");
    }

    void designatedTake()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QVERIFY(open());
        addRow(QStringLiteral("T1"), QStringLiteral("13800000001"));
        edit("编辑框_取号_指定")->setText(typed);
        click("按钮_取号_指定");
        QVERIFY(settle());
        QVERIFY(buttonsEnabled(true));
        // The listed row is released in both cases, before it is known whether the service grants
        // the wanted number. A refusal therefore leaves the list empty.
        QCOMPARE(keysOf("/yh_sf/"), QStringList{credentials + u"id=1001&phone=13800000001"_s});
        QCOMPARE(keysOf("/yh_qh/"), QStringList{credentials + u"id=1001&phone="_s + typed});
        QCOMPARE(messages->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(rows()->count(), message.isEmpty() ? 1 : 0);
        if (message.isEmpty())
            QCOMPARE(cell(0, numberColumn::Number), typed);
        QCOMPARE(edit("编辑框_取号_指定")->text(), typed);
    }

    void placeholderProjectSendsAndPollsNothing()
    {
        QVERIFY(open(projectItem::NoReceivingFavourites));
        addRow(QStringLiteral("T1"), QStringLiteral("13800000001"));
        edit("编辑框_取号_指定")->setText(QStringLiteral("13812345678"));
        QVERIFY(take(QStringLiteral("2")));
        click("按钮_取号_指定");
        QVERIFY(buttonsEnabled(true));
        // The poller keeps ending passes while the placeholder is chosen, though it asks nothing.
        // This makes the zero counts below meaningful, as at least one whole pass went over the
        // listed row.
        QVERIFY(waitPasses(2));
        QCOMPARE(requests("/yh_qh/"), 0);
        // The placeholder stops a take before its release step too, so the row is still listed
        // afterwards.
        QCOMPARE(requests("/yh_sf/"), 0);
        QCOMPARE(requests("/yh_qm/"), 0);
        QCOMPARE(rows()->count(), 1);
        QCOMPARE(cell(0, numberColumn::State), QString());
        // No menu either.
        QString shown;
        whenPopup(QString(), &shown, 0);
        rightClickRow(0);
        QCOMPARE(shown, QString());

        // With a project chosen again the row is polled.
        chooseProject(Project1001);
        QTRY_COMPARE(polls(QStringLiteral("T1")), 1);
    }

    void hugeProgressTextIsKeptWholeButShownCut()
    {
        // A poll reply of 300,000 characters without "|": the row keeps it for copying, the cell
        // shows a cell's worth, so no repaint measures the whole text.
        QVERIFY(open());
        const QString huge(300000, QLatin1Char('x'));
        service().setReply("/yh_qm/", huge, 1000);
        QVERIFY(take(QStringLiteral("1")));
        // cell() reads the stored text and data() the text for display, so the two checks see the
        // whole reply and the shortened one.
        QTRY_COMPARE(cell(0, numberColumn::Sms).size(), huge.size());
        const QString shown = rows()->data(rows()->index(0, numberColumn::Sms)).toString();
        QVERIFY(shown.size() <= 201);
        // At most 201 characters are shown. The last one may be a mark that is not part of the
        // reply, so it is dropped before the rest is compared with the beginning.
        QVERIFY(huge.startsWith(shown.chopped(1)));
    }

    void smsWhoseFirstDigitsAreNotTheCode()
    {
        QVERIFY(open(Project1002));
        QVERIFY(take(QStringLiteral("1")));
        QCOMPARE(rows()->count(), 1);
        const QString number = cell(0, numberColumn::Number);
        // The state turns to reading once the poller has taken up the row. Waiting for it means
        // the message arrives at a row that is already being polled.
        QTRY_COMPARE(cell(0, numberColumn::State), rowState::Reading);
        // The main window loses the focus: the code also comes as a notification.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!window->isActiveWindow());
        QVERIFY(service().state().deliverSmsNow(number));
        QTRY_COMPARE(cell(0, numberColumn::State), rowState::Arrived);
        const QString sms = cell(0, numberColumn::Sms);
        QVERIFY2(sms.startsWith(QStringLiteral("【某平台】5分钟内有效，验证码")), qPrintable(sms));
        // The first run of digits is taken as the code, here the 5 of "5分钟" and not the number
        // after "验证码". The notification below has to end with the same 5.
        QCOMPARE(cell(0, numberColumn::Code), QStringLiteral("5"));
        // The state column shows the whole state.
        QVERIFY(list()->columnWidth(numberColumn::State) > list()->fontMetrics().horizontalAdvance(rowState::Arrived));
        // An arriving message is copied without a click, as the number directly followed by the
        // text with no separator.
        QCOMPARE(platform::clipboardText(), number + sms);
        QTRY_COMPARE(notifications.size(), 1);
        QVERIFY(notifications.front().text.contains(number));
        QVERIFY(notifications.front().text.endsWith(QStringLiteral("5")));
    }

    void rowIsGivenUpAfter180Seconds()
    {
        QVERIFY(open());
        // The first pass starts with these rows, at the real pace, so that the 180-second row is
        // read before its age reaches 181 seconds.
        page()->codePoller()->stop();
        timing::setSpeedUp(1);
        addRow(QStringLiteral("T181"), QStringLiteral("13800000181"));
        addRow(QStringLiteral("T180"), QStringLiteral("13800000180"));
        addRow(QStringLiteral("T0"), QStringLiteral("13800000000"));
        // Starting in the first 100 ms of a second leaves about 900 ms before the second changes.
        // The 400 ms pause before a poll at real pace fits into that, so the second row is still
        // read at an age of 180.
        QTRY_VERIFY(timing::now().time().msec() < 100);
        const QDateTime now = timing::now();
        setTakenAt(0, now.addSecs(-181));
        setTakenAt(1, now.addSecs(-180));
        page()->startCodePoller();
        // At 180 seconds a row is still asked once; at 181 it is stopped without being asked. The
        // limit is therefore passed above 180, not on reaching it.
        QTRY_COMPARE(polls(QStringLiteral("T180")), 1);
        timing::setSpeedUp(50);
        QCOMPARE(cell(0, numberColumn::State), rowState::Stopped);

        const int youngPolls = polls(QStringLiteral("T0"));
        QVERIFY(waitPasses(3));
        // Of the three passes waited for, the first was already under way and may have polled this
        // row before the count was read. The other two each add one poll, hence at least 2.
        QVERIFY(polls(QStringLiteral("T0")) >= youngPolls + 2);
        QCOMPARE(polls(QStringLiteral("T181")), 0);
        QCOMPARE(polls(QStringLiteral("T180")), 1);
        QCOMPARE(cell(1, numberColumn::State), rowState::Stopped);
        QCOMPARE(cell(2, numberColumn::State), rowState::Reading);
    }

    void reusedStoppedRowReceivesAgain()
    {
        QVERIFY(open());
        QVERIFY(take(QStringLiteral("1")));
        const QString number = cell(0, numberColumn::Number);
        const QString order = cell(0, numberColumn::Order);
        // 200 seconds is over the limit of 180, so the next pass stops the row.
        setTakenAt(0, timing::now().addSecs(-200));
        QTRY_COMPARE(cell(0, numberColumn::State), rowState::Stopped);

        // An empty answer to the re-use changes nothing and shows nothing.
        service().setReply("/yh_qh/", QString());
        chooseFromMenu(0, QStringLiteral("再次使用号码"));
        // One request from the first take and one from the re-use, so the empty answer did come
        // from the service and was not a request left unsent.
        QCOMPARE(requests("/yh_qh/"), 2);
        QCOMPARE(cell(0, numberColumn::Order), order);
        QCOMPARE(cell(0, numberColumn::State), rowState::Stopped);
        QVERIFY(messages->texts().isEmpty());
        QVERIFY(window->isEnabled());

        const int pollsBefore = requests("/yh_qm/");
        chooseFromMenu(0, QStringLiteral("再次使用号码"));
        QCOMPARE(keysOf("/yh_qh/").last(), credentials + u"id=1001&phone="_s + number);
        QVERIFY(window->isEnabled());
        const QString newOrder = cell(0, numberColumn::Order);
        QVERIFY(!newOrder.isEmpty() && newOrder != order);
        QCOMPARE(cell(0, numberColumn::Number), number);
        // With the old taken time kept, the row would still be over 200 seconds old and the next
        // pass would stop it again. Being polled under the new order shows that its 180 seconds
        // start afresh.
        QVERIFY(cell(0, numberColumn::State) != rowState::Stopped);
        QTRY_COMPARE(polls(newOrder), 1);
        QVERIFY(requests("/yh_qm/") > pollsBefore);
        // Addressed by the new order, as the same number now belongs to the old order as well.
        QVERIFY(service().state().deliverSmsNow(newOrder));
        QTRY_COMPARE(cell(0, numberColumn::State), rowState::Arrived);
        QVERIFY(!cell(0, numberColumn::Code).isEmpty());
    }

    void doubleClickCopiesTheCodeElseTheNumber()
    {
        QVERIFY(open());
        addRow(QStringLiteral("T1"), QStringLiteral("13800000001"));
        addRow(QStringLiteral("T2"), QStringLiteral("13800000002"));
        // Gives a code to the first row alone, so the two double clicks cover both choices: the
        // code where there is one, the number where there is none.
        rows()->updateAt(0, [](NumberRow& r) { r.code = QStringLiteral("123456"); });
        const auto doubleClick = [this](int row) {
            const QRect rect = list()->visualRect(rows()->index(row, 0));
            // A double click begins with a press on the same row.
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
        };
        doubleClick(0);
        QCOMPARE(platform::clipboardText(), QStringLiteral("123456"));
        doubleClick(1);
        QCOMPARE(platform::clipboardText(), QStringLiteral("13800000002"));
    }

    void copyAllNumbers()
    {
        QVERIFY(open());
        // A known text in the clipboard makes it visible that copying from an empty list leaves
        // the clipboard as it was, instead of emptying it.
        platform::setClipboardText(QStringLiteral("剪贴板原有内容"));
        QString shown;
        chooseFromMenu(-1, QStringLiteral("复制全部手机号码(D)"), &shown);
        QCOMPARE(shown, QStringLiteral("取号功能"));
        QCOMPARE(platform::clipboardText(), QStringLiteral("剪贴板原有内容"));

        QStringList items;
        for (const QAction* action : findControl<QMenu>(window, QStringLiteral("取号功能"))->actions())
            items << action->text();
        QCOMPARE(items, (QStringList{u"复制手机号码(A)"_s, u"复制验证码(B)"_s, u"复制全部手机号码(D)"_s,
                                     u"复制短信内容(C)"_s, u"再次使用号码"_s, u"释放号码"_s, u"拉黑号码"_s}));

        addRow(QStringLiteral("T1"), QStringLiteral("13800000001"));
        addRow(QStringLiteral("T2"), QStringLiteral("13800000002"));
        // Chosen on the second row, yet both numbers are copied, in list order and each followed
        // by a line break, the last one included.
        chooseFromMenu(1, QStringLiteral("复制全部手机号码(D)"));
        QCOMPARE(platform::clipboardText(), QStringLiteral("13800000001\r\n13800000002\r\n"));
    }

    void listWideButtons()
    {
        QVERIFY(open());
        addRow(QStringLiteral("T1"), QStringLiteral("13800000001"));
        addRow(QStringLiteral("T2"), QStringLiteral("13800000002"));
        // Queued before the click, because the question is answered as soon as it is asked.
        messages->answerNext(platform::MessageAnswer::No);
        click("按钮_取号_全部加黑");
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("拉黑号码")});
        QCOMPARE(messages->messages().front().buttons, platform::MessageButtons::YesNo);
        QCOMPARE(requests("/yh_lh/"), 0);
        QCOMPARE(rows()->count(), 2);

        // "释放号码" asks nothing.
        messages->clear();
        click("按钮_取号全部释放");
        QVERIFY(settle());
        QVERIFY(messages->texts().isEmpty());
        // One request per row, in list order. The row order matters here because the whole list of
        // texts is compared.
        QCOMPARE(keysOf("/yh_sf/"), (QStringList{credentials + u"id=1001&phone=13800000001"_s,
                                                 credentials + u"id=1001&phone=13800000002"_s}));
        QCOMPARE(service().requestsTo("/yh_sf/").front().basePort, 107);
        QCOMPARE(rows()->count(), 0);
        QCOMPARE(list()->progressText(), QString());
        QVERIFY(buttonsEnabled(true));
    }

    void rowMenuLeavesTheRowsAloneWhileTheWholeListIsReleased()
    {
        // A batch take first releases the list on its worker while the window stays usable. A
        // re-use chosen from the row menu meanwhile would take the number again on the service,
        // and the release would then delete its row: a number held with no row.
        QVERIFY(open());
        QVERIFY(take(QStringLiteral("2")));
        QCOMPARE(rows()->count(), 2);
        const QString first = cell(0, numberColumn::Number);
        service().clearRequests();
        // Holds back both releases by 400 ms, one for each listed row, which leaves time to open
        // the menu while the list is still being released.
        service().delayReply("/yh_sf/", 400, 2);
        edit("编辑框_取号_获取数量")->setText(QStringLiteral("1"));
        click("按钮_取号_获取号码");
        QTRY_VERIFY(page()->listReleaseRunning());
        QString shownMenu;
        whenPopup(QStringLiteral("再次使用号码"), &shownMenu, 300);
        rightClickRow(0);
        // Longer than the 300 ms the watcher was given, so it has finished looking before its
        // result is read.
        QTest::qWait(350);
        QVERIFY(QTest::qWaitFor([this] { return !page()->takeWorkerRunning() && buttonsEnabled(true); }, 15000));
        QCOMPARE(shownMenu, QString());
        // The re-use would have sent a take naming this number; its absence from the requests
        // shows that the click started nothing.
        QVERIFY(!keysOf("/yh_qh/").join(u' ').contains(first));
        // What the list shows is exactly what the service holds for the user.
        QCOMPARE(rows()->count(), 1);
        QStringList held;
        for (const auto& order : env->service().state().orders(service::DemoData::DemoUser))
            if (order.isActive())
                held << order.number;
        QCOMPARE(held, QStringList{cell(0, numberColumn::Number)});
    }

    void aLoaderEndingDuringASearchLeavesTheWindowHeld()
    {
        // The favourites loader ends while the take page's search still waits for its reply: the
        // window stays held until the search ends too.
        QVERIFY(open());
        service().delayReply("/liebiao_xm/", 800);
        bool searching = false;
        bool loaderEndedDuringSearch = false;
        bool usableDuringSearch = false;
        // Declared after the three flags its callback refers to, so it is destroyed before them.
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&] {
            // Samples count just between the check that the window is held and the moment the
            // loader has ended. Outside that span an enabled window is normal.
            if (!searching)
                return;
            loaderEndedDuringSearch |= !page()->favouritesLoaderRunning();
            usableDuringSearch |= window->isEnabled();
        });
        sampler.start(10);
        edit("编辑框1")->setText(QStringLiteral("1001"));
        // The search holds the window while its reply waits; the loader starts and ends meanwhile.
        click("按钮");
        QVERIFY(!window->isEnabled());
        searching = true;
        page()->startFavouritesLoader();
        QVERIFY(page()->favouritesLoaderRunning());
        // Has to happen within the 800 ms the search reply is held back; otherwise the check after
        // it would no longer look at a waiting search.
        QTRY_VERIFY(loaderEndedDuringSearch);
        // Still held by the search, which has not answered yet.
        QVERIFY(!window->isEnabled());
        // Switched off before the search may end. Otherwise the sampler would see the window
        // enabled by the search's normal end and report it as usable too early.
        searching = false;
        QVERIFY(!usableDuringSearch);
        QTRY_VERIFY(window->isEnabled());
        QCOMPARE(combo("组合框_取号_项目列表")->currentText(), QStringLiteral("[1001]某网站 - {价格}：0.50"));
    }

    void closingWhileEveryWorkerWaitsEndsAtOnce()
    {
        QVERIFY(open());
        // Every worker is in the middle of a request that would take 4 seconds: the poller and the
        // lookup with the listed number, the batch take (after releasing it) with its first take.
        constexpr int SlowMs = 4000;
        service().delayReply("/yh_qm/", SlowMs, 10);
        service().delayReply("/region", SlowMs, 10);
        service().delayReply("/yh_qh/", SlowMs, 10);
        addRow(QStringLiteral("T1"), QStringLiteral("13800000001"));
        // Both requests are now waiting for their delayed replies, so the close below meets the
        // poller and the lookup in the middle of a request.
        QTRY_VERIFY(requests("/yh_qm/") == 1 && requests("/region") == 1);
        edit("编辑框_取号_获取数量")->setText(QStringLiteral("5"));
        click("按钮_取号_获取号码");
        QTRY_COMPARE(requests("/yh_qh/"), 1);
        QVERIFY(page()->takeWorkerRunning());

        QElapsedTimer closing;
        closing.start();
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
        // Half the delay: waiting for even one of the 4-second replies would exceed it.
        QVERIFY2(closing.elapsed() < SlowMs / 2, qPrintable(QString::number(closing.elapsed())));
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("退出用户端")});
        // Five were asked for, but the close ends the batch after its first request. Below, two
        // releases are expected, the listed row before the take and the late number after it. An
        // empty heldNumbers() alone would prove nothing, as it is already empty before the late
        // take is carried out.
        QCOMPARE(requests("/yh_qh/"), 1);
        // The service takes that number after the close: it goes back at once.
        QTRY_VERIFY_WITH_TIMEOUT(heldNumbers().isEmpty() && requests("/yh_sf/") == 2, SlowMs + 5000);
    }

    void secondClickWhileATakeWaitsSendsNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("designated"); // "" : none typed
        QTest::newRow("获取手机号") << "按钮_取号_获取号码" << QString();
        QTest::newRow("指定取号") << "按钮_取号_指定"
                                  << "13812345678";
    }

    void secondClickWhileATakeWaitsSendsNothing()
    {
        QFETCH(QString, button);
        QFETCH(QString, designated);
        QVERIFY(open());
        service().clearFaults();
        edit("编辑框_取号_指定")->setText(designated);
        edit("编辑框_取号_获取数量")->setText(QStringLiteral("1"));
        // Leaves 800 ms in which the first take is still waiting when the second click comes.
        service().delayReply("/yh_qh/", 800);
        click(button);
        QTRY_COMPARE(requests("/yh_qh/"), 1);
        QVERIFY(!buttonsEnabled(true));
        click(button);
        QVERIFY(settle());
        QCOMPARE(requests("/yh_qh/"), 1);
        QCOMPARE(rows()->count(), 1);
        // One row and one held number, and the same one: a second take would have left a number on
        // the service or another row in the list.
        QCOMPARE(heldNumbers(), QStringList{cell(0, numberColumn::Number)});
        QVERIFY(buttonsEnabled(true));
    }

    void closingWhileATakeWaitsEndsItAndReleasesTheNumberTakenAfter_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("designatedBox"); // "" : a take without a designated number
        QTest::addColumn<QString>("projectId");
        QTest::newRow("获取手机号") << "按钮_取号_获取号码" << QString() << "1001";
        QTest::newRow("指定取号") << "按钮_取号_指定"
                                  << "编辑框_取号_指定"
                                  << "1001";
        // The sending page uses the same take endpoint, so one test body covers both pages; what
        // differs is the button, the box and the project id expected in the release.
        QTest::newRow("发短信 获取手机号")
            << "按钮_发短信_获取号码" << QString() << service::DemoData::SendingProjectId;
        QTest::newRow("发短信 指定取号") << "按钮_发短信_指定"
                                         << "编辑框_发短信_指定" << service::DemoData::SendingProjectId;
    }

    void closingWhileATakeWaitsEndsItAndReleasesTheNumberTakenAfter()
    {
        QFETCH(QString, button);
        QFETCH(QString, designatedBox);
        QFETCH(QString, projectId);
        // Set before the window opens, so that the sending page finds its project when it loads
        // the favourites.
        setFavourites({service::DemoData::SendingProjectId});
        QVERIFY(open());
        service().clearFaults();
        // edit() takes a character pointer, and the temporary byte array behind it lives until the
        // end of this statement, which is long enough for the lookup.
        if (!designatedBox.isEmpty())
            edit(designatedBox.toUtf8().constData())->setText(QStringLiteral("13912345678"));
        // The late take is recognised by one order more than in this list. Waiting merely for no
        // held number would succeed at once, before the service has carried out the take.
        const QStringList before = orderIds();
        // The service takes the number only once the window has gone.
        constexpr int TakeMs = 2500;
        service().delayReply("/yh_qh/", TakeMs);
        click(button);
        QTRY_COMPARE(requests("/yh_qh/"), 1);
        // Watches the window object itself, independently of the member pointer.
        const QPointer<MainWindow> closed = window.data();
        QElapsedTimer closing;
        closing.start();
        // The exit question is answered by the test seam; the window then closes for real.
        window->close();
        // The window is freed and its handler no longer waits, long before the reply.
        QTRY_VERIFY(closed.isNull());
        // Half the reply time, 1250 ms, is the longest the ended handler may need to settle; the
        // reply itself comes after 2500 ms.
        QVERIFY(settle(TakeMs / 2));
        QVERIFY2(closing.elapsed() < TakeMs, qPrintable(QString::number(closing.elapsed())));
        // No number has been given yet, so there is nothing to release at this point.
        QCOMPARE(requests("/yh_sf/"), 0);

        // The number the service gave afterwards is released at once.
        QTRY_VERIFY_WITH_TIMEOUT(orderIds().size() == before.size() + 1 && heldNumbers().isEmpty(), 10000);
        QString taken;
        for (const auto& order : env->service().state().orders(service::DemoData::DemoUser))
            if (!before.contains(order.id))
                taken = order.number;
        QTRY_COMPARE(keysOf("/yh_sf/"), QStringList{credentials + u"id="_s + projectId + u"&phone="_s + taken});
        QVERIFY(settle());
    }

    void endToEnd()
    {
        // Changed under the service's lock and before the window opens. Here the project comes
        // through the normal loading of favourites, not through chooseProject().
        service().state().locked([](service::ServiceData& data) {
            data.favourites[service::DemoData::DemoUser] = QStringList{QStringLiteral("1001")};
        });
        window = openActivatedMainWindow();
        QVERIFY(window);
        QCOMPARE(page()->projectList()->currentText(), Project1001);
        messages->clear();
        service().clearRequests();

        QVERIFY(take(QStringLiteral("2")));
        QCOMPARE(rows()->count(), 2);
        QStringList numbers, orders;
        for (int row = 0; row < 2; ++row) {
            numbers << cell(row, numberColumn::Number);
            orders << cell(row, numberColumn::Order);
            // The region is filled in by a separate lookup after the row is listed, so it is
            // waited for while number and order are read directly.
            QTRY_VERIFY(!cell(row, numberColumn::Region).isEmpty());
            QVERIFY(cell(row, numberColumn::Region) != QStringLiteral("未知"));
        }

        const QStringList codes{QStringLiteral("111111"), QStringLiteral("222222")};
        // Each order gets its own code, so a mix-up between rows would show as the wrong code in a
        // cell.
        for (int row = 0; row < 2; ++row)
            QVERIFY(service().state().deliverSmsNow(orders[row],
                                                    QStringLiteral("【某网站】验证码%1，请勿泄露。").arg(codes[row])));
        for (int row = 0; row < 2; ++row) {
            QTRY_COMPARE(cell(row, numberColumn::State), rowState::Arrived);
            QCOMPARE(cell(row, numberColumn::Code), codes[row]);
        }
        // Arrived rows are not asked again.
        const int pollCount = requests("/yh_qm/");
        QVERIFY(waitPasses(2));
        QCOMPARE(requests("/yh_qm/"), pollCount);

        // Release the first (after a No that sends nothing), blacklist the second.
        messages->answerNext(platform::MessageAnswer::No);
        chooseFromMenu(0, QStringLiteral("释放号码"));
        QCOMPARE(rows()->count(), 2);
        chooseFromMenu(0, QStringLiteral("释放号码"));
        QCOMPARE(rows()->count(), 1);
        QCOMPARE(cell(0, numberColumn::Number), numbers[1]);
        // Index 0 again: with the first row released, the second has moved up.
        chooseFromMenu(0, QStringLiteral("拉黑号码"));
        QCOMPARE(rows()->count(), 0);
        QCOMPARE(messages->texts(), (QStringList{u"释放号码"_s, u"释放号码"_s, u"拉黑号码"_s}));

        // The service saw exactly these takes and ends, in this order.
        QStringList seen;
        // Polls and lookups are left out because they come from other workers and fall between the
        // takes at varying places. The remaining requests have a fixed order and are compared as
        // one list.
        for (const auto& request : service().requests())
            if (request.endpoint == "/yh_qh/" || request.endpoint == "/yh_sf/" || request.endpoint == "/yh_lh/")
                seen << QString::fromStdString(request.endpoint) + QString::number(request.basePort) + u" "_s +
                            request.keysText();
        const QString takeKeys = credentials + u"id=1001&operator=&region=&card=&loop=1&filter="_s;
        QCOMPARE(seen, (QStringList{u"/yh_qh/8001 "_s + takeKeys, u"/yh_qh/8001 "_s + takeKeys,
                                    u"/yh_sf/107 "_s + credentials + u"id=1001&phone="_s + numbers[0],
                                    u"/yh_lh/107 "_s + credentials + u"id=1001&phone="_s + numbers[1]}));
        // Polls asked only for the two orders, and each number was looked up once.
        for (const auto& request : service().requestsTo("/yh_qm/"))
            QVERIFY(orders.contains(request.value(QStringLiteral("order"))));
        QStringList lookedUp;
        for (const auto& request : service().requestsTo("/region"))
            lookedUp << request.value(QStringLiteral("tel"));
        // Compared as a list, so a repeated lookup, a missing one or one out of row order would
        // fail.
        QCOMPARE(lookedUp, numbers);
        QCOMPARE(service().state().order(orders[0])->state, service::Order::State::Released);
        QCOMPARE(service().state().order(orders[1])->state, service::Order::State::Blacklisted);
    }
};

// The test class is declared in this .cpp, so its generated meta-object code has to be included
// after the class; without it the program would not link.
QTEST_MAIN(TakePageTest)
#include "TakePageTest.moc"
