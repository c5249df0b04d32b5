#pragma once
#include "engine/LaunchOptions.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lanque::cli {

// The exit codes of `lanque`, as its manual page lists them.
namespace exitCode {
constexpr int Success = 0;
constexpr int NoCode = 2;      // no code within the time
constexpr int Refused = 3;     // refused by the service (its text on stderr)
constexpr int NoAnswer = 4;    // no answer from the service
constexpr int NotSignedIn = 5; // not signed in
constexpr int Interrupted = 130;
constexpr int Usage = 64;
} // namespace exitCode

// One command line of `lanque`, parsed: the command, its arguments and every option. Option
// names are English words, as command lines have them.
struct CliOptions {
    QString command;
    QStringList arguments;
    bool json = false;
    bool help = false;
    bool version = false;
    bool passwordStdin = false;
    bool wait = false;
    bool all = false;
    bool favourites = false;
    bool releaseOnExit = false;
    int count = 1;
    std::optional<int> timeoutSeconds;
    std::optional<int> untilAvailableSeconds;
    QString search;
    QString region;
    QString carrier; // "" (any), "1" 移动, "2" 联通, "3" 电信
    QString exclude;
    QString to;
    QString text;
    LaunchOptions launch; // --hosts, --site-host, --port-offset
};

// Parses the arguments after the program name; nothing, with the message in `error`, on a usage
// error. The commands and the arguments each takes are checked here.
std::optional<CliOptions> parseCliOptions(const QStringList& arguments, QString& error);

QString usageText();

} // namespace lanque::cli
