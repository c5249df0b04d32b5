/*
 * Hands RecordListWindow a title, a size, three columns, the service call and the function that
 * makes rows of a reply, and adds no behaviour itself.
 */
#include "ui/account/RentalSmsRecordsWindow.h"

#include "core/service/RentalCalls.h"
#include "core/service/RentalReplies.h"

namespace lanque {

RentalSmsRecordsWindow::RentalSmsRecordsWindow(QWidget* parent)
    : RecordListWindow(
          {QStringLiteral("短信记录"),
           662,
           370,
           {{QStringLiteral("手机号"), 150}, {QStringLiteral("短信内容"), 330}, {QStringLiteral("时间"), 150}},
           rentalCalls::smsRecords(),
           rentalReplies::smsRows},
          parent)
{
}

} // namespace lanque
