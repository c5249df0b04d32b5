/*
 * Parses the arguments, answers help, version and usage errors directly, and otherwise runs one
 * command as a coroutine inside the Qt event loop. The command's exit code travels through
 * QCoreApplication::exit to become the return value of exec().
 */
#include "cli/CliOptions.h"
#include "cli/Context.h"
#include "cli/Output.h"
#include "cli/Terminal.h"

#include <QCoreApplication>
#include <QTimer>
#include <lanque/BuildConfig.h>

#include <cstdio>

using namespace lanque;
using namespace lanque::cli;

namespace {
// Takes the context by value, so the coroutine frame keeps it alive until the command has
// finished.
QCoro::Task<> runThenQuit(ContextPtr context)
{
    const int code = co_await runCommand(context);
    QCoreApplication::exit(code);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QString error;
    const std::optional<CliOptions> options = parseCliOptions(QCoreApplication::arguments().mid(1), error);
    if (!options) {
        Output::message(QStringLiteral("用法错误：%1（lanque --help 查看用法）").arg(error));
        return exitCode::Usage;
    }
    if (options->help || options->version) {
        const QString text = options->help
                                 ? usageText()
                                 : QStringLiteral("lanque %1\n").arg(QString::fromUtf8(buildconfig::clientVersion));
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
        return exitCode::Success;
    }
    configureApp(options->launch, QCoreApplication::applicationFilePath());
    const auto context = std::make_shared<Context>(*options);
    // The timing seam, for the test harness that runs this program (see signInRemembered).
    bool speedKnown = false;
    // Unset, unreadable or below 1 leaves the context's own speed-up untouched.
    const double speedUp = qEnvironmentVariable("LANQUE_TEST_SPEED_UP").toDouble(&speedKnown);
    if (speedKnown && speedUp >= 1)
        context->speedUp = speedUp;
    // The flag is set before the cut, so code woken by the cut already sees it.
    const InterruptWatch interrupts([context] {
        context->interrupted = true;
        context->line.cut();
    });
    // Started from within the event loop because exit() has no effect before exec() runs, and a
    // command that finished without suspending would then never end the program.
    QTimer::singleShot(0, &application, [context] { runThenQuit(context); });
    return QCoreApplication::exec();
}
