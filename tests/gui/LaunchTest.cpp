// The client's benchmark switches: the launch options, the real program quitting once its first
// window is on screen, and the window thread's stall probe.
#include "GuiTestSupport.h"

#include "app/LaunchOptions.h"
#include "app/probes/WindowProbes.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <thread>

using namespace lanque;
using namespace lanque::test;

// One environment serves three separate subjects: the option parser is called in-process, the
// client program runs as a child process against the service in `env`, and the stall probe
// measures this test's own GUI thread.
class LaunchTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<ClientEnvironment> env;

    // Runs the client program against the local service with `extra` options; its stdout lines.
    QStringList runClient(const QStringList& extra, int* exitCode)
    {
        // `exitCode` becomes -1 both when the run exceeds 30 s and when the process crashes, so a
        // comparison with 0 rejects either. A timed-out run returns no lines; a crashed one still
        // returns what it had printed.
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the child show its window without a display. Only the copy handed to the child
        // changes, not this process's environment.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        client.setProcessEnvironment(environment);
        service::LocalService& service = env->service();
        client.start(QStringLiteral(LANQUE_CLIENT_BINARY),
                     QStringList{QStringLiteral("--hosts"), service.host(), QStringLiteral("--site-host"),
                                 service.siteHost(), QStringLiteral("--port-offset"),
                                 QString::number(service.portOffset())} +
                         extra);
        if (!client.waitForFinished(30000)) {
            client.kill();
            // kill() does not wait for the process to end, and a QProcess must not be destroyed
            // while its child still runs.
            client.waitForFinished();
            *exitCode = -1;
            return {};
        }
        *exitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
        // Skipping empty parts keeps the newline after the last line from counting as a further
        // line.
        return QString::fromUtf8(client.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

  private Q_SLOTS:
    void initTestCase() { env = std::make_unique<ClientEnvironment>(); }
    void cleanupTestCase() { env.reset(); }

    void switches_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("quitWhenShown");
        QTest::addColumn<bool>("stallProbe");
        QTest::newRow("none") << QStringList{} << true << false << false;
        QTest::newRow("quit") << QStringList{QStringLiteral("--quit-when-shown")} << true << true << false;
        // The switch has to be recognised after an option that takes a separate value.
        QTest::newRow("probe, with other options")
            << QStringList{QStringLiteral("--port-offset"), QStringLiteral("100"), QStringLiteral("--stall-probe")}
            << true << false << true;
        QTest::newRow("both") << QStringList{QStringLiteral("--stall-probe"), QStringLiteral("--quit-when-shown")}
                              << true << true << true;
        // The switches take no value, so even "=1" makes the whole command line invalid.
        QTest::newRow("a value") << QStringList{QStringLiteral("--quit-when-shown=1")} << false << false << false;
        QTest::newRow("single dash") << QStringList{QStringLiteral("-stall-probe")} << false << false << false;
    }

    void switches()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, valid);
        QFETCH(bool, quitWhenShown);
        QFETCH(bool, stallProbe);
        QString error;
        const auto options = parseLaunchOptions(arguments, error);
        QCOMPARE(options.has_value(), valid);
        // An error text and a parsed result exclude each other: each row must produce exactly one
        // of the two.
        QCOMPARE(error.isEmpty(), valid);
        if (options) {
            QCOMPARE(options->quitWhenShown, quitWhenShown);
            QCOMPARE(options->stallProbe, stallProbe);
        }
        QVERIFY(launchOptionsHelp().contains(QStringLiteral("--quit-when-shown")));
        QVERIFY(launchOptionsHelp().contains(QStringLiteral("--stall-probe")));
    }

    void showsTheSignInWindowWhileTheVersionFileIsHeld()
    {
        // The web site holds the version file far longer than the client needs to show its
        // window: the window is on screen first, the start-up's requests behind it.
        constexpr int HeldMs = 20000;
        // The checks at the end look for absent requests, so none may be left over from earlier.
        env->service().clearRequests();
        env->service().answerNothing("/xjkhd.txt", HeldMs);
        QElapsedTimer clock;
        clock.start();
        int exitCode = 0;
        const QStringList lines =
            runClient({QStringLiteral("--quit-when-shown"), QStringLiteral("--stall-probe")}, &exitCode);
        QCOMPARE(exitCode, 0);
        // The bound is 20000 / 2 = 10000 ms. A client that waited for the held file before showing
        // its window would need at least 20 s and fail here, still within the 30 s that
        // runClient() allows.
        QVERIFY2(clock.elapsed() < HeldMs / 2, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(lines.size() == 2, qPrintable(lines.join(QLatin1Char('|'))));
        QCOMPARE(lines.at(0), QString::fromLatin1(probes::ShownLine));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("stall-ms ")));
        // Nothing after the version file had gone out.
        QVERIFY(env->service().requestsTo("/XL/").empty());
        QVERIFY(env->service().requestsTo("/sign/").empty());
    }

    void stallProbeMeasuresHowLongTheThreadWasBusy()
    {
        probes::StallProbe probe;
        // qWait() keeps the event loop running, so the probe's timer can tick on time.
        QTest::qWait(50);
        QVERIFY2(probe.longestMs() < 40, qPrintable(QString::number(probe.longestMs())));
        // Busy for 100 ms: the timer's tick comes that much late.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The sleep blocked the event loop; the late tick is only delivered here.
        QCoreApplication::processEvents();
        // The tick may have fallen due some way into the sleep, so 100 - 15 = 85 ms is enough.
        QVERIFY2(probe.longestMs() >= 85, qPrintable(QString::number(probe.longestMs())));
        probe.reset();
        QVERIFY2(probe.longestMs() < 40, qPrintable(QString::number(probe.longestMs())));
        // The tick that is overdue right now counts too.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        // No events are processed after this sleep, so the value must come from the tick still
        // pending. The margin is again 15 ms: 60 - 15 = 45.
        QVERIFY2(probe.longestMs() >= 45, qPrintable(QString::number(probe.longestMs())));
    }
};

QTEST_MAIN(LaunchTest)
#include "LaunchTest.moc"
