// Closing each kind of window while its workers and requests wait on a silent service: the close
// returns at once, a handler waiting for its reply ends without touching the closed window, and
// nothing is shown afterwards. The service holds every such request until it stops.
#include "GuiTestSupport.h"
#include "TakePageTestBase.h"

#include "app/Process.h"
#include "app/SignInWindow.h"
#include "service/DemoData.h"
#include "ui/account/ApplicationRecordsWindow.h"
#include "ui/channels/ChannelWindow.h"
#include "ui/channels/rental/RentalWindow.h"
#include "ui/numbers/CodePoller.h"
#include "ui/numbers/NumberRowModel.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace lanque;
using namespace lanque::test;

namespace {
// How long a close may take, on a busy machine, where a request waits 15 s for its time-out.
constexpr int CloseBoundMs = 2000;

// Closes `window` from the event loop as soon as `ready` holds, so also while a handler of the
// window waits for its reply in a nested loop; `closedAt` starts at the close.
void closeWhen(QWidget* window, std::function<bool()> ready, QElapsedTimer& closedAt)
{
    // The window owns the timer and is also the connection's context, so deleting the window ends
    // the polling and the lambda cannot run on a dead window.
    auto* poll = new QTimer(window);
    // closedAt is captured by reference, so the caller's timer has to stay in scope until the
    // window is gone or the poll has stopped.
    QObject::connect(poll, &QTimer::timeout, window, [window, poll, ready = std::move(ready), &closedAt] {
        if (!ready())
            return;
        // Stopping first keeps this to a single close: a later tick would find ready still true,
        // restart closedAt and hide a slow close.
        poll->stop();
        // Started before close(), so time spent inside close() itself counts against the bound.
        closedAt.start();
        window->close();
    });
    poll->start(10);
}

// The click is delivered synchronously, so press() does not return while the button's handler
// waits in a nested loop. A failed QVERIFY2 leaves only this helper, and the calling test runs on.
void press(const QWidget* window, const char* name)
{
    auto* button = findControl<QAbstractButton>(window, QString::fromUtf8(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}
} // namespace

class ClosingTest : public TakePageTestBase {
    Q_OBJECT
  public:
    ClosingTest() : TakePageTestBase(50) {}

  private:
    // True once the window has been closed and is gone within the bound, counted from its close.
    template <class W> bool goneSoonAfter(const QPointer<W>& closed, const QElapsedTimer& closedAt)
    {
        // The first wait, up to 10 s, is for the close to begin; it passes at once where the test
        // started closedAt itself. A null QPointer then means the window was deleted, not merely
        // hidden. The last check catches a close() that blocked: after 3000 ms the window may
        // already be gone, so the second wait succeeds, but 3000 < 2000 fails.
        return QTest::qWaitFor([&] { return closedAt.isValid(); }, 10000) &&
               QTest::qWaitFor([&] { return closed.isNull(); }, CloseBoundMs) && closedAt.elapsed() < CloseBoundMs;
    }

  private Q_SLOTS:
    void init()
    {
        // This slot hides the base one, so the base set-up has to be called explicitly.
        TakePageTestBase::init();
        releaseHeldNumbers();
    }
    void cleanup()
    {
        // Faults are lifted before the base clean-up, which would otherwise run with paths still
        // set to stay silent.
        service().clearFaults();
        TakePageTestBase::cleanup();
    }

    void mainWindowWhileANumberIsPolled()
    {
        QVERIFY(open());
        QVERIFY(takeOne(10000));
        service().answerNothing("/yh_qm/", service::Fault::UntilStopped, 100);
        // Counted after the fault is set, so a higher count proves that a poll arrived under the
        // fault.
        const size_t polls = service().requestsTo("/yh_qm/").size();
        QTRY_VERIFY(service().requestsTo("/yh_qm/").size() > polls);
        const QPointer<MainWindow> closed = window.data();
        QElapsedTimer closedAt;
        closedAt.start();
        window->close(); // "退出用户端" is answered OK; the close follows from the event loop
        QVERIFY2(goneSoonAfter(closed, closedAt), qPrintable(QString::number(closedAt.elapsed())));
    }

    void mainWindowWhileATakeWaits()
    {
        QVERIFY(open());
        service().answerNothing("/yh_qh/", service::Fault::UntilStopped);
        startTake(1);
        // The close must come after the take has reached the service, or there would be no pending
        // request to test.
        QTRY_COMPARE(requests("/yh_qh/"), 1);
        const QPointer<MainWindow> closed = window.data();
        QElapsedTimer closedAt;
        closedAt.start();
        window->close();
        QVERIFY2(goneSoonAfter(closed, closedAt), qPrintable(QString::number(closedAt.elapsed())));
        QVERIFY(messages->texts().size() <= 1); // only the question
    }

    void channelWindowWhileItsTakeWaits_data()
    {
        QTest::addColumn<QString>("title");
        for (const char* title : {"通道2", "通道3", "通道4", "通道6", "通道2[专属项目]", "国外号", "国内号"})
            QTest::newRow(title) << QString::fromUtf8(title);
    }
    void channelWindowWhileItsTakeWaits()
    {
        QFETCH(QString, title);
        const ChannelSpec* spec = channels::byTitle(title);
        QVERIFY(spec);
        // The QPointer only observes the window. The test never deletes it, so it becomes null
        // only if closing the window destroys it.
        QPointer<ChannelWindow> channel = new ChannelWindow(*spec);
        channel->show();
        auto* subject = findControl<QLineEdit>(channel, QStringLiteral("编辑框4"));
        // A keyword channel takes its text directly. The others first look the subject up with one
        // button, and those with an exclusive list but no modes need a second; each step settles
        // before the next.
        if (spec->subject == ChannelSubject::Keyword) {
            subject->setText(QStringLiteral("青竹论坛"));
        } else {
            subject->setText(QStringLiteral("快手"));
            press(channel, "按钮2");
            QVERIFY(settle());
            if (!spec->exclusiveListPath.isEmpty() && !spec->hasModes) {
                press(channel, "按钮7");
                QVERIFY(settle());
            }
        }
        const std::string take = spec->takePath.toStdString();
        // Set only now, so that the preparing requests above have already been answered.
        service().answerNothing(take, service::Fault::UntilStopped);
        messages->clear();
        QElapsedTimer closedAt;
        // Armed before the press, because the handler may hold press() in its nested loop until
        // the close happens.
        closeWhen(
            channel, [&] { return requests(take) > 0; }, closedAt);
        press(channel, "按钮3");
        QVERIFY2(goneSoonAfter(channel, closedAt), qPrintable(QString::number(closedAt.elapsed())));
        QVERIFY(messages->texts().isEmpty());
    }

    void rentalWindowWhileItsFetchWaits()
    {
        QPointer<RentalWindow> rental = new RentalWindow;
        // The spy is attached before show(), so the signal cannot be missed.
        QSignalSpy created(rental.data(), &RentalWindow::created);
        rental->show();
        QVERIFY(created.wait(10000));
        service().answerNothing("/syzyhm/", service::Fault::UntilStopped, 100);
        press(rental, "按钮2");
        // Both conditions matter: the fetch is still running and its request has arrived. Control
        // is back in the test by then, so it closes the window directly.
        QTRY_VERIFY(rental->fetchRunning() && !service().requestsTo("/syzyhm/").empty());
        QElapsedTimer closedAt;
        closedAt.start();
        rental->close();
        QVERIFY2(goneSoonAfter(rental, closedAt), qPrintable(QString::number(closedAt.elapsed())));
    }

    void recordsWindowWhileItsListLoads()
    {
        // The fault precedes show(), since the window requests its list without any click.
        service().answerNothing("/cxsqjl/", service::Fault::UntilStopped);
        QPointer<ApplicationRecordsWindow> records = new ApplicationRecordsWindow;
        QSignalSpy created(records.data(), &ApplicationRecordsWindow::created);
        QElapsedTimer closedAt;
        closeWhen(
            records, [this] { return !service().requestsTo("/cxsqjl/").empty(); }, closedAt);
        records->show();
        QVERIFY2(goneSoonAfter(records, closedAt), qPrintable(QString::number(closedAt.elapsed())));
        // The list never arrived, so the window must not have reported itself created. The spy
        // keeps its count after the window is gone.
        QCOMPARE(created.count(), 0);
    }

    void signInWindowWhileSignInWaits()
    {
        env->resetClient();
        QPointer<SignInWindow> signIn = new SignInWindow;
        QCOMPARE(signIn->startUp(), SignInWindow::StartResult::Ready);
        QVERIFY(settle());
        findControl<QLineEdit>(signIn, QStringLiteral("编辑框_用户名"))->setText(service::DemoData::DemoUser);
        findControl<QLineEdit>(signIn, QStringLiteral("编辑框_密码"))->setText(service::DemoData::DemoPassword);
        service().answerNothing("/sign/", service::Fault::UntilStopped);
        messages->clear();
        QElapsedTimer closedAt;
        closeWhen(
            signIn, [this] { return !service().requestsTo("/sign/").empty(); }, closedAt);
        press(signIn, "按钮1");
        // Kept in a variable because a failing QVERIFY2 returns at once and would skip the release
        // below.
        const bool gone = goneSoonAfter(signIn, closedAt);
        instanceGuard().release();
        QVERIFY2(gone, qPrintable(QString::number(closedAt.elapsed())));
        QVERIFY(messages->texts().isEmpty());
    }

    void withdrawalDialogWhileItsRequestWaits()
    {
        QVERIFY(open());
        // Registered before the click, so it is in place when the menu appears.
        whenPopup(QStringLiteral("提现"));
        click("超级按钮_启动服务5");
        // The menu pops up and returns at once; its item opens the dialog once answered.
        QPointer<QWidget> dialog;
        QTRY_VERIFY((dialog = findWindow(QStringLiteral("用户推广奖励分成提现"))));
        findControl<QLineEdit>(dialog, QStringLiteral("编辑框4"))->setText(QStringLiteral("10"));
        service().answerNothing("/tj/", service::Fault::UntilStopped);
        messages->clear();
        QElapsedTimer closedAt;
        closeWhen(
            dialog, [this] { return requests("/tj/") > 0; }, closedAt);
        press(dialog, "按钮5");
        QVERIFY2(goneSoonAfter(dialog, closedAt), qPrintable(QString::number(closedAt.elapsed())));
        QVERIFY(messages->texts().isEmpty());
        // The main window must be usable again although the dialog closed in the middle of its
        // request.
        QVERIFY(window->isEnabled());
    }
};

QTEST_MAIN(ClosingTest)
#include "ClosingTest.moc"
