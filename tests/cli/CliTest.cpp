// The command line `lanque` run as a program against the local service on loopback: each case
// is a command with what it must print on stdout and stderr and the exit code it must end with.

#include "service/LocalService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

// Failures show texts as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using lanque::service::LocalService;
using lanque::service::LocalServiceOptions;

namespace {

// The sign-in cases rely on the local service knowing this account.
const QString User = QStringLiteral("demo2026");
const QString Password = QStringLiteral("lanque2026");
// The silent-service case is built on this: the service stays quiet for 20 seconds and the command
// must be done in under 19.
constexpr int ServiceTimeoutMs = 15000;

// What one run of the program left behind. An exit code of -1 means that it did not end by itself,
// because it crashed or was killed.
struct Ran {
    int exitCode = -1;
    QString out;
    QString err;
    qint64 ms = 0;
};

// One embedded local service for the whole program; SMS arrive only when a case makes them.
LocalService& service()
{
    // Started at the first use and kept for the whole program; main stops it.
    static LocalService* instance = [] {
        LocalServiceOptions options;
        options.smsDelayMs = -1;
        auto* s = new LocalService(options);
        QString error;
        // Ends the test program: without the service no command has anything to talk to.
        if (!s->start(&error))
            qFatal("local service: %s", qPrintable(error));
        return s;
    }();
    return *instance;
}

// Gives each case a fresh state folder and runs the real binary in it. Commands within one case
// share the held numbers, while cases do not see each other's. The service and the sign-in are
// shared by all cases, so a case has to leave both as it found them.
class Cli : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_state.isValid());
        // Faults and the request log belong to the shared service and would otherwise carry over
        // from the case before.
        service().clearFaults();
        service().clearRequests();
    }

    QStringList serviceOptions() const
    {
        // Point the program at the loopback service; start() puts them ahead of the command's own
        // arguments.
        return {QStringLiteral("--hosts"),       service().host(),
                QStringLiteral("--site-host"),   service().siteHost(),
                QStringLiteral("--port-offset"), QString::number(service().portOffset())};
    }

    // Starts `lanque arguments...`; the held numbers live in this case's own state folder.
    std::unique_ptr<QProcess> start(const QStringList& arguments, double speedUp = 1) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_STATE_HOME"), m_state.path());
        // At normal speed the variable is not added, so the program runs with its ordinary timing.
        if (speedUp > 1)
            environment.insert(QStringLiteral("LANQUE_TEST_SPEED_UP"), QString::number(speedUp));
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(LANQUE_CLI_BINARY), serviceOptions() + arguments);
        return process;
    }

    static Ran finish(QProcess& process, const QElapsedTimer& clock, int timeoutMs = 120000)
    {
        Ran run;
        // Also false when the process has already ended, as after an action that waited for it.
        // The kill then does nothing and the real exit code is kept.
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            // Collects the killed process, so that its exit status and remaining output can be
            // read below.
            process.waitForFinished();
        }
        // A process ended by a signal has no exit code of its own, so it is reported as -1.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        run.ms = clock.elapsed();
        return run;
    }

    Ran lanque(const QStringList& arguments, const QByteArray& input = {}, double speedUp = 1) const
    {
        QElapsedTimer clock;
        clock.start();
        const auto process = start(arguments, speedUp);
        process->write(input);
        // End of input: a command that reads stdin gets what was written and then does not wait
        // for more.
        process->closeWriteChannel();
        return finish(*process, clock);
    }

    // Runs `arguments` and, once the service has had `requests` more polls, does `action` on it.
    Ran lanqueWhilePolling(const QStringList& arguments, const std::function<void(QProcess&)>& action,
                           double speedUp = 1) const
    {
        QElapsedTimer clock;
        clock.start();
        // Counted before the start, so polls from earlier commands of the same case do not satisfy
        // the wait.
        const size_t before = service().requestsTo("/yh_qm/").size();
        const auto process = start(arguments, speedUp);
        process->closeWriteChannel();
        // A missing poll is recorded as a failure but does not stop here: the action still runs
        // and the process is still collected.
        EXPECT_TRUE(service().waitForRequests("/yh_qm/", int(before) + 1, 30000));
        // At this point the program is inside its wait, having polled at least once.
        action(*process);
        return finish(*process, clock);
    }

    void signIn() const
    {
        // One sign-in serves every case, although each has its own state folder. A case that signs
        // out must sign in again before it ends, because this flag stays true.
        static bool signedIn = false;
        if (signedIn)
            return;
        const Ran run = lanque({QStringLiteral("sign-in"), User, QStringLiteral("--password-stdin")},
                               (Password + QStringLiteral("\n")).toUtf8());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        signedIn = true;
    }

    QJsonArray stateFile() const
    {
        QFile file(m_state.path() + QStringLiteral("/lanque/numbers.json"));
        // A missing file reads as an empty array, so a check for "nothing held" accepts both no
        // file and an empty list.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        // A half-written file fails the case here instead of passing for an empty one.
        EXPECT_EQ(error.error, QJsonParseError::NoError);
        return document.array();
    }

    // The first line up to its first tab: "a\tb\nc" gives "a". For a take, that is the number.
    static QString firstField(const QString& out) { return out.section(QLatin1Char('\n'), 0, 0).section(u'\t', 0, 0); }

    static bool activeOrder(const QString& number)
    {
        // Asks the service's own records, so a release is checked by its effect and not by what
        // the program printed.
        return service().state().activeOrderForNumber(number).has_value();
    }

    QTemporaryDir m_state;
};

