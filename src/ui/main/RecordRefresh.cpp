#include "RecordRefresh.h"

#include "platform/ReportView.h"
#include "platform/WindowLock.h"
#include "ui/common/ProgressOverlay.h"
#include "ui/common/ServerGet.h"

#include <QPointer>
#include <QProgressBar>

namespace lanque {

namespace {
// Marks the page while its refresh runs; the mark goes with the refresh, however it ends, unless
// the page went first.
const char* const Refreshing = "recordRefreshRunning";

class RefreshMark {
  public:
    explicit RefreshMark(QWidget* page) : m_page(page) { page->setProperty(Refreshing, true); }
    ~RefreshMark()
    {
        if (m_page)
            m_page->setProperty(Refreshing, false);
    }
    RefreshMark(const RefreshMark&) = delete;
    RefreshMark& operator=(const RefreshMark&) = delete;

  private:
    QPointer<QWidget> m_page;
};
} // namespace

QCoro::Task<bool> refreshRecordList(QWidget* page, platform::ReportView* list, QProgressBar* progress,
                                    std::function<std::optional<ServiceCall>()> request,
                                    std::function<void(const QString&)> fill, std::function<void()> afterClear)
{
    // The window is held while a refresh runs, so only a call of the program can get here twice.
    if (page->property(Refreshing).toBool())
        co_return false;
    const RefreshMark mark(page);
    platform::WindowLock lock(page);
    list->deleteAllRows();
    progressOverlay::show(progress);
    if (afterClear)
        afterClear();
    const bool stepped = co_await progressOverlay::animate(page, progress);
    if (!stepped)
        co_return false;
    QString reply;
    if (const std::optional<ServiceCall> call = request()) {
        const std::optional<QString> answer = co_await serviceText(page, *call);
        if (!answer)
            co_return false;
        reply = *answer;
    }
    fill(reply);
    lock.release();
    progress->hide();
    co_return true;
}

} // namespace lanque
