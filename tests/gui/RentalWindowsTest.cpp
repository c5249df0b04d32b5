// Foreign-number rental against the local service: the rental window with its start/stop caption
// and its 5-second SMS fetch, the rent dialog, the rental and renewal records, the SMS and
// application records, and the project application dialog.
#include "GuiTestSupport.h"
#include "MainWindowTestBase.h"

#include "platform/Desktop.h"
#include "service/DemoData.h"
#include "ui/account/ApplicationRecordsWindow.h"
#include "ui/account/ProjectApplicationDialog.h"
#include "ui/account/RentalSmsRecordsWindow.h"
#include "ui/channels/rental/RenewalRecordsWindow.h"
#include "ui/channels/rental/RentDialog.h"
#include "ui/channels/rental/RentalRecordsWindow.h"
#include "ui/channels/rental/RentalWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace lanque;
using namespace lanque::test;
using namespace Qt::StringLiterals;

namespace {
// Opens the rental windows, mostly on their own without the main window, and checks what they show
// against the requests and messages recorded. init() restores the rentals and the balance, a test
// may plant a reply, a delay or a fault, and openCreated() then builds a window and waits for its
// first loads. Clicks follow through press(), which waits for their work to end, or pressOnly(),
// which does not and so leaves a request pending. Faults meant for a window's first loads must be
// planted before it is built. The windows sit in members, so that cleanup() can delete whatever a
// test leaves open.
const QString Rented = service::DemoData::DemoRentedNumber;
const QString ExpiredNumber = service::DemoData::DemoExpiredNumber;
// Shown when a request ends without a reply; both the rent and the application dialog are checked
// for it.
const QString NoAnswer = u"服务器未响应，请稍后再试"_s;

template <class T> T* control(const QWidget* window, const char* name)
{
    // The window is passed in, as these tests have several windows open whose controls share names
    // such as "按钮5".
    return findControl<T>(window, QString::fromUtf8(name));
}

// Clicks the button without waiting for what the click started.
void pressOnly(const QWidget* window, const char* name)
{
    // A missing button fails with its name, but the check returns from this helper alone and the
    // calling test goes on.
    auto* button = control<QAbstractButton>(window, name);
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks the button and lets what the click started end.
void press(const QWidget* window, const char* name)
{
    // Not for clicks whose reply is held back while the test wants to act: settle() waits for the
    // work to end.
    pressOnly(window, name);
    QVERIFY(settle());
}

// Opens a window of the client directly and waits until it has done what it does when created.
template <class W> W* openCreated(QPointer<W>& holder)
{
    // The holder takes the window at once, so that cleanup() finds it even when the wait below
    // fails and null is returned.
    holder = new W;
    QSignalSpy created(holder.data(), &W::created);
    holder->show();
    // wait() runs the event loop and counts only signals that arrive during it, so `created` has
    // to come after show() has returned.
    if (!created.wait(10000))
        return nullptr;
    return holder;
}
} // namespace

// One object runs the whole program, so its members last from test to test: the window pointers
// are emptied by cleanup(), while the remembered balance is meant to stay.
class RentalWindowsTest : public MainWindowTestBase {
    Q_OBJECT
  public:
    // The 5-second fetch comes every 100 ms.
    RentalWindowsTest() : MainWindowTestBase(50) {}

  private:
    // QPointers turn null when a window deletes itself on closing, which makes the deletes in
    // cleanup() harmless for windows already gone.
    QPointer<RentalWindow> rental;
    QPointer<RentDialog> rentDialog;
    QPointer<RentalRecordsWindow> records;
    QPointer<RentalSmsRecordsWindow> smsRecords;
    QPointer<ApplicationRecordsWindow> applications;
    QPointer<ProjectApplicationDialog> application;
    // Empty until the first init() has read the balance.
    std::optional<qint64> demoBalance;