// The plain lines: a taken number with its order, a code with its SMS.
const QRegularExpression TakenLine(QStringLiteral("^(1\\d{10})\\t(\\S+)$"), QRegularExpression::MultilineOption);

// One row of the table. An empty plant leaves the service working normally, and maxMs bounds the
// whole run, start of the process included.
struct Case {
    const char* name;
    std::function<void()> plant; // what the service does wrong, before the command
    QStringList arguments;
    int exitCode;
    const char* out; // a pattern stdout must match ("" for empty)
    const char* err; // a pattern stderr must match ("" for empty)
    int maxMs = 60000;
};

// Runs the single-command cases one after another with the same checks for exit code, both outputs
// and time.
TEST_F(Cli, Table)
{
    signIn();
    const QByteArray garbage = [] {
        QByteArray bytes;
        // A fixed pattern of 4096 bytes: every seventh, from the first on, is an escape character,
        // 586 in all. The others step through byte values, so byte 1 is 37 and byte 8 is 40 (296
        // cut to eight bits).
        for (int i = 0; i < 4096; ++i)
            bytes += char(i % 7 == 0 ? 0x1b : (i * 37) & 0xff);
        return bytes;
    }();
    // The patterns search rather than match whole texts, so the ones without anchors accept more
    // text around the message. The codes keep the failures apart: 3 for a take that the service
    // answered with a refusal, 4 for no usable answer and 64 for wrong usage.
    const std::vector<Case> cases{
        {"balance", {}, {QStringLiteral("balance")}, 0, "^\\d+\\.\\d{2}\\t\\d+\\.\\d{2}\\n$", ""},
        {"projects found by a word",
         {},
         {QStringLiteral("projects"), QStringLiteral("--search"), QStringLiteral("外卖")},
         0,
         "^1005\\t小鹿外卖\\t0\\.40\\t收短信\\n$",
         ""},
        {"a refused take: the service's text",
         {},
         {QStringLiteral("take"), QStringLiteral("9999")},
         3,
         "^$",
         "^项目不存在\\n$"},
        {"a take the service answers with garbage: its text without a control character",
         [&] { service().setRawReply("/yh_qh/", garbage); },
         {QStringLiteral("take"), QStringLiteral("1001")},
         3,
         "^$",
         "^[^\\x{1b}\\x{07}\\x{08}\\x{0d}]+\\n$"},
        {"a 10 MB reply is no reply",
         [] { service().setRawReply("/yh_qh/", QByteArray(10 * 1024 * 1024, '7')); },
         {QStringLiteral("take"), QStringLiteral("1001")},
         4,
         "^$",
         "^服务器未响应，请稍后再试\\n$"},
        {"a silent service: no answer, within the time-outs",
         [] { service().answerNothing("/yh_qh/", ServiceTimeoutMs + 5000); },
         {QStringLiteral("take"), QStringLiteral("1001")},
         4,
         "^$",
         "^服务器未响应，请稍后再试\\n$",
         ServiceTimeoutMs + 4000},
        {"wait for a number not held",
         {},
         {QStringLiteral("wait"), QStringLiteral("13800000000")},
         64,
         "^$",
         "本机没有占用号码 13800000000"},
        {"a password on the command line is refused",
         {},
         {QStringLiteral("sign-in"), User, QStringLiteral("--password"), Password},
         64,
         "^$",
         "不接受命令行上的密码"},
        {"an unknown command", {}, {QStringLiteral("frobnicate")}, 64, "^$", "未知命令"},
        {"release needs a number or --all", {}, {QStringLiteral("release")}, 64, "^$", "release 需要一个号码或 --all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fault planted by the row before must not reach this one.
        service().clearFaults();
        // Calling an empty std::function would throw, and most rows plant nothing.
        if (c.plant)
            c.plant();
        const Ran run = lanque(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.out)).match(run.out).hasMatch()) << run.out.toStdString();
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.err)).match(run.err).hasMatch()) << run.err.toStdString();
        EXPECT_LT(run.ms, c.maxMs);
    }
    service().clearFaults();
    // No row expects a take to succeed, so this also checks that releasing everything exits with 0
    // when nothing is held.
    const Ran released = lanque({QStringLiteral("release"), QStringLiteral("--all")});
    EXPECT_EQ(released.exitCode, 0) << released.err.toStdString();
}

