// The update path of the start: an announced other version downloads the package, checks its
// signature, unpacks it into the program's folder and starts the new program; every refusal
// leaves the folder untouched.
#include "app/Process.h"
#include "app/SignInWindow.h"
#include "app/UpdateWindow.h"
#include "app/VersionCheck.h"
#include "core/Globals.h"
#include "core/Timing.h"
#include "platform/MessageBox.h"
#include "platform/base/SingleInstanceGuard.h"
#include "service/LocalService.h"
#include "service/ZipBuilder.h"

#include <QCoro/QCoroTask>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace lanque;

namespace {

constexpr int WindowDeadlineMs = 30000;
const QString ProgramName = QStringLiteral("lanque-client");

// What the test saw of the update window while the version check ran.
struct Watched {
    bool sawWindow = false;
    bool timedOut = false;
    QStringList statuses; // every status text shown, in order (repeats once)
    int highestProgress = 0;
};

// The version check, awaited by the test: whether the update window took over.
bool versionCheckUpdates()
{
    return QCoro::waitFor(runVersionCheck()) == std::optional<bool>(true);
}

QDialog* updateWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("用户端更新") && w->isVisible())
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

} // namespace

class UpdateTest : public QObject {
    Q_OBJECT

  private:
    service::LocalService m_service;
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_folder;
    QStringList m_messages;

    QString marker() const { return QDir(m_folder).filePath(QStringLiteral("marker")); }
    QString outsideFile() const { return m_root->filePath(QStringLiteral("escaped")); }

    // The new client: a script that tells, in a marker file beside it, whether it could claim
    // the single-instance name the moment it started.
    QByteArray newProgram() const
    {
        return QStringLiteral("#!/bin/sh\n"
                              "if flock -n '%1' true; then r=claimed; else r=refused; fi\n"
                              "echo $r > \"$(dirname \"$0\")/marker\"\n")
            .arg(platform::SingleInstanceGuard::lockFilePath(InstanceName))
            .toUtf8();
    }

    QByteArray goodPackage() const
    {
        return service::ZipBuilder()
            .add(ProgramName.toUtf8(), newProgram(), true)
            .add("data/readme.txt", "4.11")
            .build();
    }

