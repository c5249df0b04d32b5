#pragma once
#include "core/service/ServiceCalls.h"

#include <QString>

namespace lanque {

// The calls of foreign-number rental and of the records and project applications beside it. The
// rental calls go to the foreign-number server (19001), the rental notice to the 82 server, the
// project application to the 83 server.
namespace rentalCalls {

ServiceCall notice();        // "/xm_gwzy/", no credentials
ServiceCall rentedNumbers(); // "/zyhm/"
// "/syzyhm/": the service spells the key "numer" here.
ServiceCall rentedNumberSms(const QString& number);
ServiceCall countries(); // "/jmss/", no credentials
ServiceCall durations(); // "/cxzyhm/"
// "/qdzyhm/" zyname yfname number: the country item as listed, the duration name, the count.
ServiceCall rent(const QString& country, const QString& durationName, const QString& count);
// "/xfzyhm/" numer yfname.
ServiceCall renew(const QString& number, const QString& durationName);
ServiceCall renewalRecords(); // "/cxzdxfjl/"

ServiceCall smsRecords();         // "/cxdxjl/": the SMS of rented numbers
ServiceCall applicationRecords(); // "/cxsqjl/": the rental orders placed

// "/sq_dx/": a project whose codes the user receives (m, dx, l=1) or sends (m, hm, l=2).
ServiceCall applyReceivingProject(const QString& name, const QString& smsTemplate);
ServiceCall applySendingProject(const QString& name, const QString& sendingNumbers);

} // namespace rentalCalls
} // namespace lanque