// The full course of one number: taken, polled, given its SMS, found again by a second process,
// then released.
TEST_F(Cli, TakeWaitsUntilTheCodeArrivesThenReleases)
{
    signIn();
    QString number;
    const Ran run = lanqueWhilePolling(
        {QStringLiteral("take"), QStringLiteral("1001"), QStringLiteral("--wait")}, [&](QProcess& process) {
            // QProcess takes in output only while it is being waited on, so the line must be
            // fetched before it can be peeked at.
            process.waitForReadyRead(5000);
            // Peeked and not read: the bytes stay buffered, and finish() still returns the
            // complete output.
            const QString line = QString::fromUtf8(process.peek(4096));
            number = firstField(line);
            EXPECT_TRUE(
                service().state().deliverSmsNow(number, QStringLiteral("【某网站】验证码 482913，5分钟内有效")));
        });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // One line for the take and one for the code. Checked fatally, since the lines are indexed
    // below.
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_TRUE(TakenLine.match(lines.at(0)).hasMatch());
    // Number, code and whole SMS, parted by tabs; the code is the 482913 found inside the text.
    EXPECT_EQ(lines.at(1), number + QStringLiteral("\t482913\t【某网站】验证码 482913，5分钟内有效"));
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();

    // Another invocation finds the number and its code in the state file.
    const Ran again = lanque({QStringLiteral("wait"), number});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.startsWith(number + QStringLiteral("\t482913\t")));
    const Ran released = lanque({QStringLiteral("release"), number});
    EXPECT_EQ(released.exitCode, 0) << released.err.toStdString();
    // Released on both sides: the service has no active order and the state file holds no number.
    EXPECT_FALSE(activeOrder(number));
    EXPECT_TRUE(stateFile().isEmpty());
}

