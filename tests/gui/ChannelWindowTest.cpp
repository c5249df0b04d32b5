// The channel windows against the local service: search, take and designated number with their
// keys, the holding state with its polls and time-out, release, closing, and opening the windows
// from the main window's channel chooser.
#include "GuiTestSupport.h"
#include "MainWindowTestBase.h"

#include "core/Timing.h"
#include "core/text/DateTimeText.h"
#include "platform/Notification.h"
#include "ui/channels/ChannelWindow.h"
#include "ui/channels/ChannelWindows.h"
#include "ui/channels/rental/RentalWindow.h"
#include "ui/main/TakePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <set>

using namespace lanque;
using namespace lanque::test;

namespace {
// Opens channel windows, works their controls and checks the window's state, the keys of its
// requests and the orders held by the local service against each other. open() builds a window
// from its spec into the shared `channel`, takeNumber() brings it into the holding state, and the
// paths are read from the spec, so one slot body can run for several channels. press() returns
// when the work started by the click has ended; pressOnly() returns at once, for slots that close,
// quit or look while a request is waiting. The helpers use `channel` directly, so open() has to
// come first, and paths needed after a close must be copied before it.
const QString Received = QStringLiteral("获取成功");
const QString TimedOut = QStringLiteral("获取短信超时,请更换一个号码尝试[s]");
// 通道2 and its exclusive window show this before they check a designated number, so it also stays
// behind after a refusal.
const QString Taking = QStringLiteral("正在获取手机号...");
const QString Keyword = QStringLiteral("青竹论坛");
// How long the service holds a request unanswered: longer than a test needs to close the window
// that waits for it, short enough that the service's threads are soon free again.
constexpr int HoldMs = 3000;
// A poll reply with the date-time it came at in brackets behind it.
bool stamped(const QString& text)
{
    // Takes the last bracket pair, and only at the very end of the text. TimedOut ends in "[s]",
    // which matches the pattern, but "s" is no date-time, so stamped() is false for it.
    static const QRegularExpression bracket(QStringLiteral("\\[([^\\[\\]]+)\\]$"));
    const QRegularExpressionMatch match = bracket.match(text);
    return match.hasMatch() && parseDateTimeText(match.captured(1)).isValid();
}
} // namespace

// Most slots take a window's title as test data. The helpers below even out the differences
// between the windows: project search, exclusive projects and keyword.
class ChannelWindowTest : public MainWindowTestBase {
    Q_OBJECT
  public:
    // Polls every 20 ms; the 300 s time-out lasts 6 s.
    ChannelWindowTest() : MainWindowTestBase(50) {}

  private:
    // Turns null when the window is deleted on closing. Slots wait for that to know the close is
    // complete, and the delete in cleanup() does nothing on null.
    QPointer<ChannelWindow> channel;

    // Returns null for an unknown title and also when the start-up requests do not settle. In the
    // second case `channel` stays set, so cleanup() still deletes the window.
    ChannelWindow* open(const QString& title)
    {
        const ChannelSpec* spec = channels::byTitle(title);
        if (!spec)
            return nullptr;
        channel = new ChannelWindow(*spec);
        channel->show();
        // The notice and the channel's own choices come once it is shown.
        if (!settle())
            return nullptr;
        return channel;
    }
    template <class T> T* control(const char* name) const { return findControl<T>(channel, QString::fromUtf8(name)); }
    QLineEdit* numberBox() const { return control<QLineEdit>("编辑框1"); }
    QString status() const { return control<QPlainTextEdit>("编辑框5")->toPlainText(); }
    // A failed check returns only from this helper; the slot goes on, but the test is already
    // recorded as failed, with the control's name. A locked button ignores the mouse click.
    void press(const char* name)
    {
        auto* button = control<QAbstractButton>(name); // push buttons and check boxes
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
        // What the click started has ended.
        QVERIFY(settle());
    }
    // Windows with mode boxes are left out, because their search loads the exclusive projects by
    // itself in the second mode. pickProject() therefore presses "按钮7" only where this is true.
    bool exclusive() const { return !channel->spec().exclusiveListPath.isEmpty() && !channel->spec().hasModes; }
    bool keyword() const { return channel->spec().subject == ChannelSubject::Keyword; }
    std::string takePath() const { return channel->spec().takePath.toStdString(); }
    std::string pollPath() const { return channel->spec().pollPath.toStdString(); }
    std::string releasePath() const { return channel->spec().releasePath.toStdString(); }

    // Searches "快手" and, in the exclusive window, loads the exclusive projects of the first; a
    // keyword channel gets its keyword.
    void pickProject()
    {
        // Keyword channels have no project to search for, so filling the box is enough and no
        // request goes out.
        if (keyword()) {
            control<QLineEdit>("编辑框4")->setText(Keyword);
            return;
        }
        control<QLineEdit>("编辑框4")->setText(QStringLiteral("快手"));
        press("按钮2");
        if (exclusive())
            press("按钮7");
    }
    // Takes a number with the default options; true when the window holds it.
    bool takeNumber()
    {
        pickProject();
        press("按钮3");
        // Both are needed: the holding state alone would not show that a number reached the box.
        return channel->isHolding() && !numberBox()->text().isEmpty();
    }
    // Returns an empty text when nothing was sent to the endpoint, so a check with endsWith() or
    // contains() fails with a readable value instead of calling last() on an empty list.
    QString lastKeys(const std::string& endpoint) const
    {
        const QStringList keys = keysOf(endpoint);
        return keys.isEmpty() ? QString() : keys.last();
    }

