#pragma once
#include "core/service/ServiceCalls.h"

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
    // The progress animation of a load: 20, 40, 60, 80, 100, a pause after each step.
    static constexpr int ProgressStep = 20;
    static constexpr int ProgressStepPauseMs = 100;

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
    void load(const ServiceCall& call);
    // Steps the progress bar with its pauses; false when the page went away meanwhile.
    bool animateProgress();
    void rowRightClicked(int row, const QPoint& globalPos);
    void addFavourite();
    void removeFavourite();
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
};

} // namespace lanque
