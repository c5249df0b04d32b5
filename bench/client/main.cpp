// lanque-bench-client: the client's own start and windows in one process, driven through one
// scenario against lanque-bench-service (the user and password come from LANQUE_BENCH_USER and
// LANQUE_BENCH_PASSWORD; the other arguments are the client's launch options):
//   poll SECONDS [NUMBERS]
//                    sign in, take NUMBERS numbers (five by default), let them poll; prints
//                    "cpu-percent X", the share of one core the process used over those SECONDS,
//                    then "stall-ms N", the longest lateness of a 10 ms window-thread timer over
//                    one whole polling pass after them (the probe's timer would cost more than
//                    the polling itself, so it is not counted in the share)
//   ready            the start of a returning user; prints "ready" once its steps have ended
//                    (the probe sign-in answered: the user can sign in) and quits
//   latency COUNT    sign in, take five numbers; COUNT times, at a random moment within one
//                    polling pass, make the SMS of a waiting number arrive and time it until its
//                    row shows "短信已达到"; prints "pass-ms", "latency-median-ms",
//                    "latency-max-ms" and every sample
//   stall            (needs --stall-probe) a sign-in, then a catalogue load, each waiting on a
//                    silent service until the client's time-out; prints the longest lateness of
//                    the window thread's 10 ms timer during each: "stall-signin-ms",
//                    "stall-catalogue-ms"
#include "Driver.h"

#include "app/ClientStart.h"
#include "app/LaunchOptions.h"
#include "app/SignInWindow.h"
#include "app/probes/WindowProbes.h"
#include "core/numbers/NumberRows.h"
#include "core/service/ServiceCalls.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TakePage.h"
#include "ui/numbers/CodePoller.h"
#include "ui/numbers/NumberRowModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace lanque;
using lanque::bench::Driver;

