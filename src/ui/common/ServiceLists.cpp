#include "ui/common/ServiceLists.h"

#include "core/text/Text.h"
#include "platform/ReportView.h"
#include "ui/common/ServerGet.h"
#include "ui/common/ServiceRows.h"

#include <QComboBox>

#include <optional>

namespace lanque {

QCoro::Task<bool> loadRows(QWidget* window, platform::ReportView* list, ServiceCall call, RowsOfReply rows)
{
    const std::optional<QString> reply = co_await heldWebText(window, call);
    if (!reply)
        co_return false;
    // The window is held while the request waits, so nothing else fills the list meanwhile.
    list->deleteAllRows();
    serviceRows::appendAll(list, rows(*reply));
    co_return true;
}

QCoro::Task<bool> loadItems(QWidget* window, QComboBox* list, ServiceCall call, ItemsOfReply items)
{
    const std::optional<QString> reply = co_await heldWebText(window, call);
    if (!reply)
        co_return false;
    list->clear();
    // A message of any size shows cut, as every service text in a list does.
    for (const QString& item : items(*reply))
        list->addItem(shownText(item));
    list->setCurrentIndex(0);
    co_return true;
}

} // namespace lanque
