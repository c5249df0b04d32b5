// lanque-soak: the client's own start and windows in one process, driven in a loop against
// lanque-soak-service for MINUTES minutes (scripts/soak.sh runs it; the other arguments are the
// client's launch options, the user and password come from LANQUE_SOAK_USER and
// LANQUE_SOAK_PASSWORD). The client's waits run SOAK_SPEED_UP times faster through the timing
// seam (default 4; 1 runs them as in production); SOAK_SEED repeats a run's random choices.
// Prints one line a minute, then the figures, and ends with 1 when the resident memory at the end
// is more than 5 % above that after the warm-up, a number was lost or mixed up, or a step failed.
#include "Driver.h"
#include "SoakRun.h"

#include "app/ClientStart.h"
#include "app/LaunchOptions.h"
#include "core/Timing.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <random>

using namespace lanque;

namespace {

constexpr double AllowedGrowth = 0.05;
constexpr double DefaultSpeedUp = 4.0;

int usage()
{
    std::fputs("Usage: lanque-soak MINUTES [client options]\n", stderr);
    return 2;
}

// The verdict and the figures; 0 when the run passed.
int report(const soak::SoakFigures& f, bool completed)
{
    const double growth =
        f.rssStartKb > 0 ? static_cast<double>(f.rssEndKb - f.rssStartKb) / static_cast<double>(f.rssStartKb) : 0.0;
    std::printf("minutes %.1f\nwarm-up-minutes %.1f\n", f.minutes, f.warmUpMinutes);
    std::printf("rss-start-kb %lld\nrss-end-kb %lld\nrss-peak-kb %lld\nrss-growth-percent %.2f\n",
                static_cast<long long>(f.rssStartKb), static_cast<long long>(f.rssEndKb),
                static_cast<long long>(f.rssPeakKb), 100.0 * growth);
    std::printf("numbers-taken %d\nsms-sent %d\ncodes-received %d\nnumbers-released %d\n", f.taken, f.smsSent,
                f.codesReceived, f.released);
    std::printf("released-with-code %d\nreleased-without-code %d\nreleased-given-up %d\n", f.releasedWithCode,
                f.released - f.releasedWithCode, f.releasedGivenUp);
    std::printf("lost %d\nmixed %d\n", f.lost, f.mixed);

    QStringList failures;
    if (!completed)
        failures << QStringLiteral("the loop stopped early");
    if (f.rssStartKb == 0)
        failures << QStringLiteral("no memory figure after the warm-up");
    else if (growth > AllowedGrowth)
        failures << QStringLiteral("memory grew by more than 5 %");
    if (f.lost > 0)
        failures << QStringLiteral("numbers were lost");
    if (f.mixed > 0)
        failures << QStringLiteral("numbers were mixed up");
    if (!f.faults.isEmpty() && failures.isEmpty())
        failures << QStringLiteral("%1 faults").arg(f.faults.size());
    std::printf("verdict %s\n", failures.isEmpty()
                                    ? "ok"
                                    : qPrintable(QStringLiteral("FAILED: ") + failures.join(QStringLiteral("; "))));
    return failures.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lanque-client"));
    QStringList arguments = QApplication::arguments().mid(1);
    bool ok = false;
    const double minutes = arguments.isEmpty() ? 0.0 : arguments.takeFirst().toDouble(&ok);
    if (!ok || minutes <= 0.0)
        return usage();
    const auto options = bench::Driver::clientOptions(arguments);
    if (!options)
        return usage();
    const double speedUp = qEnvironmentVariableIsSet("SOAK_SPEED_UP")
                               ? qEnvironmentVariable("SOAK_SPEED_UP").toDouble(&ok)
                               : (ok = true, DefaultSpeedUp);
    if (!ok || speedUp < 1.0) {
        std::fputs("lanque-soak: SOAK_SPEED_UP is a factor of 1 or more\n", stderr);
        return 2;
    }
    const unsigned seed =
        qEnvironmentVariableIsSet("SOAK_SEED") ? qEnvironmentVariable("SOAK_SEED").toUInt() : std::random_device{}();
    std::printf("speed-up %g\nseed %u\n", speedUp, seed);
    timing::setSpeedUp(speedUp);

    bench::Driver driver(qEnvironmentVariable("LANQUE_SOAK_USER"), qEnvironmentVariable("LANQUE_SOAK_PASSWORD"));
    // Every release asks "释放号码" and is answered Yes; any other message is said, for the log.
    platform::setMessageBoxHandler([](QWidget*, const platform::ShownMessage& message) {
        if (message.text != QStringLiteral("释放号码"))
            std::printf("message: %s\n", qPrintable(message.text));
        return message.buttons == platform::MessageButtons::YesNo ? platform::MessageAnswer::Yes
                                                                  : platform::MessageAnswer::Ok;
    });
    if (const auto code = startClient(app, *options)) {
        std::fputs("lanque-soak: the client ended at its start\n", stderr);
        return 1 + *code;
    }

    soak::SoakRun soakRun(driver, minutes, seed);
    int result = 1;
    QTimer::singleShot(0, &app, [&] {
        const bool completed = soakRun.run();
        result = report(soakRun.figures(), completed);
        QCoreApplication::exit(result);
    });
    QApplication::exec();
    return result;
}