    // This and the two helpers below read from `rental`, which must be open.
    QString status() const { return control<QLineEdit>(rental, "编辑框1")->text(); }
    QString caption() const { return control<QPushButton>(rental, "按钮2")->text(); }
    Rows smsRows() const { return rows(control<platform::ReportView>(rental, "超级列表框_取码_列表框")); }
    void makeSmsArrive(const QString& number)
    {
        // Moves the arrival of each SMS of this number one second into the past, so that the next
        // fetch finds them due. The lock is needed because the service reads the same data while
        // it answers.
        service().state().locked([&](service::ServiceData& data) {
            for (service::RentedNumber& rented : data.rental.numbers)
                if (rented.number == number)
                    for (service::RentalSms& sms : rented.sms)
                        sms.arrivesAt = QDateTime::currentDateTime().addSecs(-1);
        });
    }
    // Opens the window and starts fetching with the first fetch answered "late" after `delayMs`;
    // returns once that fetch was asked.
    bool startASlowFetch(int delayMs)
    {
        if (!openCreated(rental))
            return false;
        service::Fault slow;
        // A well-formed record on purpose: were the late reply not dropped, it would show as a row
        // with the text "late", and the tests would see it.
        slow.reply = u"1|999|late|t<br/>"_s.toUtf8();
        slow.delayMs = delayMs;
        service().addFault("/syzyhm/", slow);
        // The click must not wait for its work to end, as the caller needs the fetch still
        // pending.
        pressOnly(rental, "按钮2");
        return QTest::qWaitFor([this] { return service().requestsTo("/syzyhm/").size() == 1; });
    }

  private Q_SLOTS:
    void init()
    {
        // The base sets up the client first; the rentals and the balance are then put back,
        // because rents and renewals of earlier tests change both.
        MainWindowTestBase::init();
        reseedRentals();
        // Every test starts with the demo user's first balance, whatever earlier rents spent.
        service().state().locked([this](service::ServiceData& data) {
            qint64& balance = data.accounts[service::DemoData::DemoUser].balanceCents;
            // The first test stores the balance it finds, later ones write it back. Without this
            // the rents would add up and the outcome would depend on the order of the tests.
            if (!demoBalance)
                demoBalance = balance;
            else
                balance = *demoBalance;
        });
    }

    void cleanup()
    {
        // One at a time: deleting one window may delete another that it holds.
        delete rental;
        delete rentDialog;
        delete records;
        delete smsRecords;
        delete applications;
        delete application;
        // The base's part comes last, once the windows of this class are gone.
        MainWindowTestBase::cleanup();
    }

    void expiredNumbersAreHiddenInTheWindowButListedInTheRecords()
    {
        QVERIFY(openCreated(rental));
        // An item is the country in brackets followed by the number. The list has exactly one, so
        // the expired number is absent.
        QCOMPARE(items(control<QComboBox>(rental, "组合框_取号_项目列表1")), QStringList{u"[英国号]"_s + Rented});
        QVERIFY(messages->texts().constFirst().startsWith(u"国外号租用公告"_s));
        press(rental, "按钮3");
        QCOMPARE(platform::clipboardText(), Rented);

        press(rental, "按钮7");
        QPointer<QWidget> opened = findWindow(u"租用记录"_s);
        QVERIFY(opened);
        QVERIFY(!opened->isModal());
        auto* list = control<platform::ReportView>(opened, "超级列表框_取码_列表框");
        // The records window loads after it has opened, so its rows are waited for. Both numbers
        // are listed, the expired one second.
        QTRY_COMPARE(rows(list).size(), 2);
        QCOMPARE(rows(list).at(1), (QStringList{u"波兰号"_s, ExpiredNumber, u"已到期"_s}));
    }

    void startFetchesAtOnceAndEveryTickThenStopEndsIt()
    {
        QVERIFY(openCreated(rental));
        press(rental, "按钮2");
        QCOMPARE(caption(), u"停止获取"_s);
        QCOMPARE(status(), u"开始获取短信..."_s);
        QVERIFY(rental->fetchScheduled());
        // One of the number's SMS is due at first; the other becomes due through makeSmsArrive().
        QTRY_COMPARE(smsRows().size(), 1);
        QCOMPARE(smsRows().first().at(0), Rented);
        QCOMPARE(smsRows().first().at(1), u"[Lanmail] Your login code is 482913."_s);
        // The next SMS shows at a later tick; the list is rebuilt, not added to.
        makeSmsArrive(Rented);
        // Exactly two rows prove the rebuilding: with appending, the first SMS would be listed
        // again at each tick.
        QTRY_COMPARE(smsRows().size(), 2);
        QVERIFY(service().requestsTo("/syzyhm/").front().keysText().endsWith(u"&numer="_s + Rented));

        // The same button starts and stops; its caption tells which comes next.
        press(rental, "按钮2");
        QCOMPARE(caption(), u"开始获取"_s);
        QCOMPARE(status(), u"已停止获取短信[s]"_s);
        QVERIFY(!rental->fetchScheduled());
    }

