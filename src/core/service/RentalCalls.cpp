/*
 * Describes the requests for number rental and project applications without sending them. Three
 * private builders fill a ServiceCall: rentalCall for the foreign-number server, openCall for
 * requests without credentials, and applicationCall for the two kinds of project application. The
 * public functions choose a builder and add their path and keys, so the server and sign-in choices
 * stay in one place.
 */
#include "core/service/RentalCalls.h"

namespace lanque::rentalCalls {

namespace {
const QString NumberKey = QStringLiteral("numer"); // sic: the service's spelling
const QString DurationKey = QStringLiteral("yfname");
const QString ApplicationPath = QStringLiteral("/sq_dx/");
const QString NameKey = QStringLiteral("m");
const QString KindKey = QStringLiteral("l");

// Leaves signedIn at its default, unlike openCall. The keys are taken by value and moved into the
// call, so a temporary list is not copied again.
ServiceCall rentalCall(const QString& path, RequestKeys keys = {})
{
    ServiceCall made;
    made.server = &ServerTable::addr19001;
    made.path = path;
    made.keys = std::move(keys);
    return made;
}

ServiceCall openCall(ServerAddress server, const QString& path)
{
    ServiceCall made;
    made.server = server;
    made.path = path;
    // Has to be cleared explicitly; this flag is what sets these calls apart from the rental ones.
    made.signedIn = false;
    return made;
}

ServiceCall applicationCall(RequestKeys keys)
{
    ServiceCall made;
    made.server = &ServerTable::addr83;
    made.path = ApplicationPath;
    made.keys = std::move(keys);
    return made;
}
} // namespace

ServiceCall notice()
{
    return openCall(&ServerTable::addr82, QStringLiteral("/xm_gwzy/"));
}

ServiceCall rentedNumbers()
{
    return rentalCall(QStringLiteral("/zyhm/"));
}

ServiceCall rentedNumberSms(const QString& number)
{
    return rentalCall(QStringLiteral("/syzyhm/"), {{NumberKey, number}});
}

ServiceCall countries()
{
    // Uses the same server as the rental calls but goes through openCall, since the country list
    // is asked for without credentials. Switching to rentalCall would change that.
    return openCall(&ServerTable::addr19001, QStringLiteral("/jmss/"));
}

ServiceCall durations()
{
    return rentalCall(QStringLiteral("/cxzyhm/"));
}

ServiceCall rent(const QString& country, const QString& durationName, const QString& count)
{
    // The rent spells its count key "number", unlike the number key of the other calls.
    return rentalCall(
        QStringLiteral("/qdzyhm/"),
        {{QStringLiteral("zyname"), country}, {DurationKey, durationName}, {QStringLiteral("number"), count}});
}

ServiceCall renew(const QString& number, const QString& durationName)
{
    // The number goes under the "numer" key here, while rent uses "number" for a count; the two
    // must not be merged.
    return rentalCall(QStringLiteral("/xfzyhm/"), {{NumberKey, number}, {DurationKey, durationName}});
}

ServiceCall renewalRecords()
{
    return rentalCall(QStringLiteral("/cxzdxfjl/"));
}

ServiceCall smsRecords()
{
    return rentalCall(QStringLiteral("/cxdxjl/"));
}

ServiceCall applicationRecords()
{
    return rentalCall(QStringLiteral("/cxsqjl/"));
}

ServiceCall applyReceivingProject(const QString& name, const QString& smsTemplate)
{
    // Both applications share one path, so the kind value tells them apart: "1" goes with the SMS
    // template under "dx", "2" with the sending numbers under "hm".
    return applicationCall({{NameKey, name}, {QStringLiteral("dx"), smsTemplate}, {KindKey, QStringLiteral("1")}});
}

ServiceCall applySendingProject(const QString& name, const QString& sendingNumbers)
{
    return applicationCall({{NameKey, name}, {QStringLiteral("hm"), sendingNumbers}, {KindKey, QStringLiteral("2")}});
}

} // namespace lanque::rentalCalls
