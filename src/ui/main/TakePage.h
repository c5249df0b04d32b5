#pragma once
#include <QWidget>

#include <memory>

class QComboBox;
class QVBoxLayout;

namespace lanque {

class CodePoller;
class DesignatedTakeBar;
class ListRelease;
class NumberListView;
class NumberRowMenu;
class NumberRowModel;
class ProjectPicker;
class RegionLookup;
class ServerChoosers;
class TakeActions;
class TakeOptionsBar;

// Page "取号" of the main window, made of its parts: the channel chooser, the project picker
// with the designated take at the end of its row, the take options, the number list with its row
// menu, and (hidden) the server choosers. The page holds the taken numbers (a NumberRowModel) and
// owns what uses them: the batch take, codePoller and regionLookup, all on the window thread and
// bound to the page.
class TakePage : public QWidget {
    Q_OBJECT
  public:
    explicit TakePage(QWidget* parent = nullptr);
    ~TakePage() override;

    ProjectPicker* projectPicker() const { return m_picker; }
    // "组合框_取号_项目列表": ProjectItems or one placeholder.
    QComboBox* projectList() const;

    // The "&loop=" value of a take: "1" (set at the main window's first activation) or "2".
    QString takeLoopValue() const;
    void setTakeLoopValue(const QString& value);

    // Steps of the main window's first activation.
    void fillServerChoosers();
    void fillRegionList();

    // takeFavouritesLoader: at first activation and on "刷新".
    void startFavouritesLoader();
    bool favouritesLoaderRunning() const;
    // Stops the loops of the page: each returns at its next await.
    void stopWorkers();

    NumberRowModel* numbers() const { return m_rows; }
    NumberListView* numberList() const { return m_list; }
    bool takeWorkerRunning() const;
    // Whether the whole list is being released or blacklisted.
    bool listReleaseRunning() const;

    // The long-lived loops of the main window that use the held numbers.
    void startCodePoller();
    void startRegionLookup();
    CodePoller* codePoller() const { return m_codePoller.get(); }
    RegionLookup* regionLookup() const { return m_regionLookup.get(); }

  Q_SIGNALS:
    // The channel chooser asks for the window of an alternative channel ("通道2", "国内号", ...).
    void channelWindowRequested(const QString& windowTitle);

  private:
    QWidget* buildChannelRow();

    ProjectPicker* m_picker = nullptr;
    DesignatedTakeBar* m_designated = nullptr;
    TakeOptionsBar* m_options = nullptr;
    NumberRowModel* m_rows = nullptr;
    NumberListView* m_list = nullptr;
    ListRelease* m_release = nullptr;
    TakeActions* m_actions = nullptr;
    NumberRowMenu* m_rowMenu = nullptr;
    ServerChoosers* m_servers = nullptr;
    std::unique_ptr<CodePoller> m_codePoller;
    std::unique_ptr<RegionLookup> m_regionLookup;
};

} // namespace lanque