    void aTickStartsNoSecondFetchWhileOneWaitsAndALateReplyIsDropped()
    {
        // The fetch interval is 100 ms here, so the 800 ms wait below spans about eight ticks and
        // still ends well before the reply at 1500 ms.
        QVERIFY(startASlowFetch(1500));
        // Many ticks pass while the first fetch waits.
        QTest::qWait(800);
        QCOMPARE(service().requestsTo("/syzyhm/").size(), size_t{1});
        QCOMPARE(rental->fetchesStarted(), 1);
        QVERIFY(rental->fetchRunning());
        // The window stays usable meanwhile; stopping drops what the waiting fetch brings.
        QVERIFY(control<QPushButton>(rental, "按钮2")->isEnabled());
        pressOnly(rental, "按钮2");
        QTRY_VERIFY(!rental->fetchRunning());
        // The extra wait gives a row from the late reply time to appear, should it not have been
        // dropped.
        QTest::qWait(300);
        QVERIFY(smsRows().isEmpty());
        QCOMPARE(status(), u"已停止获取短信[s]"_s);
    }

    // A fetch asked before a stop never fills the list of the fetching started after it, even
    // when its reply comes then.
    void aFetchFromBeforeARestartIsDropped()
    {
        QVERIFY(startASlowFetch(1000));
        // The first click stops the fetching, the second starts it again while the old request is
        // still waiting.
        pressOnly(rental, "按钮2");
        pressOnly(rental, "按钮2");
        QCOMPARE(caption(), u"停止获取"_s);
        // The new fetching lists the number's real SMS; the late reply comes meanwhile.
        QTRY_COMPARE(smsRows().size(), 1);
        // Longer than the 1000 ms the first reply is held, so it has arrived by the time the row
        // is checked again.
        QTest::qWait(1300);
        QCOMPARE(smsRows().size(), 1);
        QCOMPARE(smsRows().first().at(1), u"[Lanmail] Your login code is 482913."_s);
    }

    void choosingAnotherNumberStopsFetching()
    {
        // The second number is a copy of the first under another number. It has to be there before
        // the window opens, since the list is loaded then.
        service().state().locked([](service::ServiceData& data) {
            service::RentedNumber other = data.rental.numbers.front();
            other.number = u"447700900999"_s;
            data.rental.numbers.push_back(other);
        });
        QVERIFY(openCreated(rental));
        press(rental, "按钮2");
        QTRY_VERIFY(!smsRows().isEmpty());
        auto* numbers = control<QComboBox>(rental, "组合框_取号_项目列表1");
        numbers->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user,
        // so the test emits it.
        Q_EMIT numbers->activated(1);
        QCOMPARE(caption(), u"开始获取"_s);
        QCOMPARE(status(), u"已停止获取短信[s]"_s);
        QVERIFY(!rental->fetchScheduled());
    }

    void aListOfOnlyTheServicesMessageFetchesNothing()
    {
        // The service's message takes the place of a number in the list. The button still changes
        // its caption, but there is nothing to fetch for.
        service().setReply("/zyhm/", u"暂无租用号码"_s);
        QVERIFY(openCreated(rental));
        QCOMPARE(items(control<QComboBox>(rental, "组合框_取号_项目列表1")), QStringList{u"暂无租用号码"_s});
        press(rental, "按钮2");
        QCOMPARE(caption(), u"停止获取"_s);
        // Three ticks' worth of time, in which a scheduled fetch would have reached the service.
        QTest::qWait(300);
        QVERIFY(service().requestsTo("/syzyhm/").empty());
        QVERIFY(!rental->fetchScheduled());
    }

