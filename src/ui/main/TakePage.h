#pragma once
#include "platform/base/Worker.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace lanque {

class CodePoller;
class NumberListView;
class NumberRowMenu;
class RegionLookup;
class ServerChoosers;
class TakeActions;
class TakeControls;

// Page "取号" of the main window: the channel chooser, the project list with its favourites
// loader and its search, the take options and buttons, the number list with its row menu, and
// (hidden) the server choosers. The page owns the workers that use its list: the take worker,
// codePoller and regionLookup.
class TakePage : public QWidget {
    Q_OBJECT
  public:
    explicit TakePage(QWidget* parent = nullptr);
    ~TakePage() override;

    // "组合框_取号_项目列表": ProjectItems or one placeholder.
    QComboBox* projectList() const { return m_projects; }

    // The "&loop=" value of a take: "1" (set at the main window's first activation) or "2".
    QString takeLoopValue() const { return m_takeLoopValue; }
    void setTakeLoopValue(const QString& value) { m_takeLoopValue = value; }

    // Steps of the main window's first activation.
    void fillServerChoosers();
    void fillRegionList();

    // takeFavouritesLoader: at first activation and on "刷新".
    void startFavouritesLoader();
    // Stops every worker of the page.
    void stopWorkers();
    bool favouritesLoaderRunning() const { return m_favouritesLoader.isRunning(); }

    // "超级列表框_取码_列表框" and the take controls.
    NumberListView* numberList() const { return m_numbers; }
    TakeControls* takeControls() const { return m_controls; }
    bool takeWorkerRunning() const;

    // The long-lived workers of the main window that use the number list.
    void startCodePoller();
    void startRegionLookup();
    void stopPollers();
    CodePoller* codePoller() const { return m_codePoller.get(); }
    RegionLookup* regionLookup() const { return m_regionLookup.get(); }

    // The project search of "搜索项目".
    void searchProjects();

  Q_SIGNALS:
    // The channel chooser asks for the window of an alternative channel ("通道2", "国内号", ...).
    void channelWindowRequested(const QString& windowTitle);

  private:
    void buildChannelRow(QVBoxLayout* page);
    void buildProjectRow();
    void buildOptionsRow();
    void buildTakeControls();

    QComboBox* m_channels = nullptr;
    ServerChoosers* m_servers = nullptr;
    QComboBox* m_projects = nullptr;
    QPushButton* m_refresh = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_searchButton = nullptr;
    QComboBox* m_region = nullptr;

    // The rows the take controls go into, and the area of the number list.
    QHBoxLayout* m_projectRow = nullptr;
    QHBoxLayout* m_optionsRow = nullptr;
    QWidget* m_listArea = nullptr; // its layout is a QVBoxLayout

    TakeControls* m_controls = nullptr;
    NumberListView* m_numbers = nullptr;
    TakeActions* m_actions = nullptr;
    NumberRowMenu* m_rowMenu = nullptr;

    QString m_takeLoopValue;
    platform::Worker m_favouritesLoader;
    std::unique_ptr<CodePoller> m_codePoller;
    std::unique_ptr<RegionLookup> m_regionLookup;
};

} // namespace lanque
