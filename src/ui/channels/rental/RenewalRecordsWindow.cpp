/*
 * Hands the list window base its whole definition; renewalRecords() is called here, while
 * renewalRows is passed uncalled.
 */
#include "ui/channels/rental/RenewalRecordsWindow.h"

#include "core/service/RentalCalls.h"
#include "core/service/RentalReplies.h"

namespace lanque {

RenewalRecordsWindow::RenewalRecordsWindow(QWidget* parent)
    : RecordListWindow({QStringLiteral("续费记录"),
                        613,
                        450,
                        {{QStringLiteral("账号"), 100},
                         {QStringLiteral("国家"), 80},
                         {QStringLiteral("手机号"), 130},
                         {QStringLiteral("续费时长"), 90},
                         {QStringLiteral("续费时间"), 170}},
                        rentalCalls::renewalRecords(),
                        rentalReplies::renewalRows},
                       parent)
{
    // Blocks the parent window and its ancestors while this one is shown; it is set before showing
    // because a visible window would not pick it up.
    setWindowModality(Qt::WindowModal);
}

} // namespace lanque
