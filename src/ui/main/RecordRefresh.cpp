#include "RecordRefresh.h"

#include "platform/ReportView.h"
#include "platform/WindowLock.h"
#include "ui/common/ProgressOverlay.h"

#include <QPointer>
#include <QProgressBar>

namespace lanque {

bool refreshRecordList(QWidget* page, platform::ReportView* list, QProgressBar* progress,
                       const std::function<QString()>& request, const std::function<void(const QString&)>& fill,
                       const std::function<void()>& afterClear)
{
    QPointer<QWidget> self(page);
    platform::WindowLock lock(page);
    list->deleteAllRows();
    progressOverlay::show(progress);
    if (afterClear)
        afterClear();
    if (!progressOverlay::animateBlocking(page, progress))
        return false;
    const QString reply = request();
    if (!self)
        return false;
    fill(reply);
    lock.release();
    progress->hide();
    return true;
}

} // namespace lanque