    void rentChecksItsInputsAndReloadsTheRentedNumbers_data()
    {
        QTest::addColumn<int>("country"); // index in the country list
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("prompt item") << 0 << u"1"_s << u"点我选择国家代号"_s << false;
        QTest::newRow("count empty") << 1 << QString() << u"租用数量不能为空"_s << false;
        // The refusal of 0 reloads the rented numbers although nothing was rented, unlike the
        // refusal of an empty count.
        QTest::newRow("count 0") << 1 << u"0"_s << u"租用数量不能为0"_s << true;
        QTest::newRow("rented") << 1 << u"2"_s << u"租用成功"_s << true;
    }
    void rentChecksItsInputsAndReloadsTheRentedNumbers()
    {
        QFETCH(int, country);
        QFETCH(QString, count);
        QFETCH(QString, message);
        QFETCH(bool, reloads);
        QVERIFY(openCreated(rental));
        // press() would let the dialog finish its loads first, and the wait for `created` below
        // would then miss the signal.
        pressOnly(rental, "按钮5");
        rentDialog = rental->findChild<RentDialog*>();
        QVERIFY(rentDialog);
        QSignalSpy created(rentDialog.data(), &RentDialog::created);
        QVERIFY(created.wait(10000));
        auto* countries = control<QComboBox>(rentDialog, "组合框_取号_项目列表2");
        QCOMPARE(countries->itemText(0), u"点我选择国家代号"_s);
        countries->setCurrentIndex(country);
        control<QLineEdit>(rentDialog, "编辑框1")->setText(count);
        // The rental window has already shown its notice; without clearing, the count of one
        // message below would not hold.
        messages->clear();
        // Opening the window has loaded the numbers already, so the test compares the increase and
        // not the total.
        const size_t loadsBefore = service().requestsTo("/zyhm/").size();
        press(rentDialog, "按钮5");
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY2(messages->texts().first().startsWith(message), qPrintable(messages->texts().first()));
        QTRY_COMPARE(service().requestsTo("/zyhm/").size(), loadsBefore + (reloads ? 1 : 0));
        if (message == u"租用成功"_s) {
            // The rent sends the names shown in the two lists, not their indices.
            QCOMPARE(service().requestsTo("/qdzyhm/").back().keysText(),
                     u"username=demo2026&password=lanque2026&zyname=英国号&yfname=一周&number=2"_s);
            // The one valid number from the start and the two rented now make three.
            QTRY_COMPARE(control<QComboBox>(rental, "组合框_取号_项目列表1")->count(), 3);
        } else {
            QVERIFY(service().requestsTo("/qdzyhm/").empty());
        }
    }

    void aSecondRentClickWhileTheRentWaitsSendsNothing()
    {
        QVERIFY(openCreated(rentDialog));
        control<QComboBox>(rentDialog, "组合框_取号_项目列表2")->setCurrentIndex(1);
        // The reply is held for 400 ms so that the further clicks fall into the wait.
        service().delayReply("/qdzyhm/", 400);
        auto* rent = control<QPushButton>(rentDialog, "按钮5");
        // Two clicks, and a click that reaches the handler however the button is set.
        QTest::mouseClick(rent, Qt::LeftButton);
        QTest::mouseClick(rent, Qt::LeftButton);
        // Emitting the signal bypasses a disabled button, so the handler itself must refuse while
        // a rent is pending.
        Q_EMIT rent->clicked();
        QVERIFY(settle());
        QCOMPARE(service().requestsTo("/qdzyhm/").size(), size_t{1});
        QCOMPARE(messages->texts().size(), 1);
    }

