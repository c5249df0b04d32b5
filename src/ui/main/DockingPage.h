#pragma once
#include "core/service/ServiceCalls.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QLineEdit;
class QMenu;
class QProgressBar;

namespace lanque {

class DockingFind;
class DockingJoinBox;

namespace platform {
class ReportView;
}

// Page "专属对接" of the main window: the user's exclusive dockings, joining one by the code a card
// merchant gave, deleting and restoring one, copying its code, and the keyword find over the
// project names (sharing the find cursor with the public dockings).
class DockingPage : public QWidget {
    Q_OBJECT
  public:
    DockingPage(DockingFind* find, QWidget* parent = nullptr);

    // Reloads the list: "刷新(R)", the menus' "刷新", the super button "专属对接", a join.
    void reload();

  private:
    QCoro::Task<> load();
    void join(const QString& typedCode);
    QCoro::Task<> joinCode(QString typedCode);
    void deleteSelected();
    void restoreSelected();
    // Deletes or restores the docking of the selected row after its question, and applies a
    // success to the row that still holds that code.
    QCoro::Task<> changeSelected(QString refusal, QString question, ServiceCall (*change)(const QString& code),
                                 std::function<void(int row)> apply);
    void copyCode();
    void rowRightClicked(int row, const QPoint& globalPos);
    QString selectedCode() const;

    DockingFind* m_find = nullptr;
    platform::ReportView* m_list = nullptr;
    QLineEdit* m_keyword = nullptr;
    DockingJoinBox* m_joinBox = nullptr;
    QProgressBar* m_progress = nullptr;
    QMenu* m_activeMenu = nullptr;
    QMenu* m_pausedMenu = nullptr;
    QMenu* m_refreshMenu = nullptr;
    // A load, or a join, delete or restore, is under way (one of each kind at a time).
    bool m_loading = false;
    bool m_changing = false;
};

} // namespace lanque
