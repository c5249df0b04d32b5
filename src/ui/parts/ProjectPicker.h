#pragma once
#include "core/service/ProjectItem.h"
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lanque {

// The row that picks a project on the take and send pages (and the channel windows): the caption,
// the project list with the favourites (or the search results), "刷新" to reload the favourites,
// the search box and its button. Owns the favourites loader. Reports with signals; knows nothing
// of the page it stands on.
class ProjectPicker : public QWidget {
    Q_OBJECT
  public:
    // The pause before a search or a favourites load sends its request.
    static constexpr int RequestPauseMs = 300;

    // The names and texts of the row's controls on one page.
    struct Names {
        QString caption;
        QString captionText;
        QString list;
        int listWidth = 0;
        QString refresh;
        QString search;
        QString searchHint;
        int searchWidth = 0;
        QString searchButton;
        QString searchButtonText;
        bool refreshLast = false; // "刷新" after the search button instead of after the list
    };
    static Names takePageNames();
    static Names sendPageNames();

    ProjectPicker(ProjectListKind kind, const Names& names, QWidget* parent = nullptr);
    ~ProjectPicker() override;

    QComboBox* list() const { return m_list; }
    QString currentItem() const;
    // The id text of the chosen item, and whether it is a project (an id of at least 1000).
    QString projectId() const;
    bool projectChosen() const;

    // Empties `list`, adds the items and selects the first.
    static void fill(QComboBox* list, const QStringList& items);

    // The favourites loader: holds the window, waits the pause, empties the list, loads the
    // favourites of the picker's kind and fills the list last record first (or with its
    // placeholder), runs the after-favourites step, and lets go of the window. A load under way
    // is replaced.
    void startFavouritesLoader();
    bool favouritesLoaderRunning() const { return !m_favouritesRun.isNull(); }
    // Ends the load under way at once.
    void stopWorkers();
    // A step that runs on the window thread once the list is filled, while the window is still
    // held (the send page loads the send-to numbers of the first project there).
    void setAfterFavourites(std::function<void()> step) { m_afterFavourites = std::move(step); }

    // The project search of the search button, on the window thread. Every blank is removed from
    // the search text; when nothing remains, "请输入项目ID或关键字" is shown and nothing sent.
    // Else the list is emptied and, with the window held, after the pause the search's items of
    // the picker's kind fill the list (or its placeholder), the first selected; `searched` is
    // emitted while the window is still held.
    void search();

  Q_SIGNALS:
    // A search filled the list; the window is still held until the receivers return.
    void searched();
    // The user chose an item of the list.
    void projectActivated();

  private:
    QCoro::Task<> searchTyped();
    QCoro::Task<> loadFavourites(QObject* run);

    ProjectListKind m_kind;
    QComboBox* m_list = nullptr;
    QPushButton* m_refresh = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_searchButton = nullptr;
    std::function<void()> m_afterFavourites;
    // The favourites load under way: its awaits are bound to it.
    QPointer<QObject> m_favouritesRun;
    bool m_searching = false;
};

} // namespace lanque
