#include "engine/LaunchOptions.h"

#include "core/Globals.h"
#include "data/StoreFolder.h"

#include <QFileInfo>
#include <lanque/BuildConfig.h>

namespace lanque {

bool splitInlineValue(QString& name, QString& value)
{
    const qsizetype eq = name.indexOf(QLatin1Char('='));
    if (!name.startsWith(QStringLiteral("--")) || eq <= 0)
        return false;
    value = name.mid(eq + 1);
    name = name.left(eq);
    return true;
}

bool optionValue(const QStringList& arguments, qsizetype& i, bool inlineValue, QString& value)
{
    if (inlineValue)
        return true;
    if (i + 1 >= arguments.size())
        return false;
    value = arguments.at(++i);
    return true;
}

bool isServerOption(const QString& name)
{
    return name == QStringLiteral("--hosts") || name == QStringLiteral("--site-host") ||
           name == QStringLiteral("--port-offset");
}

bool applyServerOption(LaunchOptions& options, const QString& name, const QString& value)
{
    if (name == QStringLiteral("--hosts")) {
        QStringList hosts = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QString& h : hosts)
            h = h.trimmed();
        if (hosts.isEmpty() || hosts.size() > 2)
            return false;
        if (hosts.size() == 1)
            hosts << hosts.first();
        options.hosts = hosts;
    } else if (name == QStringLiteral("--site-host")) {
        options.siteHost = value.trimmed();
    } else {
        bool ok = false;
        const int offset = value.toInt(&ok);
        if (!ok || offset < 0 || offset > MaxPortOffset)
            return false;
        options.portOffset = offset;
    }
    return true;
}

std::optional<LaunchOptions> parseLaunchOptions(const QStringList& arguments, QString& error)
{
    LaunchOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        QString value;
        const bool inlineValue = splitInlineValue(name, value);
        if (name == QStringLiteral("--help") || name == QStringLiteral("-h")) {
            options.help = true;
            continue;
        }
        if (name == QStringLiteral("--quit-when-shown") || name == QStringLiteral("--stall-probe")) {
            if (inlineValue) {
                error = QStringLiteral("%1 takes no value").arg(name);
                return std::nullopt;
            }
            (name == QStringLiteral("--quit-when-shown") ? options.quitWhenShown : options.stallProbe) = true;
            continue;
        }
        static const QStringList withValue{QStringLiteral("--hosts"), QStringLiteral("--site-host"),
                                           QStringLiteral("--port-offset"), QStringLiteral("--region-lookup"),
                                           QStringLiteral("--update-key")};
        if (!withValue.contains(name)) {
            error = QStringLiteral("unknown option: %1").arg(name);
            return std::nullopt;
        }
        if (!optionValue(arguments, i, inlineValue, value)) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return std::nullopt;
        }
        if (isServerOption(name)) {
            if (!applyServerOption(options, name, value)) {
                error = name == QStringLiteral("--hosts")
                            ? QStringLiteral("--hosts takes one or two hosts: A,B")
                            : QStringLiteral("--port-offset takes a number from 0 to %1").arg(MaxPortOffset);
                return std::nullopt;
            }
        } else if (name == QStringLiteral("--region-lookup")) {
            options.regionLookup = value.trimmed();
        } else {
            options.updateKey = value.trimmed();
        }
    }
    return options;
}

QString launchOptionsHelp()
{
    return QStringLiteral(
        "Usage: lanque-client [options]\n"
        "\n"
        "The desktop client of the 岚雀接码 service. Without options the values of the build hold.\n"
        "\n"
        "  --hosts A,B            service host candidates (A is tried two times in three)\n"
        "  --site-host HOST[:PORT] the service's web site\n"
        "  --port-offset N        added to every fixed service port (0 to 27412)\n"
        "  --region-lookup URL    the phone-segment lookup; the number goes after ?tel=\n"
        "  --update-key HEX       Ed25519 public key that signs update packages\n"
        "\n"
        "Benchmark switches (scripts/bench.sh):\n"
        "  --quit-when-shown      quit as soon as the first window is on screen, after printing\n"
        "                         \"shown\" on its own line (start-up timing)\n"
        "  --stall-probe          measure how late a 10 ms timer of the window thread runs and print\n"
        "                         the longest lateness at exit: \"stall-ms N\"\n"
        "  --help                 this text\n");
}

void configureApp(const LaunchOptions& options, const QString& programFile)
{
    App& a = app();
    a.defaultHosts = options.hosts.value_or(
        QStringList{QString::fromUtf8(buildconfig::hostA), QString::fromUtf8(buildconfig::hostB)});
    a.siteHost = options.siteHost.value_or(QString::fromUtf8(buildconfig::siteHost));
    a.portOffset = options.portOffset.value_or(buildconfig::portOffset);
    a.regionLookupUrl = options.regionLookup.value_or(QString::fromUtf8(buildconfig::regionLookupUrl));
    a.updatePublicKey = options.updateKey.value_or(QString::fromUtf8(buildconfig::updatePublicKey));
    const QFileInfo program(programFile);
    a.exeFileName = program.fileName();
    a.programFolder = program.absolutePath();
    a.storeFolder = defaultStoreFolder();
}

} // namespace lanque