// Checks the JSON lines by parsing them, with an SMS that contains a terminal escape sequence.
TEST_F(Cli, JsonOutputParsesBack)
{
    signIn();
    QString number;
    const Ran run = lanqueWhilePolling(
        {QStringLiteral("--json"), QStringLiteral("take"), QStringLiteral("1002"), QStringLiteral("--wait")},
        [&](QProcess& process) {
            process.waitForReadyRead(5000);
            // The first line is a complete JSON object by itself, so it can be parsed while the
            // program is still running.
            number = QJsonDocument::fromJson(process.peek(4096).split('\n').first())
                         .object()
                         .value(QLatin1String("number"))
                         .toString();
            EXPECT_TRUE(service().state().deliverSmsNow(number, QStringLiteral("验证码：7788，请勿泄露\x1b[2J")));
        });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // Each object takes exactly one line, which lets a reader split the output before parsing it.
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject taken = QJsonDocument::fromJson(lines.at(0).toUtf8()).object();
    EXPECT_EQ(taken.value(QLatin1String("number")).toString(), number);
    EXPECT_EQ(taken.value(QLatin1String("project")).toString(), QStringLiteral("1002"));
    QJsonParseError error{};
    const QJsonDocument codeLine = QJsonDocument::fromJson(lines.at(1).toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << lines.at(1).toStdString();
    const QJsonObject code = codeLine.object();
    EXPECT_EQ(code.value(QLatin1String("number")).toString(), number);
    // Both lines name the same order, so a reader can pair the code with its take.
    EXPECT_EQ(code.value(QLatin1String("order")).toString(), taken.value(QLatin1String("order")).toString());
    EXPECT_EQ(code.value(QLatin1String("project")).toString(), QStringLiteral("1002"));
    EXPECT_EQ(code.value(QLatin1String("code")).toString(), QStringLiteral("7788"));
    // JSON carries the SMS whole, escaped; the members come in the documented order.
    EXPECT_EQ(code.value(QLatin1String("sms")).toString(), QStringLiteral("验证码：7788，请勿泄露\x1b[2J"));
    EXPECT_FALSE(code.value(QLatin1String("received")).toString().isEmpty());
    // The six are number, order, project, code, sms and received, each checked above; an added
    // member would fail here.
    EXPECT_EQ(code.keys().size(), 6);
    // Order is checked on the raw text, because a parsed QJsonObject does not keep the order of
    // its members.
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("{\"number\":")));
    EXPECT_LT(lines.at(1).indexOf(QStringLiteral("\"code\"")), lines.at(1).indexOf(QStringLiteral("\"sms\"")));
    // Lets go of the number, so that no order stays active in the shared service.
    lanque({QStringLiteral("release"), number});
}

// No SMS is delivered here, so the wait runs into the program's own limit.
TEST_F(Cli, GivesUpAfter180Seconds)
{
    signIn();
    // Sped up 60 times through the timing seam: the 180 seconds pass in 3.
    const Ran run = lanque({QStringLiteral("take"), QStringLiteral("1003"), QStringLiteral("--wait")}, {}, 60);
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    const QString number = firstField(run.out);
    EXPECT_EQ(run.err, number + QStringLiteral("：180秒内未取到短信\n"));
    // Somewhat below the 3 seconds expected, to show that it waited and did not give up at the
    // first poll.
    EXPECT_GT(run.ms, 2500);
    // Given up is not let go: the number is still held until released.
    EXPECT_TRUE(activeOrder(number));
    EXPECT_EQ(lanque({QStringLiteral("release"), number}).exitCode, 0);
}

// A limit given by the user ends the wait with the same exit code as the built-in one, but with
// another message.
TEST_F(Cli, TimeoutEndsTheWait)
{
    signIn();
    const Ran run = lanque({QStringLiteral("take"), QStringLiteral("1004"), QStringLiteral("--wait"),
                            QStringLiteral("--timeout"), QStringLiteral("2")});
    EXPECT_EQ(run.exitCode, 2);
    const QString number = firstField(run.out);
    EXPECT_EQ(run.err, number + QStringLiteral("：等待超时，未收到验证码\n"));
    // Runs at normal speed. The lower bound leaves 200 ms of slack under the 2 seconds; the upper
    // one is wide for slow machines but far below 180 seconds.
    EXPECT_GT(run.ms, 1800);
    EXPECT_LT(run.ms, 15000);
    EXPECT_EQ(lanque({QStringLiteral("release"), number}).exitCode, 0);
}

