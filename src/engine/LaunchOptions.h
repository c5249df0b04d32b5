#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace lanque {

// Command-line options that override the build configuration for one run (staging set-ups,
// tests). Without options the build configuration holds.
struct LaunchOptions {
    std::optional<QStringList> hosts;    // --hosts A,B
    std::optional<QString> siteHost;     // --site-host HOST[:PORT]
    std::optional<int> portOffset;       // --port-offset N
    std::optional<QString> regionLookup; // --region-lookup URL
    std::optional<QString> updateKey;    // --update-key HEX
    // Benchmark switches: quit as soon as the first window is on screen, saying so on stdout
    // (start-up timing); measure how late a 10 ms timer of the window thread runs and print the
    // longest lateness at the end.
    bool quitWhenShown = false; // --quit-when-shown
    bool stallProbe = false;    // --stall-probe
    bool help = false;
};

// The option parsing the client and the command line share.
// "--name=value" is split into its name and value (true); any other argument is left (false).
bool splitInlineValue(QString& name, QString& value);
// The value of the option at `i`: the one it carried inline, else the next argument (then `i`
// moves on to it). False when there is none.
bool optionValue(const QStringList& arguments, qsizetype& i, bool inlineValue, QString& value);
// The server options both programs take: --hosts (one or two, the one doubled), --site-host and
// --port-offset (0 to MaxPortOffset).
inline constexpr int MaxPortOffset = 27412; // 38123 is the highest fixed port
bool isServerOption(const QString& name);
// Applies the value of a server option; false when that option does not take that value.
bool applyServerOption(LaunchOptions& options, const QString& name, const QString& value);

// Parses the arguments after the program name. On a bad option, returns nothing and sets `error`.
std::optional<LaunchOptions> parseLaunchOptions(const QStringList& arguments, QString& error);
QString launchOptionsHelp();

// Fills the application values from the build configuration, then the options, then the
// program's own file name and folder, and the store folder.
void configureApp(const LaunchOptions& options, const QString& programFile);

} // namespace lanque
