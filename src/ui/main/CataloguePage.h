#pragma once
#include "core/service/ServiceCalls.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

namespace lanque {

namespace platform {
class ReportView;
}

// Page "项目列表" of the main window: the project catalogue, its keyword search, the favourites
// view and the menus that add and remove favourites.
class CataloguePage : public QWidget {
    Q_OBJECT
  public:
    explicit CataloguePage(QWidget* parent = nullptr);

    // The full catalogue: "刷新(R)", the super button "项目列表", unticking the favourites box.
    void loadCatalogue();
    // "搜索": the catalogue search with the text as typed.
    void searchCatalogue();
    // The favourites instead of the catalogue.
    void loadFavouritesView();

    // "添加项目" opens the project application window.
    QPushButton* addProjectButton() const { return m_addProject; }

  private:
    void openProjectApplication();
    QCoro::Task<> load(ServiceCall call);
    void rowRightClicked(int row, const QPoint& globalPos);
    void addFavourite();
    void removeFavourite();
    // Adds the project of the selected row to the favourites, or removes it (with the progress
    // animation); one change or load at a time.
    QCoro::Task<> changeFavourite(bool add);
    // The id of the project listed in that row, as the service sent it; "" for no row.
    QString projectId(int row) const { return m_projectIds.value(row); }

    platform::ReportView* m_list = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_addProject = nullptr;
    QCheckBox* m_favouritesBox = nullptr;
    QProgressBar* m_progress = nullptr;
    QMenu* m_addMenu = nullptr;
    QMenu* m_removeMenu = nullptr;
    // The id of each listed project, in row order (the list shows them, the menus act on them).
    QStringList m_projectIds;
    // A load or a favourites change is under way.
    bool m_busy = false;
};

} // namespace lanque
