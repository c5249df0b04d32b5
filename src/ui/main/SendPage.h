#pragma once
#include "platform/Worker.h"

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace lanque {

// Page "发短信" of the main window: the sending projects with their favourites loader and their
// search, the send-to numbers of the chosen project and the take options. The number held, the
// text to send and the result grow below the options.
class SendPage : public QWidget {
    Q_OBJECT
  public:
    explicit SendPage(QWidget* parent = nullptr);
    ~SendPage() override;

    // "组合框_发短信_项目列表" and "组合框_发送号码".
    QComboBox* projectList() const { return m_projects; }
    QComboBox* sendToList() const { return m_sendTo; }

    void fillRegionList();

    // sendFavouritesLoader: at first activation and on "刷新".
    void startFavouritesLoader();
    void stopWorkers();
    bool favouritesLoaderRunning() const { return m_favouritesLoader.isRunning(); }

    // The project search of "搜索".
    void searchProjects();

    // Empties the send-to list and, when the selected project item names an id (whatever the
    // brackets hold), lists the project's send-to numbers with the first selected. Callable on
    // the window thread and on a worker.
    void loadSendToNumbers();

  private:
    void buildProjectRows(QVBoxLayout* page);
    void buildOptionsRow();

    QComboBox* m_projects = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_refresh = nullptr;
    QComboBox* m_sendTo = nullptr;
    QComboBox* m_region = nullptr;

    // The row the take options go into, and the area of the number, text and result controls.
    QHBoxLayout* m_optionsRow = nullptr;
    QWidget* m_body = nullptr; // its layout is a QVBoxLayout

    ui::Worker m_favouritesLoader;
};

} // namespace lanque
