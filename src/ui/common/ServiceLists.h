#pragma once
#include "core/service/ServiceCalls.h"
#include "platform/base/Async.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QWidget;

namespace lanque {

namespace platform {
class ReportView;
}

using RowsOfReply = std::function<QList<QStringList>(const QString&)>;
using ItemsOfReply = std::function<QStringList(const QString&)>;

// Lists filled from one web fetch of the service, with the window held for the request. Each is
// false when the window went away (or was closed) meanwhile.

// Empties the list and adds the rows read from the reply.
QCoro::Task<bool> loadRows(QWidget* window, platform::ReportView* list, ServiceCall call, RowsOfReply rows);

// Empties the list, adds the items read from the reply and selects the first.
QCoro::Task<bool> loadItems(QWidget* window, QComboBox* list, ServiceCall call, ItemsOfReply items);

} // namespace lanque
