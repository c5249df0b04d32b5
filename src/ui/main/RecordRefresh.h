#pragma once
#include "core/service/ServiceCalls.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QProgressBar;
class QWidget;

namespace lanque {

namespace platform {
class ReportView;
}

// The refresh of a record list, one template for the four record pages: the window held for the
// whole refresh, the list emptied, the progress bar shown (then `afterClear`), the progress
// animation before any request, the request and the rows, the window usable again and
// the bar hidden. `request` gives the call once the animation has run (nothing: no request, the
// reply is ""); `fill` gets its reply. Both run only while the page is still there. A refresh
// asked for while the page's last one still runs does nothing. False when the page went away (or
// its window was closed) meanwhile, or when nothing was done.
QCoro::Task<bool> refreshRecordList(QWidget* page, platform::ReportView* list, QProgressBar* progress,
                                    std::function<std::optional<ServiceCall>()> request,
                                    std::function<void(const QString&)> fill, std::function<void()> afterClear = {});

} // namespace lanque