namespace {

constexpr int HeldNumbers = 5;
// Longer than the client's time-out of a service call, so that the client gives up first.
constexpr int SilentMs = ServiceTimeoutMs + 1000;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int fail(const char* what)
{
    std::fprintf(stderr, "lanque-bench-client: %s\n", what);
    return 1;
}

// Signed in, with `count` numbers polling: the main window; null (said on stderr) when not.
MainWindow* holdingNumbers(Driver& driver, int count = HeldNumbers)
{
    MainWindow* window = driver.signIn();
    if (!window) {
        fail("the sign-in did not open the main window");
        return nullptr;
    }
    if (!driver.takeNumbers(window, count)) {
        fail("the numbers were not taken");
        return nullptr;
    }
    return window;
}

int poll(Driver& driver, int seconds, int count)
{
    MainWindow* window = holdingNumbers(driver, count);
    if (!window)
        return 1;
    const CodePoller* poller = window->takePage()->codePoller();
    const int passesBefore = poller->passes();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    Driver::idle(seconds * 1000);
    const double cpu = cpuSeconds() - cpuBefore;
    const double share = 100.0 * cpu / (static_cast<double>(wall.elapsed()) / 1000.0);
    if (Driver::waitingRows(window->takePage()->numbers()) != count)
        return fail("the numbers stopped polling");
    std::printf("cpu-percent %.3f\npolls %d\n", share, poller->passes() - passesBefore);
    std::fflush(stdout);

    // The window thread's lateness over one whole pass, from the end of the pass under way.
    constexpr int PassTimeoutMs = 300000;
    constexpr int CheckMs = 100;
    probes::StallProbe probe;
    const int from = poller->passes();
    if (!Driver::waitUntil([&] { return poller->passes() > from; }, PassTimeoutMs, CheckMs))
        return fail("the poller made no pass");
    probe.reset();
    if (!Driver::waitUntil([&] { return poller->passes() > from + 1; }, PassTimeoutMs, CheckMs))
        return fail("the poller made no pass");
    std::printf("stall-ms %lld\n", static_cast<long long>(probe.longestMs()));
    return 0;
}

// The row that holds `number`, or -1.
int rowOfNumber(const NumberRowModel* rows, const QString& number)
{
    for (int i = 0; i < rows->count(); ++i)
        if (rows->at(i).number == number)
            return i;
    return -1;
}

int latency(Driver& driver, int count)
{
    MainWindow* window = holdingNumbers(driver);
    if (!window)
        return 1;
    NumberRowModel* rows = window->takePage()->numbers();
    const CodePoller* poller = window->takePage()->codePoller();

    // One polling pass over five waiting numbers, as the poller really makes it.
    const int first = poller->passes();
    if (!Driver::waitUntil([&] { return poller->passes() > first; }, 60000, 1))
        return fail("the poller made no pass");
    QElapsedTimer passTimer;
    passTimer.start();
    const int from = poller->passes();
    if (!Driver::waitUntil([&] { return poller->passes() >= from + 2; }, 60000, 1))
        return fail("the poller made no pass");
    const double passMs = static_cast<double>(passTimer.elapsed()) / 2.0;

    std::mt19937 random(std::random_device{}());
    std::vector<double> samples;
    while (static_cast<int>(samples.size()) < count) {
        if (Driver::waitingRows(rows) == 0 && !driver.takeNumbers(window, HeldNumbers))
            return fail("five numbers were not taken");
        std::vector<QString> waiting;
        for (const NumberRow& row : rows->rows())
            if (row.state == rowState::Reading)
                waiting.push_back(row.number);
        Driver::idle(std::uniform_int_distribution<int>(0, static_cast<int>(passMs))(random));
        const QString number = waiting[std::uniform_int_distribution<size_t>(0, waiting.size() - 1)(random)];

        QElapsedTimer sinceSms;
        bool shown = false;
        QEventLoop loop;
        // The moment the row changes is the moment it shows the state.
        const auto check = [&] {
            const int row = rowOfNumber(rows, number);
            if (!shown && row >= 0 && rows->at(row).state == rowState::Arrived) {
                shown = true;
                loop.quit();
            }
        };
        const auto connection = QObject::connect(rows, &QAbstractItemModel::dataChanged, &loop, check);
        sinceSms.start();
        if (!Driver::control(QStringLiteral("/bench/deliver?number=") + number))
            return fail("the service did not deliver the SMS");
        QTimer::singleShot(static_cast<int>(3 * passMs), &loop, &QEventLoop::quit);
        check();
        if (!shown)
            loop.exec();
        QObject::disconnect(connection);
        if (!shown)
            return fail("the SMS was not shown within three passes");
        samples.push_back(static_cast<double>(sinceSms.nsecsElapsed()) / 1e6);
    }
    std::printf("pass-ms %.1f\n", passMs);
    std::printf("latency-samples-ms");
    for (const double s : samples)
        std::printf(" %.1f", s);
    std::printf("\n");
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
    std::printf("latency-median-ms %.1f\nlatency-max-ms %.1f\n", median, samples.back());
    return 0;
}

// Processor time of the calling thread: tells a busy window thread from one the machine did not
// run.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int stall(Driver& driver)
{
    auto* probe = qApp->findChild<probes::StallProbe*>();
    if (!probe)
        return fail("the stall scenario needs --stall-probe");

    // A sign-in that waits on a silent service until the client gives up.
    if (!Driver::control(QStringLiteral("/bench/silent?endpoint=/sign/&ms=") + QString::number(SilentMs)))
        return fail("the service did not fall silent");
    probe->reset();
    double cpuBefore = threadCpuMs();
    driver.clickSignIn();
    const qint64 signIn = probe->longestMs();
    const double signInCpu = threadCpuMs() - cpuBefore;

    MainWindow* window = driver.signIn();
    if (!window)
        return fail("the sign-in did not open the main window");
    // A catalogue load that waits the same way.
    if (!Driver::control(QStringLiteral("/bench/silent?endpoint=/liebiao_xm/&ms=") + QString::number(SilentMs)))
        return fail("the service did not fall silent");
    probe->reset();
    cpuBefore = threadCpuMs();
    window->findChild<QAbstractButton*>(QStringLiteral("超级按钮_项目列表"))->click();
    const qint64 catalogue = probe->longestMs();
    const double catalogueCpu = threadCpuMs() - cpuBefore;
    // With the processor time the window thread used during each wait (of about 15 s).
    std::printf("stall-signin-ms %lld\nstall-catalogue-ms %lld\nwindow-thread-cpu-ms %.1f %.1f\n",
                static_cast<long long>(signIn), static_cast<long long>(catalogue), signInCpu, catalogueCpu);
    return 0;
}

int usage()
{
    std::fputs("Usage: lanque-bench-client poll SECONDS [NUMBERS] | latency COUNT | stall | ready  [client options]\n",
               stderr);
    return 2;
}

// Prints "ready" and quits once the start-up's steps have ended; at most a minute.
int ready()
{
    auto* window = qobject_cast<SignInWindow*>(Driver::topLevel(QStringLiteral("登录岚雀接码")));
    if (!window)
        return fail("the sign-in window is not shown");
    const auto done = [] {
        std::puts("ready");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    };
    if (window->startUpDone()) {
        std::puts("ready");
        return 0;
    }
    QObject::connect(window, &SignInWindow::startUpEnded, qApp, done);
    constexpr int ReadyTimeoutMs = 60000;
    QTimer::singleShot(ReadyTimeoutMs, qApp, [] {
        fail("the start-up did not end");
        QCoreApplication::exit(1);
    });
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lanque-client"));
    QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return usage();
    const QString scenario = arguments.takeFirst();
    int amount = 0;
    int numbers = HeldNumbers;
    if (scenario != QStringLiteral("stall") && scenario != QStringLiteral("ready")) {
        bool ok = false;
        amount = arguments.isEmpty() ? 0 : arguments.takeFirst().toInt(&ok);
        if (!ok || amount <= 0 || (scenario != QStringLiteral("poll") && scenario != QStringLiteral("latency")))
            return usage();
        if (scenario == QStringLiteral("poll") && !arguments.isEmpty() && !arguments.first().startsWith(u'-')) {
            numbers = arguments.takeFirst().toInt(&ok);
            if (!ok || numbers <= 0)
                return usage();
        }
    }
    const auto options = Driver::clientOptions(arguments);
    if (!options)
        return usage();
    Driver driver(qEnvironmentVariable("LANQUE_BENCH_USER"), qEnvironmentVariable("LANQUE_BENCH_PASSWORD"));
    if (const auto code = startClient(app, *options))
        return fail("the client ended at its start") + *code;
    if (scenario == QStringLiteral("ready"))
        return ready();

    int result = 1;
    QTimer::singleShot(0, &app, [&] {
        if (scenario == QStringLiteral("poll"))
            result = poll(driver, amount, numbers);
        else if (scenario == QStringLiteral("latency"))
            result = latency(driver, amount);
        else
            result = stall(driver);
        QCoreApplication::exit(result);
    });
    QApplication::exec();
    return result;
}