    // Clicks the button without waiting for what the click started.
    void pressOnly(const char* name)
    {
        auto* button = control<QAbstractButton>(name);
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A spec without a path of its own for designated numbers uses the take path; requests of both
    // kinds are then counted under the same endpoint.
    std::string designatedPath() const
    {
        const ChannelSpec& spec = channel->spec();
        return (spec.designatedPath.isEmpty() ? spec.takePath : spec.designatedPath).toStdString();
    }
    // The ids of the channel orders the service has handed out so far.
    std::set<QString> orderIds()
    {
        // A set of ids serves as a snapshot: a later call shows by its size that an order was
        // added, and by its members which one it is.
        std::set<QString> ids;
        for (const service::ChannelOrder& order : service().state().channelOrders())
            ids.insert(order.id);
        return ids;
    }
    // Quits through the tray's "退出", which asks "退出用户端" (answered OK) and closes the main
    // window, and with it its channel windows.
    void quitThroughTheTray()
    {
        auto* menu = findControl<QMenu>(window, QStringLiteral("托盘菜单"));
        QVERIFY(menu);
        // Relies on the quit entry being the last one of the tray menu; an entry added behind it
        // would be triggered instead.
        menu->actions().last()->trigger();
    }
    void chooseChannel(const QString& item)
    {
        auto* chooser = combo("组合框_通道_项目列表");
        chooser->setCurrentIndex(chooser->findText(item));
        // setCurrentIndex() does not emit activated, which stands for a choice made by the user,
        // so the signal is sent by hand after the index is set.
        Q_EMIT chooser->activated(chooser->currentIndex());
    }

    static void addAllChannelRows()
    {
        addChannelRows({"通道2", "通道3", "通道4", "通道6", "通道2[专属项目]", "国外号", "国内号"});
    }
    // By default only the windows that search for projects. The keyword channels and 通道3 are added
    // by the callers whose slot can handle them.
    static void addChannelRows(std::initializer_list<const char*> titles = {"通道2", "通道4", "通道6",
                                                                            "通道2[专属项目]"})
    {
        QTest::addColumn<QString>("title");
        for (const char* title : titles)
            QTest::newRow(title) << QString::fromUtf8(title);
    }

  private Q_SLOTS:
    void cleanup()
    {
        // The window goes first, while the service and the main window of the base class are still
        // there. The notification handler is then taken out because it may refer to a list local
        // to the slot that set it.
        delete channel;
        platform::setNotificationHandler({});
        MainWindowTestBase::cleanup();
    }

    // The expected texts are the tails of the key text, after the account's keys. Empty values
    // such as "phone=" belong to them: a key left out is not the same as an empty one.
    void takeAndDesignatedSendTheirKeysInOrder_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("takeKeys");
        QTest::addColumn<QString>("designatedKeys");
        // A take ends with an empty Province, while the designated request of the same window
        // leaves that key out.
        QTest::newRow("通道2") << QStringLiteral("通道2") << QStringLiteral("&itemid=5001&phonetype=0&phone=&Province=")
                               << QStringLiteral("&itemid=5001&phonetype=0&phone=13912345678");
        // 通道6 sends the same keys both times; only the value of phone changes from empty to the
        // number.
        QTest::newRow("通道6") << QStringLiteral("通道6") << QStringLiteral("&itemid=5001&isp=0&card=0&area=&phone=")
                               << QStringLiteral("&itemid=5001&isp=0&card=0&area=&phone=13912345678");
        QTest::newRow("通道4") << QStringLiteral("通道4") << QStringLiteral("&project_id=5001&operator=0")
                               << QStringLiteral("&project_id=5001&operator=0&phone_num=13912345678");
        // The project is 7001 from the exclusive list, not the 5001 of the search. Unlike 通道2, the
        // designated request keeps the empty Province at its end.
        QTest::newRow("通道2[专属项目]") << QStringLiteral("通道2[专属项目]")
                                         << QStringLiteral("&itemid=7001&phonetype=0&phone=&Province=")
                                         << QStringLiteral("&itemid=7001&phonetype=0&phone=13912345678&Province=");
    }
    void takeAndDesignatedSendTheirKeysInOrder()
    {
        QFETCH(QString, title);
        QFETCH(QString, takeKeys);
        QFETCH(QString, designatedKeys);
        QVERIFY(open(title));
        QVERIFY(takeNumber());
        QVERIFY2(lastKeys(takePath()).endsWith(takeKeys), qPrintable(lastKeys(takePath())));
        // The first number must be given back before a designated one is requested, as the take
        // buttons are locked while a number is held.
        press("按钮5");
        QVERIFY(!channel->isHolding());
        // A designated number typed with blanks goes without them.
        numberBox()->setText(QStringLiteral("139 1234 5678"));
        press("按钮4");
        QVERIFY(channel->isHolding());
        // Falls back to the take path as designatedPath() does. Where both share a path, the last
        // request there is the designated one, since it was sent later.
        const std::string designatedPath =
            (channel->spec().designatedPath.isEmpty() ? channel->spec().takePath : channel->spec().designatedPath)
                .toStdString();
        QVERIFY2(lastKeys(designatedPath).endsWith(designatedKeys), qPrintable(lastKeys(designatedPath)));
        // The box is rewritten too: "139 1234 5678" becomes "13912345678", the form the release
        // then sends.
        QCOMPARE(numberBox()->text(), QStringLiteral("13912345678"));
        // The next row designates the same number.
        press("按钮5");
        QCOMPARE(status(), QStringLiteral("释放成功"));
    }

