// lanque-service: the local stand-in of the service, for the demo and for trying the client.
#include "service/DemoData.h"
#include "service/LocalService.h"
#include "service/ServicePorts.h"

#include "core/Globals.h"

#include <QString>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>

using namespace lanque::service;

namespace {

// The client's build default, so that a fresh build of both finds each other.
constexpr int DefaultPortOffset = 20000;
// An hour: longer than any time-out of the client.
constexpr int MaxLatencyMs = 3600000;

void printUsage()
{
    std::printf("Usage: lanque-service [--port-offset N] [--sms-delay SECONDS] [--latency MS]\n"
                "\n"
                "Runs a stand-in of the service on 127.0.0.1 for the client's demo and tests.\n"
                "\n"
                "  --port-offset N      added to every port (0 to %d; default %d). Ports below 1024\n"
                "                       need root, so a normal user takes an offset of 942 or more.\n"
                "  --sms-delay SECONDS  how long after a take the SMS arrives (default 10)\n"
                "  --latency MS         hold every reply MS milliseconds (0 to %d; default 0), as a\n"
                "                       service far away answers\n"
                "  --help               this text\n",
                ports::MaxOffset, DefaultPortOffset, MaxLatencyMs);
}

// The value is written only on success, so a refused argument leaves the caller's default alone.
// The whole text must be a number: "20x" stops at the 'x', and an empty text leaves end at its
// start.
bool parseInt(const char* text, int low, int high, int& out)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left from an
    // earlier call would make a good number look bad.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // The range is checked while the value is still a long, so the cast below cannot cut it down
    // to a different number.
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool parseSeconds(const char* text, int& outMs)
{
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    // Written as a negation so that "nan", which strtod accepts, is refused as well: every
    // comparison with it is false. "inf" fails at the upper limit.
    if (errno != 0 || end == text || *end != '\0' || !(value >= 0.0) || value > 3600.0)
        return false;
    // Adding a half rounds to the nearest millisecond, as the cast alone cuts off: 1.0006 s gives
    // 1001.1 and so 1001. The limit of 3600 s gives 3600000, which fits an int.
    outMs = static_cast<int>(value * 1000.0 + 0.5);
    return true;
}

// The ports are asked of the running service rather than added up here, so the printed list
// follows its own mapping. Pointer and count let arrays of different lengths share this function.
std::string portList(const LocalService& service, const int* basePorts, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += (i ? " " : "") + std::to_string(service.port(basePorts[i]));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    LocalServiceOptions options;
    options.portOffset = DefaultPortOffset;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help ends the program at once, so options after it are not examined, while a bad option
        // before it has already ended the run with status 2.
        if (arg == "--help" || arg == "-h") {
            printUsage();
            return 0;
        }
        // The option matches only when a value follows, and ++i consumes that value so that the
        // loop does not take it for an option. As the last argument, "--port-offset" falls through
        // to the unknown-option message.
        if (arg == "--port-offset" && i + 1 < argc) {
            if (!parseInt(argv[++i], 0, ports::MaxOffset, options.portOffset)) {
                std::fprintf(stderr, "lanque-service: --port-offset takes a whole number from 0 to %d\n",
                             ports::MaxOffset);
                return 2;
            }
        } else if (arg == "--sms-delay" && i + 1 < argc) {
            if (!parseSeconds(argv[++i], options.smsDelayMs)) {
                std::fprintf(stderr, "lanque-service: --sms-delay takes a number of seconds from 0 to 3600\n");
                return 2;
            }
        } else if (arg == "--latency" && i + 1 < argc) {
            if (!parseInt(argv[++i], 0, MaxLatencyMs, options.latencyMs)) {
                std::fprintf(stderr, "lanque-service: --latency takes a whole number of milliseconds from 0 to %d\n",
                             MaxLatencyMs);
                return 2;
            }
        } else {
            std::fprintf(stderr, "lanque-service: unknown option '%s' (see --help)\n", arg.c_str());
            return 2;
        }
    }

    // Wait for Ctrl+C or a termination request on this thread; the servers' threads started
    // below inherit the blocked signals, so the signal comes here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // This has to come before the service is created, since a thread takes over the signal mask
    // its creator has at that moment. A signal that arrives during the start stays pending until
    // sigwait below picks it up.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    LocalService service(options);
    QString error;
    // A failed start ends with status 1, which a script can tell from the 2 used for bad
    // arguments.
    if (!service.start(&error)) {
        std::fprintf(stderr, "lanque-service: %s\n", error.toLocal8Bit().constData());
        // The hint is printed only where missing rights are a likely cause: offset 941 puts port
        // 82 at 1023 and shows it, offset 942 reaches 1024 and does not.
        if (options.portOffset + 82 < 1024)
            std::fprintf(stderr, "lanque-service: ports below 1024 need root; try --port-offset 10000\n");
        return 1;
    }

    const auto& fixed = lanque::ServerTable::FixedPorts;
    std::printf("lanque-service listens on %s with port offset %d\n", service.host().toLatin1().constData(),
                service.portOffset());
    std::printf("  fixed servers:   %s\n", portList(service, fixed.data(), fixed.size()).c_str());
    std::printf("  number servers:  %s\n",
                portList(service, ports::NumberServers.data(), ports::NumberServers.size()).c_str());
    std::printf("  code servers:    %s\n",
                portList(service, ports::CodeServers.data(), ports::CodeServers.size()).c_str());
    std::printf("  account servers: %s\n",
                portList(service, ports::AccountServers.data(), ports::AccountServers.size()).c_str());
    std::printf("  web site:        http://%s/ (region lookup %s?tel=)\n", service.siteHost().toLatin1().constData(),
                service.regionLookupUrl().toLatin1().constData());
    std::printf("  SMS delay:       %.1f s\n", options.smsDelayMs / 1000.0);
    if (options.latencyMs > 0)
        std::printf("  latency:         %d ms before every reply\n", options.latencyMs);
    std::printf("Demo account: %s (its password is in the README)\n", DemoData::DemoUser.toUtf8().constData());
    std::printf("Press Ctrl+C to stop.\n");
    // Output to a pipe or file is buffered in blocks, and the thread is about to wait for an
    // unlimited time. Without the flush, a script that starts the service might not see these
    // lines until it ends.
    std::fflush(stdout);

    int received = 0;
    // Either signal ends the wait, and which one came makes no difference. Because it is taken
    // here and not in a signal handler, stop() runs as ordinary code and may lock or wait for
    // threads.
    sigwait(&stopSignals, &received);
    service.stop();
    return 0;
}