    void aRentAnsweredAfterItsDialogClosedStillReloadsTheRentedNumbers()
    {
        QVERIFY(openCreated(rental));
        press(rental, "按钮5");
        rentDialog = rental->findChild<RentDialog*>();
        QVERIFY(rentDialog);
        QTRY_VERIFY(control<QComboBox>(rentDialog, "组合框_取号_项目列表2")->count() > 1);
        QVERIFY(settle());
        control<QComboBox>(rentDialog, "组合框_取号_项目列表2")->setCurrentIndex(1);
        control<QLineEdit>(rentDialog, "编辑框1")->setText(u"2"_s);
        const size_t loads = service().requestsTo("/zyhm/").size();
        service().delayReply("/qdzyhm/", 300);
        pressOnly(rentDialog, "按钮5");
        // The dialog may close only after the service has the request; closed earlier, the test
        // would not show what happens to a rent already under way.
        QTRY_COMPARE(service().requestsTo("/qdzyhm/").size(), size_t{1});
        rentDialog->close();
        // Closing deletes the dialog, so the reload below cannot depend on it being alive.
        QTRY_VERIFY(rentDialog.isNull());
        QTRY_COMPARE(service().requestsTo("/zyhm/").size(), loads + 1);
        // The number held before and the two rented make three, although the dialog that asked for
        // them is gone.
        QTRY_COMPARE(control<QComboBox>(rental, "组合框_取号_项目列表1")->count(), 3);
        QVERIFY(messages->texts().size() == 1); // the notice only
    }

