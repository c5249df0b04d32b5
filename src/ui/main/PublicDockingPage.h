#pragma once
#include "platform/base/Worker.h"

#include <QWidget>

class QLineEdit;
class QMenu;
class QProgressBar;

namespace lanque {

class DockingFind;

namespace platform {
class ReportView;
}

// Page "公开专属" of the main window: the dockings merchants published, filtered by a keyword
// (case counts), joined from the list, and found by keyword (case ignored) with the find cursor
// shared with the own dockings.
class PublicDockingPage : public QWidget {
    Q_OBJECT
  public:
    PublicDockingPage(DockingFind* find, QWidget* parent = nullptr);
    ~PublicDockingPage() override;

    // Empties the keyword box (the super button "公开专属" does so before it loads).
    void clearKeyword();
    // publicDockingLoader, on a worker: holds the window, steps the progress bar, loads the
    // public list and fills it through the window thread, then lets go of the window and
    // reports `loaded`.
    void startLoader();
    bool loaderRunning() const { return m_loader.isRunning(); }
    void stopWorkers() { m_loader.stopAndWait(); }

  Q_SIGNALS:
    // The loader has ended and the window is usable again.
    void loaded();

  private:
    void load();
    void joinSelected();
    void rowRightClicked(int row, const QPoint& globalPos);

    DockingFind* m_find = nullptr;
    platform::ReportView* m_list = nullptr;
    QLineEdit* m_keyword = nullptr;
    QProgressBar* m_progress = nullptr;
    QMenu* m_joinMenu = nullptr;
    platform::Worker m_loader;
};

} // namespace lanque
