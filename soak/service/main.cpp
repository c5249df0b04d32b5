// lanque-soak-service: the local service for the soak run, in a process of its own. An SMS
// arrives only when the soak makes it arrive, with the code the soak chose for that number:
//   /soak/deliver?number=N&code=C   the SMS of the active order of N arrives now, with the code C
//                                   (digits only) as its first run of digits ("1"/"0")
// The demo user has one favourite receiving project, so that its take page can take numbers, and
// a balance that an hour of SMS does not use up. Prints "offset N" (the port offset it took) and
// "user NAME PASSWORD" once it listens; ends on SIGINT or SIGTERM.
#include "service/DemoData.h"
#include "service/Dispatcher.h"
#include "service/LocalService.h"
#include "service/ServicePorts.h"
#include "service/ServiceProgram.h"
#include "service/ServiceState.h"

#include <QRegularExpression>

using namespace lanque::service;

namespace {
// Ten million yuan: an SMS costs 0.50.
constexpr qint64 SoakBalanceCents = 1'000'000'000;
} // namespace

int main()
{
    ServiceProgram program("lanque-soak-service");
    LocalServiceOptions options;
    options.smsDelayMs = -1;
    LocalService service(options);
    service.state().locked([](ServiceData& data) {
        data.favourites[DemoData::DemoUser] = QStringList{QStringLiteral("1001")};
        data.accounts[DemoData::DemoUser].balanceCents = SoakBalanceCents;
    });
    const std::vector<int> site{ports::Site};
    service.dispatcher().add(
        {"/soak/deliver", site, Access::Open, false, [](const ServiceRequest& request, ServiceState& state) {
             static const QRegularExpression digits(QStringLiteral("\\A[0-9]{4,12}\\z"));
             const QString code = request.value(QStringLiteral("code"));
             if (!digits.match(code).hasMatch())
                 return EndpointReply::text(QStringLiteral("0"));
             const QString sms = QStringLiteral("【某网站】您的验证码是%1，5分钟内有效，请勿泄露。").arg(code);
             const bool done = state.deliverSmsNow(request.value(QStringLiteral("number")), sms);
             return EndpointReply::text(done ? QStringLiteral("1") : QStringLiteral("0"));
         }});
    return program.serve(service);
}
