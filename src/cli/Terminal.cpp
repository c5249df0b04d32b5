/*
 * Reads a password from the terminal or stdin, and turns SIGINT and SIGTERM into a callback on the
 * event loop. The signal handler and InterruptWatch share one process-wide pipe, so only one watch
 * should exist at a time.
 */
#include "cli/Terminal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace lanque::cli {

namespace {
int interruptPipe[2] = {-1, -1};

extern "C" void onInterrupt(int)
{
    const char byte = 1;
    // Nothing else is safe in a signal handler.
    [[maybe_unused]] const auto written = ::write(interruptPipe[1], &byte, 1);
}

// Reads a byte at a time, so nothing after the line feed is consumed. An empty line gives an empty
// text, while end of input before any byte gives nothing; "abc" and CR LF give "abc".
std::optional<QString> readLine(int fd)
{
    std::string line;
    char c = 0;
    for (;;) {
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            return std::nullopt;
        if (got <= 0)
            return line.empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(line));
        if (c == '\n')
            break;
        line += c;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}
} // namespace

std::optional<QString> readPassword(bool fromStdin)
{
    if (fromStdin)
        return readLine(STDIN_FILENO);
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (tty < 0)
        return std::nullopt;
    const char prompt[] = "密码：";
    [[maybe_unused]] auto shown = ::write(tty, prompt, sizeof prompt - 1);
    termios saved{};
    const bool isTerminal = ::tcgetattr(tty, &saved) == 0;
    if (isTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    std::optional<QString> password = readLine(tty);
    // Reached also when the read was interrupted, so echo comes back after Ctrl-C at the prompt.
    if (isTerminal)
        ::tcsetattr(tty, TCSAFLUSH, &saved);
    shown = ::write(tty, "\n", 1);
    ::close(tty);
    return password;
}

InterruptWatch::InterruptWatch(std::function<void()> interrupted, QObject* parent)
    : QObject(parent), m_interrupted(std::move(interrupted))
{
    // Non-blocking at both ends: the handler cannot hang on a full pipe, and the draining loop
    // below stops once the pipe is empty. If no pipe can be made, the signals keep their earlier
    // handling.
    if (::pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(interruptPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Signals that arrive before the loop gets here are drained together and lead to a single
        // call.
        while (::read(interruptPipe[0], bytes, sizeof bytes) > 0) {
        }
        if (m_interrupted)
            m_interrupted();
    });
    // The flags stay zero, without SA_RESTART, so a signal makes a blocked read fail with EINTR,
    // which readLine relies on.
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

InterruptWatch::~InterruptWatch()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

} // namespace lanque::cli
