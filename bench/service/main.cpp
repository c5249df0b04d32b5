// lanque-bench-service: the local service for the benchmarks, in a process of its own. An SMS
// arrives only when the driver makes it arrive, and two control addresses on the web site let
// the driver do that and make an endpoint fall silent:
//   /bench/deliver?number=N              the SMS of the active order of N arrives now ("1"/"0")
//   /bench/silent?endpoint=/sign/&ms=M   the next request to that endpoint gets nothing for M ms
// The demo user has one favourite receiving project, so that its take page can take numbers.
// Prints "offset N" (the port offset it took) and "user NAME PASSWORD" once it listens; ends on
// SIGINT or SIGTERM.
#include "service/DemoData.h"
#include "service/Dispatcher.h"
#include "service/LocalService.h"
#include "service/ServicePorts.h"
#include "service/ServiceProgram.h"
#include "service/ServiceState.h"

using namespace lanque::service;

int main()
{
    ServiceProgram program("lanque-bench-service");
    LocalServiceOptions options;
    options.smsDelayMs = -1;
    LocalService service(options);
    service.state().locked(
        [](ServiceData& data) { data.favourites[DemoData::DemoUser] = QStringList{QStringLiteral("1001")}; });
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
