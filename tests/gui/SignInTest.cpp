// The sign-in window, registration and notice against the local service.
#include "GuiTestSupport.h"

#include "app/Process.h"
#include "app/RegistrationWindow.h"
#include "app/SignInWindow.h"
#include "core/Globals.h"
#include "core/Timing.h"
#include "data/RecordStore.h"
#include "platform/base/Keyring.h"
#include "service/DemoData.h"
#include "ui/help/ApiHelpWindow.h"

#include <QCoro/QCoroTask>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace lanque;
using namespace lanque::test;

namespace {
const QString DemoUser = service::DemoData::DemoUser;
const QString DemoPassword = service::DemoData::DemoPassword;

// The secret store's answers, awaited by the test itself.
platform::keyring::Answer stored(QCoro::Task<std::optional<platform::keyring::Answer>> call)
{
    // waitFor runs the event loop until the task ends. A call that ends without a value becomes a
    // default Answer, so the three helpers below look only at the answer itself and need no
    // separate case.
    return QCoro::waitFor(std::move(call)).value_or(platform::keyring::Answer{});
}
// nullopt stands for a read that did not succeed, be it for want of a store or of an entry.
// verifyRememberedAtTheNextStart() relies on this to decide which password it may expect.
std::optional<QString> storedPassword(const QString& account)
{
    const platform::keyring::Answer answer = stored(platform::keyring::readPassword(platform::Lifeline(), account));
    return answer.succeeded ? std::optional<QString>(answer.secret) : std::nullopt;
}
bool storePassword(const QString& account, const QString& password)
{
    return stored(platform::keyring::writePassword(platform::Lifeline(), account, password)).succeeded;
}
// False when the store reports no success, which init() ignores because there is often nothing to
// delete before a test.
bool forgetPassword(const QString& account)
{
    return stored(platform::keyring::deletePassword(platform::Lifeline(), account)).succeeded;
}

// Calls `seen` for every event of one type that reaches `watched`, before the object handles it;
// the event is then kept from the object when `seen` says so.
class EventWatch : public QObject {
  public:
    // The watch does not own `watched`. Qt drops the filter by itself when either object is
    // destroyed, so a watch on the stack needs no clean-up.
    EventWatch(QObject* watched, QEvent::Type type, std::function<bool()> seen) : m_type(type), m_seen(std::move(seen))
    {
        watched->installEventFilter(this);
    }

  protected:
    // The type is compared first, so `seen` runs for the chosen type alone. Returning true tells
    // Qt to stop there, and the watched object never gets the event.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == m_type && m_seen(); }

  private:
    QEvent::Type m_type;
    std::function<bool()> m_seen;
};
} // namespace