// Two runs: one gets a number at the third try, the other uses up its time without one.
TEST_F(Cli, UntilAvailableRetriesAtABoundedPace)
{
    signIn();
    // Out of numbers twice, then a number: three takes, the count-down on stderr. Sped up ten
    // times, so the 5-second pace is half a second here.
    service().setReply("/yh_qh/", QStringLiteral("0|暂无符合条件的号码"), 2);
    const Ran run = lanque(
        {QStringLiteral("take"), QStringLiteral("1005"), QStringLiteral("--until-available"), QStringLiteral("60")}, {},
        10);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(TakenLine.match(run.out).hasMatch());
    EXPECT_EQ(run.err.count(QStringLiteral("暂无符合条件的号码：5 秒后再取，还剩")), 2) << run.err.toStdString();
    // Two refusals and the take that succeeded; SetUp emptied the log, so nothing older is
    // counted.
    EXPECT_EQ(service().requestsTo("/yh_qh/").size(), 3u);
    EXPECT_EQ(lanque({QStringLiteral("release"), firstField(run.out)}).exitCode, 0);

    // Never a number: within 14 seconds no more than one take every 5 (at 0, 5 and 10), then the
    // service's text and exit code 3. Sped up five times: a pause is one second here.
    service().clearRequests();
    // Far more refusals than the run can use, so the time limit ends it and not the supply.
    service().setReply("/yh_qh/", QStringLiteral("0|暂无符合条件的号码"), 100);
    const Ran never = lanque(
        {QStringLiteral("take"), QStringLiteral("1005"), QStringLiteral("--until-available"), QStringLiteral("14")}, {},
        5);
    EXPECT_EQ(never.exitCode, 3);
    // The next take would fall at 15 seconds, past the limit of 14.
    EXPECT_EQ(service().requestsTo("/yh_qh/").size(), 3u);
    EXPECT_TRUE(never.err.endsWith(QStringLiteral("暂无符合条件的号码\n"))) << never.err.toStdString();
    // Only three of the 100 refusals were used; the rest must not meet a later take.
    service().clearFaults();
}

// An interrupt ends the wait promptly in both modes; what differs is whether the number is given
// back.
TEST_F(Cli, CtrlCDuringAWait)
{
    signIn();
    struct Row {
        bool releaseOnExit;
    };
    for (const Row row : {Row{false}, Row{true}}) {
        SCOPED_TRACE(row.releaseOnExit ? "--release-on-exit" : "without --release-on-exit");
        QStringList arguments{QStringLiteral("take"), QStringLiteral("1006"), QStringLiteral("--wait")};
        if (row.releaseOnExit)
            arguments << QStringLiteral("--release-on-exit");
        qint64 afterSignal = 0;
        QElapsedTimer sinceSignal;
        const Ran run = lanqueWhilePolling(arguments, [&](QProcess& process) {
            sinceSignal.start();
            ::kill(pid_t(process.processId()), SIGINT);
            // Waited for inside the action, so the time measured is that from the signal to the
            // exit, without the start-up.
            process.waitForFinished(10000);
            afterSignal = sinceSignal.elapsed();
        });
        // 128 + 2, the shell convention for SIGINT. The program has to catch the signal and exit
        // by itself, since dying from it would be reported as -1.
        EXPECT_EQ(run.exitCode, 130);
        const QString number = firstField(run.out);
        // Fatal, because the messages and the order lookups below all depend on the number.
        ASSERT_FALSE(number.isEmpty());
        // At once: within the pass pause of 5 seconds, so not after the next pass.
        EXPECT_LT(afterSignal, 4000);
        if (row.releaseOnExit) {
            EXPECT_EQ(run.err, QStringLiteral("已中断；已释放号码：%1\n").arg(number));
            EXPECT_FALSE(activeOrder(number));
            EXPECT_TRUE(stateFile().isEmpty());
        } else {
            EXPECT_EQ(run.err, QStringLiteral("已中断；仍占用的号码：%1（lanque release 号码 可释放）\n").arg(number));
            EXPECT_TRUE(activeOrder(number));
            EXPECT_EQ(stateFile().size(), 1);
            // Both rows share one state folder: a number left from the first would break the
            // second one's check for an empty file.
            EXPECT_EQ(lanque({QStringLiteral("release"), number}).exitCode, 0);
        }
    }
}