    void closingWhileARequestWaitsEndsItAndFreesTheWindow_data()
    {
        // `kind` picks the window to build and `endpoint` the request that is pending when it
        // closes.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("endpoint"); // the request held
        QTest::newRow("rental: numbers") << u"rental"_s << u"/zyhm/"_s;
        QTest::newRow("rental: notice") << u"rental"_s << u"/xm_gwzy/"_s;
        QTest::newRow("rental: SMS") << u"rental"_s << u"/syzyhm/"_s;
        QTest::newRow("rent: countries") << u"rent"_s << u"/jmss/"_s;
        QTest::newRow("rent: durations") << u"rent"_s << u"/cxzyhm/"_s;
        QTest::newRow("rent: rent") << u"rent"_s << u"/qdzyhm/"_s;
        QTest::newRow("records: list") << u"records"_s << u"/zyhm/"_s;
        QTest::newRow("records: durations") << u"records"_s << u"/cxzyhm/"_s;
        QTest::newRow("records: renew") << u"records"_s << u"/xfzyhm/"_s;
        QTest::newRow("renewals: list") << u"renewals"_s << u"/cxzdxfjl/"_s;
    }
    void closingWhileARequestWaitsEndsItAndFreesTheWindow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, endpoint);
        const std::string held = endpoint.toStdString();
        // Requests a window makes after it was created wait for a click; the others wait at once.
        const bool afterCreation = endpoint == u"/syzyhm/"_s || endpoint == u"/qdzyhm/"_s || endpoint == u"/xfzyhm/"_s;
        // Held long enough for the close, short enough that the service's threads are soon free.
        constexpr int HoldMs = 3000;
        if (!afterCreation)
            service().answerNothing(held, HoldMs);
        // Watches the window whatever its class. The renewals window has no member of its own, so
        // this is the sole pointer the test keeps to it.
        QPointer<QWidget> opened;
        if (kind == u"rental"_s)
            opened = afterCreation ? openCreated(rental) : (rental = new RentalWindow).data();
        else if (kind == u"rent"_s)
            opened = afterCreation ? openCreated(rentDialog) : (rentDialog = new RentDialog).data();
        else if (kind == u"records"_s)
            opened = afterCreation ? openCreated(records) : (records = new RentalRecordsWindow).data();
        else
            opened = new RenewalRecordsWindow;
        QVERIFY(opened);
        // A window from openCreated() is shown already, and showing it again changes nothing; the
        // ones built directly need it.
        opened->show();
        if (afterCreation) {
            service().answerNothing(held, HoldMs);
            if (kind == u"rental"_s) {
                pressOnly(opened, "按钮2");
            } else if (kind == u"rent"_s) {
                control<QComboBox>(opened, "组合框_取号_项目列表2")->setCurrentIndex(1);
                pressOnly(opened, "按钮5");
            } else {
                control<QLineEdit>(opened, "编辑框1")->setText(Rented);
                pressOnly(opened, "按钮7");
            }
        }
        // Closing makes sense only once the service has the held request, otherwise nothing would
        // be pending.
        QTRY_VERIFY(!service().requestsTo(held).empty());
        // From here on a message could only stem from the closing or the abandoned request, and
        // there must be none.
        messages->clear();
        opened->close();
        QTRY_VERIFY(opened.isNull());
        QVERIFY(settle());
        QVERIFY(messages->texts().isEmpty());
        // Ends the hold for the rows that follow.
        service().clearFaults();
    }

    void countButtonsAndUnansweredOrListlessRents()
    {
        QVERIFY(openCreated(rentDialog));
        auto* count = control<QLineEdit>(rentDialog, "编辑框1");
        QCOMPARE(count->text(), u"1"_s);
        // Two steps down from 1 stop at 0 and do not reach -1.
        press(rentDialog, "按钮1");
        press(rentDialog, "按钮1");
        QCOMPARE(count->text(), u"0"_s);
        // An empty field counts as 0: one step up gives 1, one step down stays at 0.
        count->clear();
        press(rentDialog, "按钮2");
        QCOMPARE(count->text(), u"1"_s);
        count->clear();
        press(rentDialog, "按钮1");
        QCOMPARE(count->text(), u"0"_s);

        // No answer: the user is told so, and the dialog stays usable.
        count->setText(u"1"_s);
        control<QComboBox>(rentDialog, "组合框_取号_项目列表2")->setCurrentIndex(1);
        service().closeWithoutReply("/qdzyhm/");
        press(rentDialog, "按钮5");
        QCOMPARE(messages->texts(), QStringList{NoAnswer});
        QVERIFY(rentDialog->isEnabled());
    }

    void aDurationListThatDidNotComeRefusesTheRent()
    {
        // This reply yields no duration, so the list stays empty and a rent has no `yfname` to
        // send; the dialog refuses before asking the service.
        service().setReply("/cxzyhm/", u"1|一周|7|7天"_s);
        QVERIFY(openCreated(rentDialog));
        QCOMPARE(control<QComboBox>(rentDialog, "组合框_取号_项目列表1")->count(), 0);
        control<QComboBox>(rentDialog, "组合框_取号_项目列表2")->setCurrentIndex(1);
        press(rentDialog, "按钮5");
        QCOMPARE(messages->texts(), QStringList{u"窗口获取时长租用异常，请关闭窗口重新打开"_s});
        QVERIFY(service().requestsTo("/qdzyhm/").empty());
    }

    void renewMovesTheExpiryShownAndIsRecorded()
    {
        QVERIFY(openCreated(records));
        auto* list = control<platform::ReportView>(records, "超级列表框_取码_列表框");
        QCOMPARE(rows(list).at(1).at(2), u"已到期"_s);
        // A click on a row copies its number.
        records->list()->selectRow(1);
        Q_EMIT records->list()->rowClicked(1);
        QCOMPARE(platform::clipboardText(), ExpiredNumber);
        QCOMPARE(messages->texts(), QStringList{u"复制号码成功"_s});
        messages->clear();

        // Nothing to renew without a number.
        press(records, "按钮7");
        QVERIFY(service().requestsTo("/xfzyhm/").empty());
        control<QLineEdit>(records, "编辑框1")->setText(ExpiredNumber);
        control<QComboBox>(records, "组合框_取号_项目列表1")->setCurrentIndex(1);
        press(records, "按钮7");
        // value(0) gives an empty string for an empty list, so a missing message fails the check
        // and does not stop the program.
        QVERIFY2(messages->texts().value(0).startsWith(u"续费成功"_s), qPrintable(messages->texts().value(0)));
        QCOMPARE(service().requestsTo("/xfzyhm/").back().keysText(),
                 u"username=demo2026&password=lanque2026&numer="_s + ExpiredNumber + u"&yfname=一个月"_s);
        // The message can precede the reloaded list, so the new expiry is waited for. The row
        // count is tested first, as at(1) needs two rows.
        QTRY_VERIFY(rows(list).size() == 2 && rows(list).at(1).at(2) != u"已到期"_s);
        // Only the year is compared, taken 30 days ahead so that a run in December expects the
        // next year when the date passes into it.
        QVERIFY(rows(list).at(1).at(2).startsWith(QString::number(QDate::currentDate().addDays(30).year())));

        press(records, "按钮1");
        QPointer<QWidget> renewals = findWindow(u"续费记录"_s);
        QVERIFY(renewals);
        QVERIFY(renewals->isModal());
        QTRY_COMPARE(rows(control<platform::ReportView>(renewals, "超级列表框_取码_列表框")).size(), 1);
        const QStringList renewal = rows(control<platform::ReportView>(renewals, "超级列表框_取码_列表框")).first();
        // The first four cells are compared; any after them are left out.
        QCOMPARE(renewal.mid(0, 4), (QStringList{u"demo2026"_s, u"波兰号"_s, ExpiredNumber, u"一个月"_s}));
    }

    void recordWindowsShowTheirFieldsAndSkipWhatIsNoRecord_data()
    {
        // `orders` chooses the application records, otherwise the SMS records are opened.
        QTest::addColumn<bool>("orders");
        QTest::addColumn<QString>("reply"); // "" for the service's own
        QTest::addColumn<Rows>("rows");
        QTest::newRow("SMS: the demo's") << false << QString()
                                         << Rows{{Rented, u"[Lanmail] Your login code is 482913."_s},
                                                 {ExpiredNumber, u"Kod weryfikacyjny: 551208"_s}};
        // Of the three pieces one is a record: "garbled" has no bar, and "2||b|t" has an empty
        // number. The leading index is not shown.
        QTest::newRow("SMS: pieces without a bar or number")
            << false << u"1|4477|a|t<br/>garbled<br/>2||b|t<br/>"_s << Rows{{u"4477"_s, u"a"_s, u"t"_s}};
        // The same record as above without "<br/>" gives no row at all: the marker is what makes
        // the reply a list.
        QTest::newRow("SMS: one record without the marker") << false << u"1|4477|a|t"_s << Rows{};
        // Missing fields become empty cells as long as the number is there.
        QTest::newRow("SMS: short record") << false << u"1|4477<br/>"_s << Rows{{u"4477"_s, QString(), QString()}};
        QTest::newRow("orders: field 3 not shown")
            << true << u"1|ZY1|demo|英国号|一个月|2|100.00|审核中|9时<br/>"_s
            << Rows{{u"ZY1"_s, u"英国号"_s, u"一个月"_s, u"2"_s, u"100.00"_s, u"审核中"_s, u"9时"_s}};
        // "<close>" is a sign for the test body and is never sent: the service closes the
        // connection instead.
        QTest::newRow("orders: nothing came") << true << u"<close>"_s << Rows{};
    }
    void recordWindowsShowTheirFieldsAndSkipWhatIsNoRecord()
    {
        QFETCH(bool, orders);
        QFETCH(QString, reply);
        QFETCH(Rows, rows);
        const std::string endpoint = orders ? "/cxsqjl/" : "/cxdxjl/";
        if (reply == u"<close>"_s)
            service().closeWithoutReply(endpoint);
        else if (!reply.isEmpty())
            service().setReply(endpoint, reply);
        // The two windows are different classes, so both branches are cast to give the conditional
        // one type.
        QWidget* opened =
            orders ? static_cast<QWidget*>(openCreated(applications)) : static_cast<QWidget*>(openCreated(smsRecords));
        QVERIFY(opened);
        // The fetched `rows` hides the function of that name, hence the qualified call.
        Rows shown = test::rows(control<platform::ReportView>(opened, "超级列表框_取码_列表框"));
        if (!orders && reply.isEmpty())
            for (QStringList& row : shown)
                row = row.mid(0, 2); // the times are the service's clock
        QCOMPARE(shown, rows);
        QVERIFY(opened->isEnabled());
        // This holds for the unanswered request too: the record windows stay empty without telling
        // the user.
        QVERIFY(messages->texts().isEmpty());
    }

    void theRentalWindowOpensTheRecordWindowsBesideIt()
    {
        QVERIFY(openCreated(rental));
        // The second window is opened while the first is still there, which works because neither
        // is modal.
        press(rental, "按钮8");
        press(rental, "按钮1");
        for (const QString& title : {u"短信记录"_s, u"申请记录"_s}) {
            QWidget* opened = findWindow(title);
            QVERIFY2(opened, qPrintable(title));
            QVERIFY(!opened->isModal());
        }
        QTRY_COMPARE(rows(control<platform::ReportView>(findWindow(u"申请记录"_s), "超级列表框_取码_列表框")).size(),
                     1);
    }

    void anApplicationUnderReviewEmptiesThePageAndOnlyReceivingBreaksLines_data()
    {
        QTest::addColumn<bool>("receiving");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("emptied");
        // A reply that the application is under review clears both fields; other replies and a
        // missing one leave the text for another try.
        QTest::newRow("receiving, review") << true << u"审核中"_s << u"审核中"_s << true;
        // "</br>" becomes a line break on the receiving page, while the sending page shows the
        // same reply unchanged.
        QTest::newRow("receiving, lines") << true << u"已存在</br>请搜索"_s << u"已存在\r\n请搜索"_s << false;
        QTest::newRow("sending, review") << false << u"审核中"_s << u"审核中"_s << true;
        QTest::newRow("sending, as it came") << false << u"已存在</br>请搜索"_s << u"已存在</br>请搜索"_s << false;
        QTest::newRow("no answer") << true << QString() << NoAnswer << false;
    }
    void anApplicationUnderReviewEmptiesThePageAndOnlyReceivingBreaksLines()
    {
        QFETCH(bool, receiving);
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        QFETCH(bool, emptied);
        application = new ProjectApplicationDialog;
        application->show();
        // The dialog starts on the receiving page; the second radio button turns to the sending
        // one.
        if (!receiving)
            press(application, "单选框2");
        QCOMPARE(control<QTabWidget>(application, "高级选择夹2")->currentIndex(), receiving ? 0 : 1);
        auto* name = control<QLineEdit>(application, receiving ? "编辑框_收码项目名" : "编辑框_发码项目名称");
        auto* detail = control<QPlainTextEdit>(application, receiving ? "编辑框_收码短信模板" : "编辑框_发码发送号码");
        const char* submit = receiving ? "按钮_收码添加" : "按钮_发码添加";
        // Only emptiness is checked; blanks are text.
        press(application, submit);
        QCOMPARE(messages->texts(), QStringList{u"请输入项目名称"_s});
        // One blank passes the check of the name, so the next complaint is about the second field.
        // The blank stays in place for the submission below.
        name->setText(u" "_s);
        press(application, submit);
        QCOMPARE(messages->texts().last(), receiving ? u"请输入短信模板"_s : u"请输入发送号码"_s);
        QVERIFY(service().requestsTo("/sq_dx/").empty());
        messages->clear();

        detail->setPlainText(u"1064687984"_s);
        if (reply.isEmpty())
            service().closeWithoutReply("/sq_dx/");
        else
            service().setReply("/sq_dx/", reply);
        press(application, submit);
        QVERIFY(settle());
        QCOMPARE(messages->texts(), QStringList{shown});
        QCOMPARE(messages->messages().first().icon, platform::MessageIcon::Question);
        QCOMPARE(name->text().isEmpty() && detail->toPlainText().isEmpty(), emptied);
        // The two pages send the second field under different keys, `dx` or `hm`, and are told
        // apart by `l`, which is 1 for receiving and 2 for sending.
        QVERIFY(service().requestsTo("/sq_dx/").front().keysText().endsWith(receiving ? u"&dx=1064687984&l=1"_s
                                                                                      : u"&hm=1064687984&l=2"_s));
        QVERIFY(application->isEnabled());
    }

    void theCataloguesAddProjectOpensTheApplicationModal()
    {
        QVERIFY(openActivatedMainWindow());
        bool modal = false;
        // Registered before the click that opens the dialog. The callback notes whether it is
        // modal and closes it, so that the click's work can end without a user.
        whenShown(u"申请项目"_s, [&modal](QWidget* dialog) {
            modal = dialog->isModal();
            dialog->close();
        });
        click("超级按钮_项目列表");
        // The catalogue's load holds the window; the button works once it has ended.
        QVERIFY(settle());
        click("超级按钮1");
        QTRY_VERIFY(modal);
    }
};

QTEST_MAIN(RentalWindowsTest)
#include "RentalWindowsTest.moc"
