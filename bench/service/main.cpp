// lanque-bench-service: the local service for the benchmarks, in a process of its own. An SMS
// arrives only when the driver makes it arrive, and two control addresses on the web site let
// the driver do that and make an endpoint fall silent:
//   /bench/deliver?number=N              the SMS of the active order of N arrives now ("1"/"0")
//   /bench/silent?endpoint=/sign/&ms=M   the next request to that endpoint gets nothing for M ms
// The demo user has one favourite receiving project, so that its take page can take numbers, and
// may hold more numbers (and has more money) than the demo service allows, for the many-numbers
// figure. Prints "offset N" (the port offset it took) and "user NAME PASSWORD" once it listens;
// ends on SIGINT or SIGTERM.
//   --latency MS   every reply (the controls' too) is held MS milliseconds: a service far away
//   --silent       connections are accepted and never answered
#include "service/DemoData.h"
#include "service/Dispatcher.h"
#include "service/LocalService.h"
#include "service/ServicePorts.h"
#include "service/ServiceProgram.h"
#include "service/ServiceState.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace lanque::service;

namespace {

// The many-numbers figure holds 50 numbers, and every scenario takes some.
constexpr int HeldNumbers = 100;
constexpr qint64 BalanceCents = 1000000;

int usage()
{
    std::fputs("Usage: lanque-bench-service [--latency MS | --silent]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    ServiceProgram program("lanque-bench-service");
    LocalServiceOptions options;
    options.smsDelayMs = -1;
    if (argc == 2 && std::strcmp(argv[1], "--silent") == 0) {
        options.latencyMs = Fault::UntilStopped;
    } else if (argc == 3 && std::strcmp(argv[1], "--latency") == 0) {
        char* end = nullptr;
        const long ms = std::strtol(argv[2], &end, 10);
        if (end == argv[2] || *end != '\0' || ms < 0 || ms > 60000)
            return usage();
        options.latencyMs = static_cast<int>(ms);
    } else if (argc != 1) {
        return usage();
    }
    LocalService service(options);
    service.state().locked([](ServiceData& data) {
        data.favourites[DemoData::DemoUser] = QStringList{QStringLiteral("1001")};
        data.maxHeldNumbers = HeldNumbers;
        data.accounts.at(DemoData::DemoUser).balanceCents = BalanceCents;
    });
    const std::vector<int> site{ports::Site};
    service.dispatcher().add(
        {"/bench/deliver", site, Access::Open, false, [](const ServiceRequest& request, ServiceState& state) {
             const bool done = state.deliverSmsNow(request.value(QStringLiteral("number")));
             return EndpointReply::text(done ? QStringLiteral("1") : QStringLiteral("0"));
         }});
    service.dispatcher().add(
        {"/bench/silent", site, Access::Open, false, [&service](const ServiceRequest& request, ServiceState&) {
             bool ok = false;
             const int ms = request.value(QStringLiteral("ms")).toInt(&ok);
             const QString endpoint = request.value(QStringLiteral("endpoint"));
             if (!ok || ms <= 0 || endpoint.isEmpty())
                 return EndpointReply::text(QStringLiteral("0"));
             service.answerNothing(endpoint.toStdString(), ms);
             return EndpointReply::text(QStringLiteral("1"));
         }});
    return program.serve(service);
}
