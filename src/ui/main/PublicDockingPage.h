#pragma once
#include <QCoro/QCoroTask>
#include <QPointer>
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
    // publicDockingLoader: holds the window, steps the progress bar, loads the public list and
    // fills it, then lets go of the window and reports `loaded`. A load under way is replaced.
    void startLoader();
    bool loaderRunning() const { return !m_loadRun.isNull(); }
    // Ends the load under way at once.
    void stopWorkers();

  Q_SIGNALS:
    // The loader has ended and the window is usable again.
    void loaded();

  private:
    QCoro::Task<> load(QObject* run);
    void joinSelected();
    QCoro::Task<> joinCode(QString code);
    void rowRightClicked(int row, const QPoint& globalPos);

    DockingFind* m_find = nullptr;
    platform::ReportView* m_list = nullptr;
    QLineEdit* m_keyword = nullptr;
    QProgressBar* m_progress = nullptr;
    QMenu* m_joinMenu = nullptr;
    // The load under way: its awaits are bound to it.
    QPointer<QObject> m_loadRun;
    bool m_joining = false;
};

} // namespace lanque