    // Runs `start` (which opens the modal update window) while watching the window; the test
    // closes it once `closeWhen` holds for its status text, or at the deadline.
    template <class F> auto watching(F start, Watched& watched, std::function<bool(const QString&)> closeWhen = {})
    {
        QElapsedTimer clock;
        clock.start();
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, &poll, [&] {
            QDialog* window = updateWindow();
            if (!window)
                return;
            watched.sawWindow = true;
            const QString status = window->findChild<QLabel*>(QStringLiteral("透明标签3"))->text();
            if (!status.isEmpty() && (watched.statuses.isEmpty() || watched.statuses.back() != status))
                watched.statuses << status;
            watched.highestProgress =
                std::max(watched.highestProgress, window->findChild<QProgressBar*>(QStringLiteral("进度条1"))->value());
            if (closeWhen && closeWhen(status)) {
                window->reject();
            } else if (clock.elapsed() > WindowDeadlineMs) {
                watched.timedOut = true;
                window->reject();
            }
        });
        poll.start();
        return start();
    }

    static inline const QByteArray OldProgram = "#!/bin/sh\n# the running client\n";

    // Nothing of the package reached the disk, nothing was started, nothing escaped: the program's
    // folder holds the old program alone, as it was.
    void verifyUntouched()
    {
        const QDir folder(m_folder);
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{ProgramName});
        QFile program(folder.filePath(ProgramName));
        QVERIFY(program.open(QIODevice::ReadOnly));
        QCOMPARE(program.readAll(), OldProgram);
        QVERIFY(!QFile::exists(outsideFile()));
        QVERIFY(!QFile::exists(marker()));
        QVERIFY(instanceGuard().held()); // never let go: no new program was started
    }

  private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_service.start(&error), qPrintable(error));
        timing::setSpeedUp(10);
        platform::setMessageBoxHandler([this](QWidget*, const platform::ShownMessage& m) {
            m_messages << m.text;
            return platform::MessageAnswer::Ok;
        });
    }

    void cleanupTestCase()
    {
        platform::setMessageBoxHandler({});
        m_service.stop();
    }

    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        m_folder = m_root->filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(m_folder));
        QFile program(QDir(m_folder).filePath(ProgramName));
        QVERIFY(program.open(QIODevice::WriteOnly));
        QCOMPARE(program.write(OldProgram), OldProgram.size());
        program.close();
        App& a = app();
        a.siteHost = m_service.siteHost();
        a.defaultHosts = {m_service.host(), m_service.host()};
        a.portOffset = m_service.portOffset();
        a.programFolder = m_folder;
        a.exeFileName = ProgramName;
        a.storeFolder = m_root->filePath(QStringLiteral("store"));
        a.updatePublicKey = QString::fromLatin1(m_service.state().updatePublicKey().toHex());
        m_service.state().setAnnouncedVersion(QStringLiteral("4.11"));
        m_service.state().setUpdatePackage(goodPackage());
        m_service.clearFaults();
        m_service.clearRequests();
        m_messages.clear();
    }

    void cleanup() { instanceGuard().release(); }

    void otherVersionUpdatesAndStartsTheNewProgram()
    {
        // The whole start of the client: the sign-in window claims the name, finds the other
        // version, and the update window takes over.
        QPointer<SignInWindow> signIn = new SignInWindow;
        // Slow enough for the progress timer to tick while the package is on its way, and for
        // the finishing text to stand while the signature comes.
        m_service.delayReply("/xjkhd.zip", 400);
        m_service.delayReply("/xjkhd.zip.sig", 200);
        Watched watched;
        // The window is shown at once; the update window replaces it and closes itself when done.
        const auto result = watching(
            [&] {
                const auto started = signIn->startUp();
                (void)QTest::qWaitFor([&] { return watched.sawWindow && !updateWindow(); }, WindowDeadlineMs + 5000);
                return started;
            },
            watched);
        QCOMPARE(result, SignInWindow::StartResult::Ready);
        QVERIFY(watched.sawWindow);
        QVERIFY(!watched.timedOut); // the window closed itself
        QVERIFY(!updateWindow());
        QTRY_VERIFY(!signIn);

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker()), 10000);
        QFile started(marker());
        QVERIFY(started.open(QIODevice::ReadOnly));
        QCOMPARE(started.readAll().trimmed(), QByteArray("claimed"));
        QVERIFY(!instanceGuard().held());

        const QDir folder(m_folder);
        QFile readme(folder.filePath(QStringLiteral("data/readme.txt")));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        QCOMPARE(readme.readAll(), QByteArray("4.11"));
        QVERIFY(!folder.exists(UpdateWindow::PackageName));
        QVERIFY(!folder.exists(UpdateWindow::PackageName + QStringLiteral(".part")));

        QVERIFY(m_service.requestsTo("/XL/").empty());
        QVERIFY(m_service.requestsTo("/sign/").empty());
        QCOMPARE(m_service.requestsTo("/xjkhd.zip").size(), size_t(1));
        QCOMPARE(m_service.requestsTo("/xjkhd.zip.sig").size(), size_t(1));
        const QStringList expected{UpdateWindow::downloadingText(), UpdateWindow::finishingText(),
                                   QStringLiteral("更新完成")};
        QCOMPARE(watched.statuses, expected);
        QCOMPARE(watched.highestProgress, UpdateWindow::ProgressSteps);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'|')));
    }

    void onlyANewerVersionOpensTheUpdate_data()
    {
        QTest::addColumn<QString>("announced");
        QTest::addColumn<bool>("updates");
        QTest::newRow("the same") << "4.10" << false;
        QTest::newRow("the same with a line break") << "4.10\r\n" << false;
        QTest::newRow("older") << "4.9" << false;
        QTest::newRow("older major") << "3.99" << false;
        QTest::newRow("not a version") << "最新版" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("newer minor") << "4.11" << true;
        QTest::newRow("newer major") << "5.0" << true;
    }

    void onlyANewerVersionOpensTheUpdate()
    {
        QFETCH(QString, announced);
        QFETCH(bool, updates);
        QCOMPARE(app().clientVersion, QStringLiteral("4.10"));
        m_service.state().setAnnouncedVersion(announced);
        Watched watched;
        // An update closes its window itself once the new program is started (closing it
        // earlier would end the update before the start).
        const bool updating = watching([] { return versionCheckUpdates(); }, watched);
        QCOMPARE(updating, updates);
        QVERIFY(!watched.timedOut);
        QCOMPARE(watched.sawWindow, updates);
        QCOMPARE(m_service.requestsTo("/xjkhd.zip").size(), size_t(updates ? 1 : 0));
        // The new program started by an update tries the single-instance name; let it finish
        // before the next case claims the name itself.
        if (updates)
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker()), 10000);
        if (!updates) {
            QVERIFY(instanceGuard().claim(InstanceName)); // as the sign-in window holds it
            verifyUntouched();
        }
    }

    void refusedPackageIsNeverUnpacked_data()
    {
        QTest::addColumn<QString>("failure");
        // Which refusal the window tells (its text names the web site, known once the case runs).
        QTest::addColumn<QString>("refusal");
        QTest::newRow("altered signature") << "altered"
                                           << "signature";
        QTest::newRow("no signature on the site") << "missing"
                                                  << "signature";
        QTest::newRow("signed by another key") << "other key"
                                               << "signature";
        QTest::newRow("no key configured") << "no key"
                                           << "no key";
        QTest::newRow("a program folder that cannot be written") << "folder"
                                                                 << "folder";
        QTest::newRow("older package's signature replayed for a newer version") << "replay"
                                                                                << "signature";
        QTest::newRow("entry leading out of the folder") << "escape"
                                                         << "unpack";
        QTest::newRow("last entry damaged") << "damaged"
                                            << "unpack";
        QTest::newRow("download broken off") << "download"
                                             << "download";
    }

    void refusedPackageIsNeverUnpacked()
    {
        QFETCH(QString, failure);
        QFETCH(QString, refusal);
        const QString expectedStatus = refusal == QStringLiteral("signature") ? UpdateWindow::signatureRefusedText()
                                       : refusal == QStringLiteral("unpack")  ? UpdateWindow::unpackRefusedText()
                                       : refusal == QStringLiteral("no key")  ? UpdateWindow::noKeyText()
                                       : refusal == QStringLiteral("folder")  ? UpdateWindow::folderNotWritableText()
                                                                              : UpdateWindow::downloadFailedText();
        // These two are known before anything is downloaded.
        const bool refusedAtOnce = refusal == QStringLiteral("no key") || refusal == QStringLiteral("folder");
        service::ServiceState& state = m_service.state();
        if (failure == QStringLiteral("altered")) {
            QByteArray signature = state.site().updateSignature;
            signature[0] = static_cast<char>(signature[0] ^ 0x40);
            state.setUpdateSignature(signature);
        } else if (failure == QStringLiteral("missing")) {
            state.setUpdateSignature({});
        } else if (failure == QStringLiteral("other key")) {
            QVERIFY(state.setSigningSeed(QByteArray(32, '\x11')));
        } else if (failure == QStringLiteral("no key")) {
            app().updatePublicKey.clear();
        } else if (failure == QStringLiteral("folder")) {
            // Nothing can be made inside a folder whose path runs through a file.
            QFile file(m_root->filePath(QStringLiteral("a-file")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            app().programFolder = m_root->filePath(QStringLiteral("a-file/program"));
        } else if (failure == QStringLiteral("replay")) {
            // The package and signature of 4.11 offered again as 4.12.
            const QByteArray signature = state.site().updateSignature;
            state.setAnnouncedVersion(QStringLiteral("4.12"));
            state.setUpdateSignature(signature);
        } else if (failure == QStringLiteral("damaged")) {
            // Validly signed, the program comes first and is good, the last entry is damaged.
            QByteArray package = service::ZipBuilder()
                                     .add(ProgramName.toUtf8(), newProgram(), true)
                                     .add("data/readme.txt", QByteArray(100, 'r'))
                                     .build();
            package[package.indexOf(QByteArray(100, 'r')) + 50] = 's';
            state.setUpdatePackage(package);
        } else if (failure == QStringLiteral("escape")) {
            // Validly signed, but one entry would land beside the program's folder.
            state.setUpdatePackage(service::ZipBuilder()
                                       .add(ProgramName.toUtf8(), newProgram(), true)
                                       .add("../escaped", "outside", true)
                                       .build());
        } else {
            m_service.cutOffReply("/xjkhd.zip");
        }
        QVERIFY(instanceGuard().claim(InstanceName));

        Watched watched;
        // An update that cannot be applied does not hold the start: the check ends, and the
        // window stays, no longer modal, to say why.
        const bool updating = watching([] { return versionCheckUpdates(); }, watched);
        QVERIFY(!updating);
        QVERIFY(!watched.timedOut);
        QDialog* window = updateWindow();
        QVERIFY(window);
        QVERIFY(!window->isModal());
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("透明标签3"))->text(), expectedStatus);
        QCOMPARE(m_service.requestsTo("/xjkhd.zip").size(), size_t(refusedAtOnce ? 0 : 1));
        // The user is sent to the web site, by name.
        QVERIFY(expectedStatus.contains(QStringLiteral("官网下载")));
        QVERIFY(expectedStatus.contains(m_service.siteHost()));
        window->reject();
        QTRY_VERIFY(!updateWindow());
        verifyUntouched();
        QVERIFY(m_messages.isEmpty());
    }

    // A version file that announces a version no package can bring (here: the site has no
    // signature for it) shows why in the update window, and the sign-in window comes back and
    // starts as usual.
    void anUpdateThatCannotBeAppliedLetsTheSignInGoOn()
    {
        m_service.state().setAnnouncedVersion(QStringLiteral("99.0"));
        m_service.state().setUpdateSignature({});
        QPointer<SignInWindow> signIn = new SignInWindow;
        QCOMPARE(signIn->startUp(), SignInWindow::StartResult::Ready);
        QTRY_VERIFY_WITH_TIMEOUT(updateWindow() &&
                                     updateWindow()->findChild<QLabel*>(QStringLiteral("透明标签3"))->text() ==
                                         UpdateWindow::signatureRefusedText(),
                                 WindowDeadlineMs);
        QTRY_VERIFY(signIn && signIn->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!m_service.requestsTo("/XL/").empty(), WindowDeadlineMs);
        QVERIFY(instanceGuard().held());
        verifyUntouched();
        updateWindow()->reject();
        QTRY_VERIFY(!updateWindow());
        QVERIFY(signIn->isVisible());
        delete signIn;
    }

    void closingWhileTheDownloadWaitsEndsItAtOnce_data()
    {
        QTest::addColumn<bool>("trickle");
        QTest::newRow("silent") << false;
        QTest::newRow("trickling") << true;
    }
    void closingWhileTheDownloadWaitsEndsItAtOnce()
    {
        QFETCH(bool, trickle);
        if (trickle)
            m_service.trickleReply("/xjkhd.zip", 1000);
        else
            m_service.answerNothing("/xjkhd.zip");
        QVERIFY(instanceGuard().claim(InstanceName));
        Watched watched;
        QElapsedTimer closing;
        const bool updating = watching([] { return versionCheckUpdates(); }, watched,
                                       [&](const QString& status) {
                                           const bool waiting = status == UpdateWindow::downloadingText() &&
                                                                !m_service.requestsTo("/xjkhd.zip").empty();
                                           if (waiting && !closing.isValid())
                                               closing.start();
                                           return waiting;
                                       });
        // The window is gone and the download with it, within moments of the close.
        QVERIFY(updating);
        QVERIFY(!watched.timedOut);
        QVERIFY2(closing.isValid() && closing.elapsed() < 2000, qPrintable(QString::number(closing.elapsed())));
        QVERIFY(!updateWindow());
        verifyUntouched();
        QVERIFY(m_messages.isEmpty());
    }
};

QTEST_MAIN(UpdateTest)
#include "UpdateTest.moc"