// SIGKILL cannot be caught, so whatever is in the file afterwards was written before the program
// began to poll or while it did.
TEST_F(Cli, StateFileSurvivesSigkill)
{
    signIn();
    // Without --wait the program exits after the take and leaves its number held, so the next take
    // has to add to an existing file.
    const Ran first = lanque({QStringLiteral("take"), QStringLiteral("1007")});
    ASSERT_EQ(first.exitCode, 0);
    const QString kept = firstField(first.out);
    QString second;
    // The result is not looked at: a killed run has -1 as its exit code by design.
    lanqueWhilePolling({QStringLiteral("take"), QStringLiteral("1008"), QStringLiteral("--wait")},
                       [&](QProcess& process) {
                           process.waitForReadyRead(5000);
                           second = firstField(QString::fromUtf8(process.peek(4096)));
                           ::kill(pid_t(process.processId()), SIGKILL);
                       });
    // Both numbers are in the file, whole; a later invocation waits for one and releases both.
    const QJsonArray held = stateFile();
    ASSERT_EQ(held.size(), 2);
    // Held numbers stand in the order in which they were taken.
    EXPECT_EQ(held.at(0).toObject().value(QLatin1String("number")).toString(), kept);
    EXPECT_EQ(held.at(1).toObject().value(QLatin1String("number")).toString(), second);
    // The SMS arrives while no client is running; the later wait must still find it.
    EXPECT_TRUE(service().state().deliverSmsNow(second, QStringLiteral("验证码 5566")));
    const Ran waited = lanque({QStringLiteral("wait"), second});
    EXPECT_EQ(waited.exitCode, 0) << waited.err.toStdString();
    EXPECT_TRUE(waited.out.startsWith(second + QStringLiteral("\t5566\t")));
    const Ran released = lanque({QStringLiteral("release"), QStringLiteral("--all")});
    EXPECT_EQ(released.exitCode, 0);
    EXPECT_FALSE(activeOrder(kept));
    EXPECT_FALSE(activeOrder(second));
    EXPECT_TRUE(stateFile().isEmpty());
}

// Changes the sign-in that all cases share, so its last steps restore it.
TEST_F(Cli, SignedOutCommandsSaySo)
{
    signIn();
    EXPECT_EQ(lanque({QStringLiteral("sign-out")}).exitCode, 0);
    const Ran run = lanque({QStringLiteral("balance")});
    // Signed out and wrongly signed in both end with 5, apart from the codes for service and usage
    // errors.
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_EQ(run.err, QStringLiteral("未登录：请先运行 lanque sign-in 用户名\n"));
    const Ran wrong = lanque({QStringLiteral("sign-in"), User, QStringLiteral("--password-stdin")}, "wrong-password\n");
    EXPECT_EQ(wrong.exitCode, 5);
    EXPECT_FALSE(wrong.err.isEmpty());
    // signIn() still takes the program for signed in, so cases that follow would run signed out
    // without this.
    const Ran right = lanque({QStringLiteral("sign-in"), User, QStringLiteral("--password-stdin")},
                             (Password + QStringLiteral("\n")).toUtf8());
    EXPECT_EQ(right.exitCode, 0) << right.err.toStdString();
    // The command refused above works again, so the new sign-in really took effect.
    EXPECT_EQ(lanque({QStringLiteral("balance")}).exitCode, 0);
}

} // namespace

int main(int argc, char** argv)
{
    // Created before any case runs, because the processes and the service rely on a Qt application
    // object.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Stopped while the application object still exists; as a local of main, that object is
    // destroyed on return.
    service().stop();
    return result;
}
