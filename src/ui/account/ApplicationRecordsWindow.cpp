/*
 * Sets up the shared RecordListWindow as a table of rental applications, purely through
 * constructor arguments: title, dimensions, seven columns, service call and reply parser.
 */
#include "ui/account/ApplicationRecordsWindow.h"

#include "core/service/RentalCalls.h"
#include "core/service/RentalReplies.h"

namespace lanque {

// The call value is built on construction, while rentalReplies::applicationRows is passed on as a
// function and not run here.
ApplicationRecordsWindow::ApplicationRecordsWindow(QWidget* parent)
    : RecordListWindow({QStringLiteral("申请记录"),
                        679,
                        370,
                        {{QStringLiteral("订单号"), 120},
                         {QStringLiteral("国家"), 70},
                         {QStringLiteral("月份"), 70},
                         {QStringLiteral("订购数量"), 70},
                         {QStringLiteral("支付金额"), 80},
                         {QStringLiteral("状态"), 80},
                         {QStringLiteral("申请时间"), 160}},
                        rentalCalls::applicationRecords(),
                        rentalReplies::applicationRows},
                       parent)
{
}

} // namespace lanque