    void aSearchOfBlanksSendsNothing_data() { addChannelRows(); }
    void aSearchOfBlanksSendsNothing()
    {
        QFETCH(QString, title);
        QVERIFY(open(title));
        control<QLineEdit>("编辑框4")->setText(QStringLiteral("   "));
        press("按钮2");
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("请输入要搜索的项目")});
        // The path comes from the spec, so the check looks at the endpoint this very window would
        // have asked.
        QCOMPARE(requests(channel->spec().searchPath.toStdString()), 0);
    }

    // An item is built as "[id]name - {价格}：price", and the blank inside the name is kept. The
    // not-found text takes the place of the first item when the reply gives no usable list.
    void searchListsProjectsWithoutQuotesOrItsNotFoundItem_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("reply"); // "" for the service's own
        QTest::addColumn<QString>("firstItem");
        QTest::newRow("通道2 found") << QStringLiteral("通道2") << QString()
                                     << QStringLiteral("[5001]《快手 极速版》 - {价格}：0.8");
        QTest::newRow("通道4 found") << QStringLiteral("通道4") << QString()
                                     << QStringLiteral("[5001]《快手 极速版》 - {价格}：0.8");
        // A well-formed reply without any list is treated as nothing found, not as an error.
        QTest::newRow("通道6 without list")
            << QStringLiteral("通道6") << QStringLiteral(R"({"code":1})") << QStringLiteral("未搜索到相关项目");
        // For the exclusive search a reply of a single record is listed as not found, although the
        // record has an id and a name.
        QTest::newRow("exclusive single record")
            << QStringLiteral("通道2[专属项目]") << QStringLiteral("[6001]快手专区")
            << QStringLiteral("未搜索到相关项目");
    }
    void searchListsProjectsWithoutQuotesOrItsNotFoundItem()
    {
        QFETCH(QString, title);
        QFETCH(QString, reply);
        QFETCH(QString, firstItem);
        QVERIFY(open(title));
        if (!reply.isEmpty())
            service().setReply(channel->spec().searchPath.toStdString(), reply);
        control<QLineEdit>("编辑框4")->setText(QStringLiteral("快手"));
        press("按钮2");
        auto* projects = control<QComboBox>("组合框_取号_项目列表");
        // On a mismatch the status text is printed, since it may hold what the service answered.
        QVERIFY2(projects->itemText(0) == firstItem, qPrintable(status()));
        QCOMPARE(projects->currentIndex(), 0);
        // The closing status is the same whether projects were found or not; only the list tells
        // the difference.
        QCOMPARE(status(), QStringLiteral("搜索完毕"));
        QVERIFY(channel->isEnabled());
    }

    // The windows differ in the order of their steps. 通道2 and its exclusive window set the status
    // before they check the number, 通道6 and 通道4 check first and leave the status empty.
    void aTenDigitDesignatedNumberIsRefused_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("statusAfter");
        QTest::newRow("通道2") << QStringLiteral("通道2") << Taking;
        QTest::newRow("通道6") << QStringLiteral("通道6") << QString();
        QTest::newRow("通道4") << QStringLiteral("通道4") << QString();
        QTest::newRow("通道2[专属项目]") << QStringLiteral("通道2[专属项目]") << Taking;
    }
    void aTenDigitDesignatedNumberIsRefused()
    {
        QFETCH(QString, title);
        QFETCH(QString, statusAfter);
        QVERIFY(open(title));
        pickProject();
        // The search in pickProject() left "搜索完毕" here. Without clearing it, an untouched status
        // could not be told from one that was set.
        control<QPlainTextEdit>("编辑框5")->clear();
        messages->clear();
        // Ten digits, one short of the eleven that the other slots use successfully.
        numberBox()->setText(QStringLiteral("1391234567"));
        press("按钮4");
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("请填写正确的手机号码")});
        QCOMPARE(status(), statusAfter);
        QCOMPARE(requests(takePath()), 0);
        QVERIFY(!channel->isHolding());
        QVERIFY(channel->isEnabled());
    }

    void theSmsEndsPollingAndALateReplyLeavesIt_data()
    {
        // 通道3 is missing because its controls stay locked after the SMS;
        // channel3HoldsByItsOwnProtocol() covers that.
        addChannelRows({"通道2", "通道4", "通道6", "通道2[专属项目]", "国外号", "国内号"});
    }
    void theSmsEndsPollingAndALateReplyLeavesIt()
    {
        QFETCH(QString, title);
        QList<platform::ShownNotification> shown;
        // The handler keeps a reference to the local list, so it must not outlive this slot;
        // cleanup() removes it.
        platform::setNotificationHandler([&shown](const platform::ShownNotification& n) { shown.append(n); });
        QVERIFY(open(title));
        QVERIFY(takeNumber());
        const QString number = numberBox()->text();
        // The next poll answers late, after the SMS has been shown.
        service::Fault late;
        late.reply = QByteArrayLiteral("waiting");
        // 600 ms is about thirty poll periods of 20 ms, enough for the SMS to come in through a
        // later poll while this one is still waiting.
        late.delayMs = 600;
        service().addFault(pollPath(), late);
        // Cleared after the fault is added, so the first poll counted below is one sent with the
        // fault in place.
        service().clearRequests();
        QTRY_VERIFY(requests(pollPath()) >= 1);
        // Another window is active, so the SMS is also announced on the desktop.
        QWidget other;
        other.show();
        other.activateWindow();
        // The SMS is delivered while the late poll is out. A following poll brings it, and the
        // late reply "waiting" then comes too late to count.
        QVERIFY(service().state().deliverChannelSmsNow(number));
        QTRY_VERIFY(status().contains(Received));
        // The keyword channels show every poll reply with the time it came.
        QCOMPARE(stamped(status()), keyword());
        QVERIFY(!channel->isHolding());
        QVERIFY(!channel->isPolling());
        QVERIFY(control<QPushButton>("按钮3")->isEnabled());
        // Only when no poll is left has the late reply been dealt with; the status is therefore
        // compared again after this line.
        QTRY_COMPARE(channel->runningPolls(), 0);
        QVERIFY(status().contains(Received));
        QCOMPARE(numberBox()->text(), number);
        // Exactly one notification is expected, although several polls may have been on their way
        // when the SMS came.
        QTRY_COMPARE(shown.size(), 1);
        QVERIFY(shown.first().text.startsWith(number));
        // A keyword channel's take shows no status: the next number's waiting texts still replace
        // the previous number's SMS.
        if (keyword()) {
            press("按钮3");
            QVERIFY(channel->isHolding());
            QTRY_VERIFY2(!status().contains(Received) && stamped(status()), qPrintable(status()));
        }
    }

    void theTimeOutFreesTheControlsAndKeepsTheNumber_data() { addChannelRows({"通道2", "通道4", "国外号"}); }
    void theTimeOutFreesTheControlsAndKeepsTheNumber()
    {
        QFETCH(QString, title);
        QVERIFY(open(title));
        QVERIFY(takeNumber());
        const QString number = numberBox()->text();
        QVERIFY(!control<QPushButton>("按钮3")->isEnabled());
        // The time-out takes 6 s at this speed, longer than the QTRY default, hence the limit of
        // 15 s.
        QTRY_VERIFY_WITH_TIMEOUT(!channel->isHolding(), 15000);
        // The keyword channels end silently: the status keeps the last poll reply.
        if (keyword())
            QVERIFY2(!status().contains(TimedOut) && stamped(status()), qPrintable(status()));
        else
            QCOMPARE(status(), TimedOut);
        // The number stays in the box with the controls free again, so it can still be released or
        // read.
        QCOMPARE(numberBox()->text(), number);
        for (const char* name : {"按钮2", "按钮3", "按钮4"})
            QVERIFY2(control<QPushButton>(name)->isEnabled(), name);
        QVERIFY(numberBox()->isEnabled());
    }

    void releaseSendsTheProjectOfItsChannel_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("projectKey");
        QTest::newRow("通道2: the selected project") << QStringLiteral("通道2") << QStringLiteral("project_id=5001&");
        // The window has 7001 selected, but the release names 97001, the project given in the
        // take's reply.
        QTest::newRow("exclusive: the take reply's")
            << QStringLiteral("通道2[专属项目]") << QStringLiteral("project_id=97001&");
        // The password key is directly followed by phone_num, which proves that no project key
        // stands between them.
        QTest::newRow("通道4: none") << QStringLiteral("通道4") << QStringLiteral("password=lanque2026&");
    }
    void releaseSendsTheProjectOfItsChannel()
    {
        QFETCH(QString, title);
        QFETCH(QString, projectKey);
        QVERIFY(open(title));
        // An empty number box sends nothing.
        press("按钮5");
        QCOMPARE(requests(releasePath()), 0);
        QVERIFY(takeNumber());
        const QString number = numberBox()->text();
        // A release that gets no answer keeps the number, held unless the channel leaves the
        // holding state before it asks (通道4).
        service().closeWithoutReply(releasePath());
        press("按钮5");
        QCOMPARE(requests(releasePath()), 1);
        QCOMPARE(numberBox()->text(), number);
        // 通道4 leaves the holding state before it asks and stays out of it when no answer comes.
        // The others go back to holding and polling, as the number is still theirs.
        QCOMPARE(channel->isHolding(), title != QStringLiteral("通道4"));
        QCOMPARE(channel->isPolling(), title != QStringLiteral("通道4"));
        // The lost answer was used up by the first release, so this one is answered normally. It
        // takes the number from the box, also in 通道4, which no longer holds it.
        press("按钮5");
        QVERIFY2(lastKeys(releasePath()).contains(projectKey + QStringLiteral("phone_num=") + number),
                 qPrintable(lastKeys(releasePath())));
        QCOMPARE(status(), QStringLiteral("释放成功"));
        QVERIFY(numberBox()->text().isEmpty());
        QVERIFY(!channel->isHolding());
    }

    // While the release waits, no poll of the number goes out; 通道4 has left the holding state
    // (its controls free, its time-out off) before it asked.
    void theReleaseStopsThePollsBeforeItAsks_data() { addAllChannelRows(); }
    void theReleaseStopsThePollsBeforeItAsks()
    {
        QFETCH(QString, title);
        QVERIFY(open(title));
        QVERIFY(takeNumber());
        QVERIFY(channel->isPolling());
        // Two passes show that polling is really running; without them a count that stands still
        // later would prove nothing.
        QTRY_VERIFY(channel->pollPasses() >= 2);
        service().answerNothing(releasePath(), HoldMs);
        pressOnly("按钮5");
        QTRY_COMPARE(requests(releasePath()), 1);
        // Read only after the release has reached the service, so passes made before the click are
        // not counted against it.
        const int passes = channel->pollPasses();
        QVERIFY(!channel->isPolling());
        const bool leavesFirst = title == QStringLiteral("通道4");
        QCOMPARE(channel->isHolding(), !leavesFirst);
        if (leavesFirst)
            QVERIFY(!channel->timeoutRunning());
        // Ten poll periods while the release waits.
        QTest::qWait(200);
        // At 20 ms a poll, 200 ms would have added about ten passes if the timer were still
        // running.
        QCOMPARE(channel->pollPasses(), passes);
    }

    // 通道4 has two modes, each with a box and a list of its own: the operators in the first, the
    // exclusive projects in the second. The slot goes from the first to the second and back.
    void channel4TakesForExclusiveProjectsInItsSecondMode()
    {
        QVERIFY(open(QStringLiteral("通道4")));
        auto* projects = control<QComboBox>("组合框_取号_项目列表");
        auto* shared = control<QComboBox>("组合框_专属_项目列表");
        auto* operators = control<QComboBox>("组合框_卡类型_项目列表");
        QVERIFY(shared->isHidden() && !operators->isHidden());
        pickProject();
        QVERIFY(projects->count() > 0);
        // Either mode box empties both lists and shows its own list.
        press("选择框2");
        QVERIFY(control<QCheckBox>("选择框2")->isChecked() && !control<QCheckBox>("选择框1")->isChecked());
        QCOMPARE(projects->count(), 0);
        QVERIFY(!shared->isHidden() && operators->isHidden());
        // A search in the exclusive mode lists projects without prices and loads the first one's
        // exclusive projects.
        pickProject();
        // Without a price the item ends in a blank behind the name, and the comparison includes
        // that blank.
        QCOMPARE(projects->itemText(0), QStringLiteral("[5001]《快手 极速版》 "));
        QCOMPARE(shared->itemText(0), QStringLiteral("[8001]《快手共享A》 共享商UID:20001"));
        QCOMPARE(status(), QStringLiteral("搜索完毕"));
        press("按钮3");
        QVERIFY(channel->isHolding());
        // The whole key text is compared: 8001 from the exclusive list takes the place of 5001,
        // and no operator is sent.
        QCOMPARE(lastKeys("/jm_zshqhm/"), QStringLiteral("username=demo2026&password=lanque2026&project_id=8001"));
        // These stay usable while a number is held, so the selection can change between polls.
        QVERIFY(shared->isEnabled() && control<QCheckBox>("选择框1")->isEnabled());
        // The poll names the exclusive project selected when it runs.
        QTRY_VERIFY(lastKeys(pollPath()).contains(QStringLiteral("project_id=8001&phone_num=") + numberBox()->text()));
        press("按钮5");
        QVERIFY(!channel->isHolding());
        // A list reply that names no sharer is the service's word: shown, and the list stays empty.
        service().setReply("/jm_zsssxm/", QStringLiteral("该项目暂无专属项目"));
        projects->setCurrentIndex(0);
        // Choosing the same project again reloads its exclusive projects. The signal is sent by
        // hand because setting the index alone is no user choice.
        Q_EMIT projects->activated(0);
        QVERIFY(settle());
        QCOMPARE(status(), QStringLiteral("该项目暂无专属项目"));
        QCOMPARE(shared->count(), 0);
        press("选择框1");
        QVERIFY(shared->isHidden() && !operators->isHidden());
        QCOMPARE(projects->count(), 0);
    }

    // Follows 通道3 through a whole round. Unlike the other windows it keeps its controls locked
    // after the SMS, until a release has been answered.
    void channel3HoldsByItsOwnProtocol()
    {
        QVERIFY(open(QStringLiteral("通道3")));
        // Without a keyword nothing is sent.
        press("按钮3");
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("未设置项目关键词，请先填写项目关键词")});
        QCOMPARE(requests(takePath()), 0);
        pickProject();
        // A take that gets no answer, or no number, is shown and the window stays idle.
        for (const QString& reply : {QString(), QStringLiteral("暂无号码")}) {
            // A set reply serves one request. After the two failed takes of this loop the next
            // press therefore gets the service's own answer and a number.
            service().setReply(takePath(), reply);
            press("按钮3");
            QCOMPARE(status(), reply);
            QVERIFY(!channel->isHolding());
            QVERIFY(control<QPushButton>("按钮3")->isEnabled());
            QVERIFY(numberBox()->text().isEmpty());
        }
        press("按钮3");
        QVERIFY(channel->isHolding());
        const QString number = numberBox()->text();
        // Unset options are sent as the texts "全部归属地" and "全部", not as empty values; only the
        // phone is empty.
        QVERIFY(lastKeys(takePath()).endsWith(QStringLiteral("&phone=&province=全部归属地&cardType=全部")));
        for (const char* name : {"选择框1", "选择框2", "选择框3"})
            QVERIFY2(!control<QCheckBox>(name)->isEnabled(), name);
        // Progress replies come with the time; the reply holding the number ends polling, but the
        // controls stay locked until a release.
        QTRY_VERIFY(stamped(status()));
        QVERIFY(
            lastKeys(pollPath()).endsWith(QStringLiteral("&phone=") + number + QStringLiteral("&keyWord=") + Keyword));
        QVERIFY(service().state().deliverChannelSmsNow(number));
        // Holding ends here while the take button is still locked, so isHolding() alone does not
        // tell whether a new take is possible in this window.
        QTRY_VERIFY(!channel->isHolding());
        QVERIFY2(status().startsWith(number) && status().contains(Keyword), qPrintable(status()));
        QVERIFY(!control<QPushButton>("按钮3")->isEnabled());
        // A release answered other than "SUCCESS" frees the controls and keeps the number.
        service().setReply(releasePath(), QStringLiteral("ERROR:稍后再试"));
        press("按钮5");
        QCOMPARE(status(), QStringLiteral("ERROR:稍后再试"));
        QCOMPARE(numberBox()->text(), number);
        // Any answer to the release frees the controls, but only a successful one empties the box.
        // The number can thus be released again, as the next press does.
        QVERIFY(control<QPushButton>("按钮3")->isEnabled());
        press("按钮5");
        QCOMPARE(status(), QStringLiteral("释放成功"));
        QVERIFY(numberBox()->text().isEmpty());
        messages->clear();
        // The box is empty after the successful release, and this window then says so, whereas the
        // windows in releaseSendsTheProjectOfItsChannel() are only checked for sending nothing.
        press("按钮5");
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("无号码可释放")});
    }

    void channel3HoldsAForeignNumberWithoutPollingUntilTheTimeOut()
    {
        QVERIFY(open(QStringLiteral("通道3")));
        pickProject();
        numberBox()->setText(QStringLiteral("447700900123"));
        press("按钮4");
        QVERIFY(channel->isHolding());
        QCOMPARE(numberBox()->text(), QStringLiteral("447700900123"));
        // The pass counter goes on rising while no request is sent: for such a number the passes
        // run without asking. The counter proves that the timer is alive, the request count that
        // it stays quiet.
        const int passes = channel->pollPasses();
        QTRY_VERIFY(channel->pollPasses() >= passes + 3);
        QCOMPARE(requests(pollPath()), 0);
        // After the time-out, take and designated stay locked until a release.
        QTRY_VERIFY_WITH_TIMEOUT(status() == TimedOut, 15000);
        // The time-out ends the wait but not the lock; in 通道2 and 通道4 the same time-out frees
        // these buttons.
        QVERIFY(!control<QPushButton>("按钮3")->isEnabled() && !control<QPushButton>("按钮4")->isEnabled());
        press("按钮5");
        QCOMPARE(status(), QStringLiteral("释放成功"));
        QVERIFY(control<QPushButton>("按钮3")->isEnabled() && control<QPushButton>("按钮4")->isEnabled());
    }

    void keywordChannelsSendTheCardTypeTheUserChoseWithItsDiallingCode()
    {
        QVERIFY(open(QStringLiteral("国外号")));
        auto* cardTypes = control<QComboBox>("组合框_取号_项目列表1");
        QCOMPARE(cardTypes->count(), 5);
        QCOMPARE(cardTypes->currentText(), QStringLiteral("点我选择国家代号"));
        QVERIFY(control<QCheckBox>("选择框3")->isChecked());
        pickProject();
        // The prompt item shows as selected, but the user has chosen no card type yet.
        press("按钮3");
        QVERIFY(channel->isHolding());
        QVERIFY2(lastKeys(takePath())
                     .endsWith(QStringLiteral("&keywords=") + Keyword + QStringLiteral("&cardType=&filterate=1")),
                 qPrintable(lastKeys(takePath())));
        QVERIFY(cardTypes->isEnabled() && control<QCheckBox>("选择框4")->isEnabled());
        press("按钮5");
        // The two boxes exclude each other, so ticking the fourth must untick the third, which was
        // set at the start.
        press("选择框4");
        QVERIFY(!control<QCheckBox>("选择框3")->isChecked());
        // Blanks are removed and a missing dialling code is put in front: "7700 900123" becomes 44
        // + 7700900123 for "英国号", and 48 goes before the same digits for "波兰号". A number already
        // starting with 44 is not given it twice, and "美国号" sends the digits as typed.
        struct Case {
            const char* cardType;
            const char* typed;
            const char* sent;
        } cases[] = {{"英国号", "7700 900123", "447700900123"},
                     {"波兰号", "7700900123", "487700900123"},
                     {"英国号", "447700900123", "447700900123"},
                     {"美国号", "2025550123", "2025550123"}};
        for (const Case& c : cases) {
            cardTypes->setCurrentIndex(cardTypes->findText(QString::fromUtf8(c.cardType)));
            // Counts as the user's choice; without it the card type would still be sent empty, as
            // in the first take above.
            Q_EMIT cardTypes->activated(cardTypes->currentIndex());
            numberBox()->setText(QString::fromUtf8(c.typed));
            press("按钮4");
            QVERIFY2(channel->isHolding(), c.typed);
            QCOMPARE(numberBox()->text(), QString::fromUtf8(c.sent));
            QVERIFY2(lastKeys("/zdjm_hqhm/")
                         .endsWith(QStringLiteral("&cardType=") + QString::fromUtf8(c.cardType) +
                                   QStringLiteral("&number=") + QString::fromUtf8(c.sent)),
                     qPrintable(lastKeys("/zdjm_hqhm/")));
            // Each case has to give its number back, since the next one starts from an idle
            // window.
            press("按钮5");
            QVERIFY(!channel->isHolding());
        }
    }

    // Seven windows with two buttons each make fourteen rows, as both kinds of take need the same
    // protection.
    void aSecondTakeClickWhileTheTakeWaitsSendsNothing_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        for (const char* title : {"通道2", "通道3", "通道4", "通道6", "通道2[专属项目]", "国外号", "国内号"})
            for (const char* button : {"按钮3", "按钮4"})
                QTest::newRow(qPrintable(QString::fromUtf8(title) + QLatin1Char(' ') + QString::fromUtf8(button)))
                    << QString::fromUtf8(title) << QString::fromUtf8(button);
    }
    void aSecondTakeClickWhileTheTakeWaitsSendsNothing()
    {
        QFETCH(QString, title);
        QFETCH(QString, button);
        QVERIFY(open(title));
        pickProject();
        const bool designated = button == QStringLiteral("按钮4");
        if (designated)
            numberBox()->setText(QStringLiteral("13912345678"));
        const std::string path = designated ? designatedPath() : takePath();
        // Counted after pickProject(), so that only the clicks below can raise it.
        const int before = requests(path);
        // The answer stays out for 400 ms, so all three clicks fall into the time in which the
        // first request is waiting.
        service().delayReply(path, 400);
        auto* take = findControl<QPushButton>(channel, button);
        // Two clicks, and a click that reaches the handler however the button is set.
        QTest::mouseClick(take, Qt::LeftButton);
        QTest::mouseClick(take, Qt::LeftButton);
        // A locked button swallows the mouse click, but emitting the signal runs the handler all
        // the same. The handler must therefore notice the running take by itself.
        Q_EMIT take->clicked();
        QVERIFY(settle());
        QCOMPARE(requests(path), before + 1);
        QVERIFY(channel->isHolding());
        // The designated number is free again for the next row.
        press("按钮5");
    }

    void closingWhileARequestWaitsEndsItAndFreesTheWindow_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stage"); // the request that waits
        for (const char* title : {"通道2", "通道3", "通道4", "通道6", "通道2[专属项目]", "国外号", "国内号"}) {
            const ChannelSpec* spec = channels::byTitle(QString::fromUtf8(title));
            for (const char* stage : {"notice", "search", "take", "release", "poll"}) {
                const QString name = QString::fromUtf8(stage);
                // A channel without a notice or without a project search has no request that could
                // wait at that stage, so it gets no such row.
                if ((name == QStringLiteral("notice") && spec->noticePath.isEmpty()) ||
                    (name == QStringLiteral("search") && spec->searchPath.isEmpty()))
                    continue;
                QTest::newRow(qPrintable(QString::fromUtf8(title) + QLatin1Char(' ') + name))
                    << QString::fromUtf8(title) << name;
            }
        }
    }
    void closingWhileARequestWaitsEndsItAndFreesTheWindow()
    {
        QFETCH(QString, title);
        QFETCH(QString, stage);
        const ChannelSpec* spec = channels::byTitle(title);
        std::string held;
        if (stage == QStringLiteral("notice")) {
            held = spec->noticePath.toStdString();
            // The notice is requested when the window is shown, so the hold must be set before
            // that. open() cannot be used, as it would wait for the notice to end.
            service().answerNothing(held, HoldMs);
            channel = new ChannelWindow(*spec);
            channel->show();
        } else {
            QVERIFY(open(title));
            if (stage == QStringLiteral("search")) {
                held = spec->searchPath.toStdString();
                service().answerNothing(held, HoldMs);
                control<QLineEdit>("编辑框4")->setText(QStringLiteral("快手"));
                pressOnly("按钮2");
            } else {
                pickProject();
                // A release or a poll needs a held number, so a normal take comes first and only
                // afterwards is the stage's own request held.
                if (stage != QStringLiteral("take")) {
                    press("按钮3");
                    QVERIFY(channel->isHolding());
                }
                held = (stage == QStringLiteral("poll")      ? pollPath()
                        : stage == QStringLiteral("release") ? releasePath()
                                                             : takePath());
                // Earlier polls of the same path would satisfy the wait below; after clearing, the
                // count stands for requests sent from here on.
                service().clearRequests();
                service().answerNothing(held, HoldMs);
                if (stage == QStringLiteral("take"))
                    pressOnly("按钮3");
                else if (stage == QStringLiteral("release"))
                    pressOnly("按钮5");
            }
        }
        QTRY_VERIFY(requests(held) > 0);
        messages->clear();
        channel->close();
        QTRY_VERIFY(channel.isNull());
        QVERIFY(settle());
        // Ending a request by closing is no failure for the user, so no message box may appear for
        // it.
        QVERIFY(messages->texts().isEmpty());
        service().clearFaults();
    }

    void aTakeThatCompletesAfterItsWindowClosedIsReleased_data() { addAllChannelRows(); }
    void aTakeThatCompletesAfterItsWindowClosedIsReleased()
    {
        QFETCH(QString, title);
        QVERIFY(open(title));
        pickProject();
        const std::set<QString> before = orderIds();
        // Copied now because the path is read through `channel`, which is null after the close.
        const std::string release = releasePath();
        service().delayReply(takePath(), 300);
        pressOnly("按钮3");
        // The close must come after the request has reached the service, otherwise there would be
        // no take left to complete.
        QTRY_VERIFY(requests(takePath()) > 0);
        channel->close();
        QTRY_VERIFY(channel.isNull());
        // The service hands the number out after the close; it goes back at once.
        QTRY_VERIFY(orderIds().size() > before.size());
        service::ChannelOrder taken;
        // The order that is not in the snapshot is the one handed out for the closed window.
        for (const service::ChannelOrder& order : service().state().channelOrders())
            if (!before.count(order.id))
                taken = order;
        // The list is fetched anew on every try, so a release that arrives a little later is still
        // seen; `taken` itself is a copy and would never change.
        QTRY_VERIFY2(
            [&] {
                for (const service::ChannelOrder& order : service().state().channelOrders())
                    if (order.id == taken.id)
                        return order.released;
                return false;
            }(),
            qPrintable(taken.number));
        // The release must name exactly this number, not just reach the endpoint.
        QVERIFY(lastKeys(release).contains(taken.number));
        QVERIFY(settle());
    }

    void quittingWhileAChannelNoticeWaitsClosesEverything()
    {
        QVERIFY(openActivatedMainWindow());
        // Held before the channel is chosen, since opening the window asks for its notice at once.
        service().answerNothing("/xm_td2/", HoldMs);
        chooseChannel(QStringLiteral("通道2"));
        QPointer<QWidget> two = findWindow(QStringLiteral("通道2"));
        QVERIFY(two);
        QTRY_COMPARE(requests("/xm_td2/"), 1);
        quitThroughTheTray();
        // Both pointers become null only when the windows are deleted; a hidden window that still
        // waits for its notice would keep this from passing.
        QTRY_VERIFY(window.isNull() && two.isNull());
        QVERIFY(settle());
        service().clearFaults();
    }

    void quittingWhileAChannelMessageBoxIsOpenClosesEverything()
    {
        QVERIFY(openActivatedMainWindow());
        chooseChannel(QStringLiteral("通道2"));
        QVERIFY(settle());
        QPointer<QWidget> two = findWindow(QStringLiteral("通道2"));
        QVERIFY(two);
        // The real box this time: it stays open over the channel window.
        messages.reset();
        findControl<QLineEdit>(two, QStringLiteral("编辑框4"))->setText(QStringLiteral("  "));
        // The click returns while the box is still open, so the slot can go on and quit underneath
        // it.
        QTest::mouseClick(findControl<QPushButton>(two, QStringLiteral("按钮2")), Qt::LeftButton);
        QPointer<QMessageBox> box = two->findChild<QMessageBox*>();
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("请输入要搜索的项目"));
        // The recorder has to be back before quitting, because the question "退出用户端" needs an
        // answer.
        messages = std::make_unique<MessageRecorder>();
        quitThroughTheTray();
        QTRY_VERIFY(window.isNull() && two.isNull() && box.isNull());
        QVERIFY(settle());
    }

    void closingEndsRunningPollsAtOnceAndSendsNothing()
    {
        QVERIFY(open(QStringLiteral("通道2")));
        QVERIFY(takeNumber());
        // Polls held unanswered for a while, longer than the close may take.
        service().answerNothing(pollPath(), 3000, 100);
        // Polls overlap when answers are slow; with at least two under way the close has to end
        // more than one.
        QTRY_VERIFY(channel->runningPolls() >= 2);
        const std::string release = releasePath();
        service().clearRequests();
        QElapsedTimer clock;
        clock.start();
        channel->close();
        QTRY_VERIFY(!channel);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        // Closing alone does not give back a number that is already held. Only a take that
        // completes after the close is released, see
        // aTakeThatCompletesAfterItsWindowClosedIsReleased().
        QCOMPARE(requests(release), 0);
        service().clearFaults();
    }

    void theChooserOpensOneWindowPerChannelAndTheMainWindowClosesThem()
    {
        QVERIFY(openActivatedMainWindow());
        auto* chooser = combo("组合框_通道_项目列表");
        const auto choose = [chooser](const QString& item) {
            chooser->setCurrentIndex(chooser->findText(item));
            Q_EMIT chooser->activated(chooser->currentIndex());
            QVERIFY(settle());
        };
        choose(QStringLiteral("通道2"));
        QPointer<QWidget> two = findWindow(QStringLiteral("通道2"));
        QVERIFY(two);
        QVERIFY(!two->isModal());
        QCOMPARE(findControl<QPlainTextEdit>(two, QStringLiteral("编辑框2"))->toPlainText(),
                 QStringLiteral("通道2公告：号码充足，5分钟内未收到短信请更换号码。"));
        choose(QStringLiteral("通道2"));
        int open = 0;
        // Counts visible top-level windows by name; choosing "通道2" a second time must not add
        // another one.
        for (QWidget* w : QApplication::topLevelWidgets())
            open += w->objectName() == QStringLiteral("通道2") && w->isVisible() ? 1 : 0;
        QCOMPARE(open, 1);
        // In the ordinary window of 通道2 this button opens the exclusive window; in the exclusive
        // window the same name loads its projects, see pickProject().
        QTest::mouseClick(findControl<QPushButton>(two, QStringLiteral("按钮7")), Qt::LeftButton);
        QPointer<QWidget> exclusiveWindow = findWindow(QStringLiteral("通道2[专属项目]"));
        QVERIFY(exclusiveWindow);
        choose(QStringLiteral("通道6"));
        QPointer<QWidget> six = findWindow(QStringLiteral("通道6"));
        QVERIFY(six);
        choose(QStringLiteral("通道3"));
        QPointer<QWidget> three = findWindow(QStringLiteral("通道3"));
        choose(QStringLiteral("通道4"));
        QPointer<QWidget> four = findWindow(QStringLiteral("通道4"));
        // "通道5" is the home-number window, whose button opens the foreign-number one.
        choose(QStringLiteral("通道5"));
        QPointer<QWidget> domestic = findWindow(QStringLiteral("国内号"));
        QVERIFY(three && four && domestic);
        QCOMPARE(findControl<QPushButton>(domestic, QStringLiteral("按钮8"))->text(), QStringLiteral("国外号"));
        QTest::mouseClick(findControl<QPushButton>(domestic, QStringLiteral("按钮8")), Qt::LeftButton);
        QPointer<QWidget> foreign = findWindow(QStringLiteral("国外号"));
        QVERIFY(foreign);
        // The foreign channel opens the rental window, once; the rental window is one of the set.
        auto* windows = window->findChild<ChannelWindows*>();
        QVERIFY(windows);
        QTest::mouseClick(findControl<QPushButton>(foreign, QStringLiteral("按钮8")), Qt::LeftButton);
        QPointer<QWidget> rental = findWindow(QStringLiteral("国外号[租用]"));
        QVERIFY(rental && rental == windows->rentalWindow());
        QTest::mouseClick(findControl<QPushButton>(foreign, QStringLiteral("按钮8")), Qt::LeftButton);
        QCOMPARE(windows->rentalWindow(), rental.data());
        // Asking for a title that is already open returns the existing window, here the one opened
        // by the button and not through the chooser.
        QCOMPARE(windows->open(QStringLiteral("国外号")), foreign.data());
        window->close(); // "退出用户端" is answered OK
        // Closing the main window must take all eight along, also those that were opened from
        // another channel window.
        QTRY_VERIFY(!two && !exclusiveWindow && !six && !three && !four && !domestic && !foreign && !rental);
    }
};

QTEST_MAIN(ChannelWindowTest)
#include "ChannelWindowTest.moc"