// Drives real windows by the object names of their controls and judges them from two records: the
// requests the local service logged and the messages the recorder caught. Both records outlive the
// single test, so init() empties them, and a test clears them again when the start-up's own
// traffic would spoil its counts.
class SignInTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<ClientEnvironment> env;
    // Made after the environment and released before it, so the recorder never outlives what it
    // was set up in.
    std::unique_ptr<MessageRecorder> messages;
    // The client may destroy this window itself once the main window is active. The QPointer then
    // turns null, which lets tests check for it and makes the `delete window` in cleanup()
    // harmless.
    QPointer<SignInWindow> window;

    service::LocalService& service() { return env->service(); }

    // A sign-in window after its start-up (shown at once, its requests then awaited).
    SignInWindow* startWindow()
    {
        // Kept in the member before anything is checked, so that cleanup() also deletes a window
        // whose start failed.
        window = new SignInWindow;
        // The order matters: settle() is called only after a start that reported Ready, and
        // startUpDone() is asked only once the awaited requests have ended. Any failure gives
        // nullptr, which the callers' QVERIFY reports.
        if (window->startUp() != SignInWindow::StartResult::Ready || !settle() || !window->startUpDone())
            return nullptr;
        return window;
    }

    void setBoxes(const QString& user, const QString& password)
    {
        // setText replaces whatever the start-up had remembered there and sends no key events.
        findControl<QLineEdit>(window, QStringLiteral("编辑框_用户名"))->setText(user);
        findControl<QLineEdit>(window, QStringLiteral("编辑框_密码"))->setText(password);
    }

    // Returns without waiting for the requests the click leads to, so a test can look at the
    // window while they are still under way.
    void clickSignIn() { QTest::mouseClick(findControl<QPushButton>(window, QStringLiteral("按钮1")), Qt::LeftButton); }
    // A click whose handler has ended.
    bool signInClicked()
    {
        clickSignIn();
        return settle();
    }

    // Closes the notice window when it shows, with its button or its close box.
    void closeNoticeWhenShown(bool withCloseBox, QString* shownText = nullptr)
    {
        // Arm this before the click that leads to the notice. `shownText` is written later, when
        // the notice appears, so the caller's string has to live until then.
        whenShown(QStringLiteral("公告"), [withCloseBox, shownText](QWidget* notice) {
            // Read before the notice is closed, since its controls need not exist afterwards.
            if (shownText)
                *shownText = findControl<QPlainTextEdit>(notice, QStringLiteral("编辑框1"))->toPlainText();
            if (withCloseBox)
                notice->close();
            else
                QTest::mouseClick(findControl<QPushButton>(notice, QStringLiteral("按钮1")), Qt::LeftButton);
        });
    }

    // The files under the client's data folder that hold `text`, one per line ("" for none).
    static QByteArray filesHolding(const QString& text)
    {
        // -F takes the text literally, so no character of a password acts as a pattern, and -l
        // prints file names only, so a failed comparison names the files at fault rather than
        // their content.
        QProcess grep;
        grep.start(QStringLiteral("grep"),
                   {QStringLiteral("-r"), QStringLiteral("-l"), QStringLiteral("-F"), text, app().storeFolder});
        grep.waitForFinished();
        return grep.readAllStandardOutput();
    }

    // A new start fills the name box with the demo user, and the password box where a secret
    // store keeps the password (CI runs one); without one only the user name is remembered.
    // The probe sign-in, the last of the start-up's requests, carries what was remembered.
    void verifyRememberedAtTheNextStart()
    {
        // The next start is played within the same process: the old window goes, the guard is
        // given up, and the request log is emptied so that it holds the new start alone.
        delete window;
        instanceGuard().release();
        service().clearRequests();
        QVERIFY(startWindow());
        QCOMPARE(findControl<QLineEdit>(window, QStringLiteral("编辑框_用户名"))->text(), DemoUser);
        // Asked of the store directly, not of the client, so the expectation follows the machine:
        // the demo password where the store has it, an empty box otherwise.
        const bool secretStore = storedPassword(DemoUser).has_value();
        const QString password = secretStore ? DemoPassword : QString();
        QCOMPARE(findControl<QLineEdit>(window, QStringLiteral("编辑框_密码"))->text(), password);

        // In their order (the main window left by the sign-in before may still be asking others).
        std::vector<service::LoggedRequest> startUp;
        // Keeps the three start-up endpoints and preserves the order in which the service logged
        // them.
        for (const service::LoggedRequest& request : service().requests())
            if (request.endpoint == "/xjkhd.txt" || request.endpoint == "/XL/" || request.endpoint == "/sign/")
                startUp.push_back(request);
        // Checked before the at() calls below: a failed QCOMPARE returns from here, so they are
        // not reached with fewer entries.
        QCOMPARE(startUp.size(), size_t(3));
        QCOMPARE(startUp.at(0).endpoint, std::string("/xjkhd.txt"));
        QCOMPARE(startUp.at(1).endpoint, std::string("/XL/"));
        QCOMPARE(startUp.at(2).endpoint, std::string("/sign/"));
        QCOMPARE(startUp.at(2).value(QStringLiteral("username")), DemoUser);
        // Without a secret store the probe still names the user but carries an empty password.
        QCOMPARE(startUp.at(2).value(QStringLiteral("password")), password);
    }

    int signInRequests() const { return static_cast<int>(env->service().requestsTo("/sign/").size()); }

  private Q_SLOTS:
    void initTestCase()
    {
        env = std::make_unique<ClientEnvironment>();
        messages = std::make_unique<MessageRecorder>();
    }

    void init()
    {
        // Qt Test calls init() and cleanup() around each data row as well, so the rows of a
        // data-driven test do not see each other's windows, messages or remembered names.
        env->resetClient();
        messages->clear();
        // Every test starts with nobody remembered.
        QDir(QDir(app().storeFolder).filePath(QStringLiteral("岚雀用户端设置"))).removeRecursively();
        forgetPassword(DemoUser);
    }

    void cleanup()
    {
        // Does nothing when the client has already destroyed the window.
        delete window;
        // The main window takes its own popups and windows with it: find it first, then delete.
        QList<QPointer<QWidget>> mainWindows;
        // Only collected here: deleting inside the loop could destroy widgets that the list being
        // walked still points to.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("岚雀平台用户端"))
                mainWindows << w;
        // If an earlier deletion took this window along, the QPointer reads null and the delete
        // has no effect.
        for (const QPointer<QWidget>& w : mainWindows)
            delete w.data();
        // Given up last, after the windows are gone, so the next test starts with a free guard.
        instanceGuard().release();
    }

    void cleanupTestCase()
    {
        messages.reset();
        env.reset();
    }

    // Besides the limits, the rows pin the order of the checks: where an input breaks two rules,
    // the expected message tells which one is tested first.
    void inputChecks_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // empty: the request goes out
        QTest::addColumn<QString>("sentUser");
        const QString chars = QStringLiteral("用户名不支持中文或字符");
        // The blank is taken out rather than refused: seven characters are typed, and the six of
        // "demo12" are sent.
        QTest::newRow("blank inside the name") << "de mo12"
                                               << "abcdef" << QString() << "demo12";
        // Three characters would also be too short, so getting the character message shows that
        // this check precedes the length check.
        QTest::newRow("underscore before length") << "a_b"
                                                  << "x" << chars << QString();
        QTest::newRow("chinese before length") << "用户"
                                               << "x" << chars << QString();
        // Capitals, "@" and "." are let through and sent unchanged, while the underscore above is
        // refused.
        QTest::newRow("capitals pass") << "DEMO12@a.b"
                                       << "abcdef" << QString() << "DEMO12@a.b";
        QTest::newRow("name of 5") << "abcde"
                                   << "abcdef"
                                   << "用户名长度少于6位。" << QString();
        // The name has exactly six characters and passes, which leaves the password of five as the
        // only reason to refuse.
        QTest::newRow("password of 5") << "abcdef"
                                       << "abcde"
                                       << "密码长度少于6位。" << QString();
        QTest::newRow("six and six pass") << "abcdef"
                                          << "abcdef" << QString() << "abcdef";
        // The upper limit is inclusive: sixteen characters in both boxes still go out.
        QTest::newRow("sixteen passes") << "abcdefghijklmnop"
                                        << "abcdefghijklmnop" << QString() << "abcdefghijklmnop";
        // Both boxes are one over the limit, and the password's message is the one shown, so its
        // upper limit is checked before the name's.
        QTest::newRow("password of 17 before the name of 17") << "abcdefghijklmnopq"
                                                              << "abcdefghijklmnopq"
                                                              << "密码长度大于16位。" << QString();
        QTest::newRow("name of 17") << "abcdefghijklmnopq"
                                    << "abcdef"
                                    << "用户长度大于16位。" << QString();
        // Length is counted with two for a Chinese character: 3 x 2 = 6 just reaches the minimum.
        QTest::newRow("three chinese count six") << "abcdef"
                                                 << "密码好" << QString() << "abcdef";
        // 9 x 2 = 18 is over 16, although there are only nine characters.
        QTest::newRow("nine chinese count eighteen") << "abcdef"
                                                     << "一二三四五六七八九"
                                                     << "密码长度大于16位。" << QString();
    }

    void inputChecks()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, sentUser);
        QVERIFY(startWindow());
        // The start-up has already sent its own probe to /sign/. Left in the log, it would make
        // the accepted rows count two requests and the refused rows one.
        service().clearRequests();
        messages->clear();
        setBoxes(user, password);
        QVERIFY(signInClicked());
        const auto sent = service().requestsTo("/sign/");
        if (message.isEmpty()) {
            QCOMPARE(sent.size(), size_t(1));
            // The cleaned name is both sent and written back to the box, which the next check
            // confirms.
            QCOMPARE(sent.front().value(QStringLiteral("username")), sentUser);
            QCOMPARE(findControl<QLineEdit>(window, QStringLiteral("编辑框_用户名"))->text(), sentUser);
        } else {
            // Comparing the whole list also proves that only one message was shown: the first
            // failed check ends the sign-in.
            QCOMPARE(messages->texts(), QStringList{message});
            QCOMPARE(messages->messages().front().icon, platform::MessageIcon::Question);
            // A refused input never reaches the service.
            QVERIFY(sent.empty());
        }
    }

    void replyOfTenFieldsIsShownAndFillsNothing()
    {
        // Started before the reply is replaced, so the start-up's probe still gets the service's
        // ordinary answer.
        QVERIFY(startWindow());
        // The separators make this look like a reply with fields, but ten of them do not amount to
        // a sign-in, so the client has to treat the whole as plain text.
        const QString reply = QStringLiteral("1|2|3|4|5|6|7|8|9|10");
        service().setReply("/sign/", reply);
        setBoxes(DemoUser, DemoPassword);
        QVERIFY(signInClicked());
        QCOMPARE(messages->texts(), QStringList{reply});
        // No field may be copied over before the reply has been recognised as a sign-in.
        QVERIFY(currentUser().userName.isEmpty());
        QVERIFY(currentUser().balance.isEmpty());
    }

    void wrongPasswordShowsTheServiceText()
    {
        QVERIFY(startWindow());
        setBoxes(DemoUser, QStringLiteral("wrong-pass"));
        QVERIFY(signInClicked());
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY(!messages->texts().front().isEmpty());
        // No separator in the message: the service answered with a sentence, not with a list of
        // fields.
        QVERIFY(!messages->texts().front().contains(QLatin1Char('|')));
        QVERIFY(findWindow(QStringLiteral("公告")) == nullptr);
    }

    // The password is right here, so the refusal comes from the kind of account and only after the
    // reply has been read.
    void merchantIsRefusedAndNothingRemembered()
    {
        QVERIFY(startWindow());
        setBoxes(service::DemoData::MerchantUser, service::DemoData::MerchantPassword);
        QVERIFY(signInClicked());
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("商户帐号禁止登录客户端")});
        QCOMPARE(currentUser().userName, service::DemoData::MerchantUser); // filled before the refusal
        QVERIFY(window->isVisible());
        delete window;
        // The next start remembers nobody.
        QVERIFY(startWindow());
        // An empty box shows that the merchant's name was not saved, although currentUser()
        // already held it.
        QCOMPARE(findControl<QLineEdit>(window, QStringLiteral("编辑框_用户名"))->text(), QString());
    }

    // The full path of a good sign-in: notice, main window, current user, server table, the
    // sign-in window's end, then a second start that reads back what was saved.
    void signInFillsTheUserTheServersAndTheNextStart()
    {
        QVERIFY(startWindow());
        setBoxes(DemoUser, DemoPassword);
        QString noticeShown;
        // Armed before the click, because the notice opens in the course of the sign-in and the
        // main window comes only after it is closed.
        closeNoticeWhenShown(false, &noticeShown);
        QVERIFY(signInClicked());
        // The only message is the main channel's notice, fetched and shown as the main window is
        // created (once the notice window has been closed).
        QTRY_COMPARE(messages->texts(), QStringList{service().state().site().mainNotice});
        QCOMPARE(currentUser().userName, DemoUser);
        QCOMPARE(currentUser().password, DemoPassword);
        QCOMPARE(currentUser().balance, QStringLiteral("100.00"));
        QVERIFY(!currentUser().serviceQq.isEmpty());
        const ServerTable& t = serverTable();
        const QString host = service().host();
        QVERIFY(t.numberServer.startsWith(host + QLatin1Char(':')));
        QCOMPARE(t.numberPorts.size(), 2);
        // section(':', 1) gives what follows the first colon, so "host:8001" yields "8001". The
        // chosen server must use one of the two ports the reply listed.
        QVERIFY(t.numberPorts.contains(t.numberServer.section(QLatin1Char(':'), 1)));
        QCOMPARE(t.codePorts.size(), 2);
        QCOMPARE(t.accountPorts.size(), 2);
        QCOMPARE(t.addr83, service().address(83));
        // Lines are counted as breaks plus one: two breaks make three lines.
        QCOMPARE(noticeShown.count(QLatin1Char('\n')) + 1, 3); // the demo notice has three lines
        // The main window follows the notice and destroys the sign-in window when activated.
        QTRY_VERIFY(findWindow(QStringLiteral("岚雀平台用户端")));
        // Tried repeatedly, since the sign-in window goes only when the main window is activated,
        // which may come after the click has settled.
        QTRY_VERIFY(window.isNull());

        verifyRememberedAtTheNextStart();
        // The password never reaches a file of the data folder.
        QVERIFY(QDir(app().storeFolder).exists(QStringLiteral("岚雀用户端设置")));
        // Means something only because the settings folder was just found to exist: an empty
        // result for a missing folder would prove nothing.
        QCOMPARE(filesHolding(DemoPassword), QByteArray());
    }

    void passwordInClearFromAnOlderStoreLeavesTheFileAtOnce()
    {
        // An older client kept "name|password" in the store, in a folder others could read.
        const QString folder = QDir(app().storeFolder).filePath(QStringLiteral("岚雀用户端设置"));
        {
            // The inner block ends the store's life before the folder's permissions are changed
            // and the client opens the same folder.
            RecordStore store;
            QString error;
            QVERIFY(store.createDatabase(app().storeFolder, QStringLiteral("岚雀用户端设置"), error));
            QVERIFY(store.createTable(QStringLiteral("商户信息"), error));
            QVERIFY(store.writeText(QStringLiteral("商户信息"), QStringLiteral("用户"), QStringLiteral("用户"),
                                    DemoUser + QLatin1Char('|') + DemoPassword, error));
        }
        // Equal to mode 0755: all rights for the owner, reading and entering for everybody else.
        // The start-up has to narrow this.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther));
        // The start alone must clear the file; no sign-in is made in between.
        QVERIFY(startWindow());
        // This start still signs in with it ...
        QCOMPARE(findControl<QLineEdit>(window, QStringLiteral("编辑框_密码"))->text(), DemoPassword);
        // ... but no file holds it any more, and the folder is the user's alone.
        QCOMPARE(filesHolding(DemoPassword), QByteArray());
        // The mask drops the owner's bits, so the comparison with an empty set fails if group or
        // others keep any of the rights listed here.
        QCOMPARE(QFileInfo(folder).permissions() &
                     (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther | QFile::WriteOther),
                 QFile::Permissions());
        // The user name stays remembered; the password is in the secret store where there is one.
        verifyRememberedAtTheNextStart();
    }

    void secretStoreAnsweringAfterTheWaitGaveUpHarmsNothing()
    {
        // A trial write finds out whether a store answers at all; without one the test is skipped,
        // not failed.
        if (!storePassword(QStringLiteral("probe"), QStringLiteral("probe")))
            QSKIP("no secret store");
        // Time sped up so far that each wait gives up after a millisecond, before the store has
        // answered: the jobs go on, answer later, and each write still lands.
        const double speedUp = timing::speedUp();
        // The old factor has to be restored before the read below, or that read would give up just
        // as early as the writes.
        timing::setSpeedUp(1e6);
        // The results are ignored, since a wait that gave up says nothing about the write. All
        // five go to one account with p0 to p4, so reading p4 afterwards shows that the last write
        // landed last.
        for (int i = 0; i < 5; ++i)
            storePassword(QStringLiteral("late"), QStringLiteral("p%1").arg(i));
        timing::setSpeedUp(speedUp);
        // The store runs its jobs one after another: this read answers after every late one.
        QCOMPARE(storedPassword(QStringLiteral("late")), std::optional<QString>(QStringLiteral("p4")));
        QVERIFY(forgetPassword(QStringLiteral("late")));
    }

    void closingTheNoticeWithItsCloseBoxOpensTheMainWindow()
    {
        QVERIFY(startWindow());
        setBoxes(DemoUser, DemoPassword);
        // Uses the close box instead of the button; both ways out of the notice must lead on to
        // the main window.
        closeNoticeWhenShown(true);
        QVERIFY(signInClicked());
        QTRY_VERIFY(findWindow(QStringLiteral("岚雀平台用户端")));
    }

    void probeWithEmptyCredentialsChangesNothing()
    {
        // Nothing remembered: the store's value is absent for a fresh data folder.
        QVERIFY(startWindow());
        // The log is deliberately not cleared after the start, because the start-up's own requests
        // are what is examined.
        const auto probes = service().requestsTo("/sign/");
        QCOMPARE(probes.size(), size_t(1));
        QCOMPARE(probes.front().value(QStringLiteral("username")), QString());
        // A probe with an empty name brings no servers, so the part of the table that a sign-in
        // fills stays empty.
        QVERIFY(serverTable().numberServer.isEmpty());
        QVERIFY(serverTable().numberPorts.isEmpty());
        QCOMPARE(serverTable().addr82, service().address(82)); // the fixed addresses are formed
        QCOMPARE(service().requestsTo("/XL/").size(), size_t(1));
    }

    void backupAddress()
    {
        QVERIFY(startWindow());
        // Drops the start-up's requests, so the counts below belong to the tick alone.
        service().clearRequests();
        auto* box = findControl<QCheckBox>(window, QStringLiteral("选择框1"));
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(settle());
        QVERIFY(box->isChecked());
        QCOMPARE(service().requestsTo("/xxb/xl.txt").size(), size_t(1));
        QCOMPARE(serverTable().host, service().host());
        // Ticking the box also sends one request to /sign/, although the sign-in button was not
        // pressed.
        QCOMPARE(service().requestsTo("/sign/").size(), size_t(1));
        // Unticking sends nothing.
        service().clearRequests();
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        QVERIFY(service().requests().empty());
    }

    void forgotPasswordNamesTheServiceQq()
    {
        QVERIFY(startWindow());
        // Set by hand because nobody has signed in; the message has to take the number from here.
        currentUser().serviceQq = QStringLiteral("800123");
        QTest::mouseClick(findControl<QWidget>(window, QStringLiteral("透明标签4")), Qt::LeftButton);
        QVERIFY(settle());
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("为保障用户资金安全!请联系客服QQ: 800123")});
        QCOMPARE(messages->messages().front().title, QStringLiteral("安全提示"));
    }

    void windowKeepsTickingWhileARequestWaits()
    {
        QVERIFY(startWindow());
        // Set after the start-up, whose own probe would otherwise use up the silence meant for the
        // click.
        service().answerNothing("/sign/", 1200);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(50);
        // The ".gx" file beside the program goes while the request waits.
        const QString gx = QDir(app().programFolder).filePath(QStringLiteral("lanque-client.gx"));
        // The file is made at 300 ms and looked for at 800 ms, both inside the 1200 ms wait. It
        // therefore has to vanish while the request is pending, not after it, and both timers fire
        // while the locals they use still exist.
        QTimer::singleShot(300, this, [gx] {
            QFile f(gx);
            QVERIFY(f.open(QIODevice::WriteOnly));
        });
        bool gxSeenGone = false;
        QTimer::singleShot(800, this, [gx, &gxSeenGone] { gxSeenGone = !QFile::exists(gx); });
        setBoxes(DemoUser, DemoPassword);
        QVERIFY(signInClicked());
        // 1200 ms at one tick per 50 ms gives about 24. Ten leaves room for a busy machine, while
        // a blocked event loop would give hardly any.
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        QVERIFY(gxSeenGone);
        QCOMPARE(messages->texts(), QStringList{QString()}); // no reply: an empty message
    }

    // The window is there, usable, while the web site holds the version file; the start-up's
    // requests then follow in their order.
    void windowComesBeforeTheStartUpRequests()
    {
        // Set before the window exists, since the version file is the first thing the start-up
        // asks for.
        service().answerNothing("/xjkhd.txt", 1000);
        window = new SignInWindow;
        QCOMPARE(window->startUp(), SignInWindow::StartResult::Ready);
        QVERIFY(window->isVisible());
        // Waits until the request has reached the service, so the checks that follow see the
        // window during the second in which no answer comes.
        QTRY_COMPARE(service().requestsTo("/xjkhd.txt").size(), size_t(1));
        QVERIFY(window->isVisible());
        QVERIFY(window->isEnabled());
        QVERIFY(!window->startUpDone());
        // Each step waits for the one before: neither the server list nor the probe may go out
        // while the version file is pending.
        QVERIFY(service().requestsTo("/XL/").empty());
        QVERIFY(service().requestsTo("/sign/").empty());
        QVERIFY(settle());
        QVERIFY(window->startUpDone());
        std::vector<std::string> order;
        for (const service::LoggedRequest& request : service().requests())
            order.push_back(request.endpoint);
        // The whole log is compared, so an extra or repeated request fails the test too.
        QCOMPARE(order, (std::vector<std::string>{"/xjkhd.txt", "/XL/", "/sign/"}));
    }

    // The steps begin once the window has been painted, so that the secret store's libraries do
    // not hold up the first paint; a window the desktop does not paint still starts up, later.
    void theStartUpBeginsOncePaintedOrAtTheLatestAfterHalfASecond_data()
    {
        QTest::addColumn<bool>("painted");
        QTest::newRow("painted") << true;
        QTest::newRow("never painted") << false;
    }
    void theStartUpBeginsOncePaintedOrAtTheLatestAfterHalfASecond()
    {
        QFETCH(bool, painted);
        window = new SignInWindow;
        // A desktop that never paints the window: its paints never reach it.
        std::optional<bool> begunAtFirstPaint;
        // Installed before startUp() shows the window, so the very first paint is caught.
        EventWatch watch(window, QEvent::Paint, [&] {
            if (!painted)
                return true;
            // Only the first paint is recorded; later ones may come when the start-up has already
            // begun.
            if (!begunAtFirstPaint)
                begunAtFirstPaint = window->startUpBegun();
            return false;
        });
        QElapsedTimer sinceShown;
        sinceShown.start();
        QCOMPARE(window->startUp(), SignInWindow::StartResult::Ready);
        // startUp() returns with the window shown and the steps still to come; they need the event
        // loop, which first runs in the wait below.
        QVERIFY(!window->startUpBegun());
        QTRY_VERIFY_WITH_TIMEOUT(window->startUpBegun(), 2000);
        const qint64 begunMs = sinceShown.elapsed();
        if (painted) {
            // The filter runs ahead of the window's own handling of the paint, so false here
            // proves that the steps did not begin before the first paint arrived.
            QCOMPARE(begunAtFirstPaint, std::optional<bool>(false));
            QVERIFY2(begunMs < SignInWindow::StartUpAtLatestMs, qPrintable(QString::number(begunMs)));
        } else {
            QVERIFY(!begunAtFirstPaint);
            // The clock started before startUp() was called, so the measured time includes the
            // whole of the window's own wait.
            QVERIFY2(begunMs >= SignInWindow::StartUpAtLatestMs, qPrintable(QString::number(begunMs)));
        }
        QVERIFY(settle());
        QVERIFY(window->startUpDone());
    }

    // "立即登录" pressed (twice) while the server list is on its way: the window shows that it is
    // connecting, sends nothing, and signs in once when the start-up has ended.
    void earlySignInWaitsForTheServersAndSignsInOnce()
    {
        // Holding back the server list for a second keeps the start-up unfinished while the clicks
        // below are made.
        service().delayReply("/XL/", 1000);
        window = new SignInWindow;
        QCOMPARE(window->startUp(), SignInWindow::StartResult::Ready);
        QTRY_COMPARE(service().requestsTo("/XL/").size(), size_t(1));
        setBoxes(DemoUser, DemoPassword);
        closeNoticeWhenShown(false);
        // Neither click is settled, as that would wait for the start-up to end and hide the state
        // being checked.
        clickSignIn();
        clickSignIn();
        QCOMPARE(window->cursor().shape(), Qt::BusyCursor);
        QVERIFY(!window->startUpDone());
        QVERIFY(service().requestsTo("/sign/").empty());
        QVERIFY(settle());
        QTRY_VERIFY(findWindow(QStringLiteral("岚雀平台用户端")));
        // The probe with what was remembered (nothing), then the one sign-in with the boxes.
        const auto signIns = service().requestsTo("/sign/");
        // Two clicks and the probe would make three if each click were kept; the second one must
        // not queue another sign-in.
        QCOMPARE(signIns.size(), size_t(2));
        QCOMPARE(signIns.at(0).value(QStringLiteral("username")), QString());
        QCOMPARE(signIns.at(1).value(QStringLiteral("username")), DemoUser);
        QCOMPARE(currentUser().userName, DemoUser);
        QTRY_COMPARE(messages->texts(), QStringList{service().state().site().mainNotice});
    }

    void secondCopyEndsSilentlyBeforeAnyRequest()
    {
        QVERIFY(startWindow()); // holds the guard
        // From here on, anything in the log could come only from the second copy.
        service().clearRequests();
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the second copy run without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(environment);
        // The real client program, pointed at the same local service, so a request from it would
        // show up in this test's log.
        second.start(QStringLiteral(LANQUE_CLIENT_BINARY),
                     {QStringLiteral("--hosts"), service().host(), QStringLiteral("--site-host"), service().siteHost(),
                      QStringLiteral("--port-offset"), QString::number(service().portOffset())});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        // Ending silently means a normal exit with code 0, not a crash or an error code.
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(service().requests().empty());
    }

    void registration_data()
    {
        QTest::addColumn<QStringList>("boxes"); // user, password, confirmation, QQ, name, alipay, answer
        QTest::addColumn<QString>("message");
        const QStringList good{QStringLiteral("newuser1"), QStringLiteral("secret1"), QStringLiteral("secret1"),
                               QStringLiteral("12345"),    QStringLiteral("王五"),    QStringLiteral("w@x.cn"),
                               QStringLiteral("蓝色")};
        // Copies the good values and changes a single box, so each row breaks one rule and its
        // message can come from that rule alone.
        auto with = [&good](int i, const QString& v) {
            QStringList b = good;
            b[i] = v;
            return b;
        };
        QTest::newRow("chinese name") << with(0, QStringLiteral("新用户abc")) << QStringLiteral("注册不支持中文或字符");
        QTest::newRow("name of 5") << with(0, QStringLiteral("abcde")) << QStringLiteral("用户名长度必须大于6位。");
        QTest::newRow("password of 5") << with(1, QStringLiteral("abcde")) << QStringLiteral("密码长度必须大于6位。");
        QTest::newRow("confirmation of 5")
            << with(2, QStringLiteral("abcde")) << QStringLiteral("确认密码长度必须大于6位。");
        // Both passwords have seven characters and pass the length checks, which leaves the
        // comparison to refuse them.
        QTest::newRow("mismatch") << with(2, QStringLiteral("secret2")) << QStringLiteral("密码与确认密码不一致。");
        // Two Latin letters are too short, while the two Chinese characters of the good answer
        // pass, so they cannot be counted as two.
        QTest::newRow("answer of 2") << with(6, QStringLiteral("ab")) << QStringLiteral("安全答案必须大于3位。");
        QTest::newRow("name of 17") << with(0, QStringLiteral("abcdefghijklmnopq"))
                                    << QStringLiteral("用户长度大于16位。");
        // Four digits are refused, while the five of the good row go through.
        QTest::newRow("qq of 4") << with(3, QStringLiteral("1234")) << QStringLiteral("QQ号位数必须大于6位");
        QTest::newRow("no holder") << with(4, QString()) << QStringLiteral("请输入支付宝姓名[用于开发者提现]");
        // A single blank counts as nothing entered.
        QTest::newRow("no alipay") << with(5, QStringLiteral(" "))
                                   << QStringLiteral("请输入支付宝账号[用于开发者提现]");
        QTest::newRow("registered") << good << QStringLiteral("注册成功");
    }

    void registration()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        QVERIFY(startWindow());
        service().clearRequests();
        auto* user = findControl<QLineEdit>(window, QStringLiteral("编辑框_用户名"));
        auto* password = findControl<QLineEdit>(window, QStringLiteral("编辑框_密码"));
        // Emptied so that what the boxes hold at the end can only have come from the dialog.
        user->clear();
        password->clear();
        RegistrationWindow dialog(user, password, window);
        const QStringList names{QStringLiteral("编辑框_用户名"),   QStringLiteral("编辑框_密码"),
                                QStringLiteral("编辑框_确认密码"), QStringLiteral("编辑框_联系QQ"),
                                QStringLiteral("编辑框_真实姓名"), QStringLiteral("编辑框_支付宝"),
                                QStringLiteral("编辑框_安全答案")};
        // `names` and the row's values share one order, so an index pairs each box with its text;
        // a new box has to be added at the same place in both.
        for (int i = 0; i < names.size(); ++i)
            findControl<QLineEdit>(&dialog, names[i])->setText(boxes[i]);
        dialog.show();
        QTest::mouseClick(findControl<QPushButton>(&dialog, QStringLiteral("按钮_注册")), Qt::LeftButton);
        QVERIFY(settle());
        QCOMPARE(messages->texts(), QStringList{message});
        const auto sent = service().requestsTo("/ZC/");
        // Refused rows end here: nothing was sent, and the dialog has not been accepted.
        if (message != QStringLiteral("注册成功")) {
            QVERIFY(sent.empty());
            QVERIFY(dialog.result() != QDialog::Accepted);
            return;
        }
        QCOMPARE(sent.size(), size_t(1));
        // Pins the field names and their order as sent. Referee and problem are empty because the
        // test leaves those controls untouched.
        QCOMPARE(sent.front().keysText(),
                 QStringLiteral("username=newuser1&password=secret1&password1=secret1&QQ=12345&Fullname=王五"
                                "&account=w@x.cn&Referee=&problem=&Answer=蓝色&type=1"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // On success the dialog writes the new name and password into the boxes it was given,
        // ready for signing in.
        QCOMPARE(user->text(), QStringLiteral("newuser1"));
        QCOMPARE(password->text(), QStringLiteral("secret1"));
    }

    void registrationReplyMustBeExact()
    {
        QVERIFY(startWindow());
        // The right words with a line break after them: a comparison that trimmed the reply or
        // looked only at its start would wrongly accept it.
        service().setReply("/ZC/", QStringLiteral("注册成功\r\n"));
        // No sign-in boxes are handed over, as this reply must not count as a registration and
        // there is nothing to fill.
        RegistrationWindow dialog(nullptr, nullptr, window);
        const QStringList values{QStringLiteral("another1"), QStringLiteral("secret1"), QStringLiteral("secret1"),
                                 QStringLiteral("12345"),    QStringLiteral("王五"),    QStringLiteral("w@x.cn"),
                                 QStringLiteral("blue")};
        const QStringList names{QStringLiteral("编辑框_用户名"),   QStringLiteral("编辑框_密码"),
                                QStringLiteral("编辑框_确认密码"), QStringLiteral("编辑框_联系QQ"),
                                QStringLiteral("编辑框_真实姓名"), QStringLiteral("编辑框_支付宝"),
                                QStringLiteral("编辑框_安全答案")};
        for (int i = 0; i < names.size(); ++i)
            findControl<QLineEdit>(&dialog, names[i])->setText(values[i]);
        // Choosing an entry makes "problem" carry the question's text, checked at the end; with no
        // choice it is sent empty.
        findControl<QComboBox>(&dialog, QStringLiteral("组合框_安全问题"))->setCurrentIndex(1);
        dialog.show();
        QTest::mouseClick(findControl<QPushButton>(&dialog, QStringLiteral("按钮_注册")), Qt::LeftButton);
        QVERIFY(settle());
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("注册成功\r\n")});
        // The dialog stays open, whereas an exact reply would have accepted it.
        QVERIFY(dialog.isVisible());
        QCOMPARE(service().requestsTo("/ZC/").front().value(QStringLiteral("problem")),
                 QStringLiteral("你喜欢的颜色？"));
    }

    void interfaceHelpShowsTheSiteText()
    {
        auto* help = new ApiHelpWindow;
        help->show();
        // Showing the window and fetching its text are separate steps; settle() waits for the
        // second.
        help->load();
        QVERIFY(settle());
        const QString shown = findControl<QPlainTextEdit>(help, QStringLiteral("编辑框1"))->toPlainText();
        // A copy, because replace() changes the string in place and the service's own text must
        // stay as it is.
        QString expected = service().state().site().apiText;
        // The text box gives its lines back with "\n" alone, so the site's "\r\n" is brought to
        // the same form before comparing.
        QCOMPARE(shown, expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // Without this, an empty site text and an empty box would match and the test would prove
        // nothing.
        QVERIFY(!shown.isEmpty());
        delete help;
    }
};

// The class with Q_OBJECT is defined in a source file rather than a header, so its generated moc
// code has to be included after it for the program to link.
QTEST_MAIN(SignInTest)
#include "SignInTest.moc"
