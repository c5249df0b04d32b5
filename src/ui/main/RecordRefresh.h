#pragma once
#include <QString>

#include <functional>

class QProgressBar;
class QWidget;

namespace lanque {

namespace platform {
class ReportView;
}

// The refresh of a record list, one template for the four record pages: the window held for the
// whole refresh, the list emptied, the progress bar shown (then `afterClear`), the progress
// animation before any request, the request and the rows, the window usable again and
// the bar hidden. `request` runs the call and `fill` gets its reply only while the page still
// exists. False when the page went away meanwhile.
bool refreshRecordList(QWidget* page, platform::ReportView* list, QProgressBar* progress,
                       const std::function<QString()>& request, const std::function<void(const QString&)>& fill,
                       const std::function<void()>& afterClear = {});

} // namespace lanque
