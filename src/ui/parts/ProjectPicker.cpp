/*
 * Builds the project row and fills its list from one of two coroutines: a search for the typed
 * text, or a load of the favourites. Both hold the window, pause, send a request and replace the
 * items, giving up when an await returns nothing. The search is bound to the picker. The load is
 * bound to a run object of its own, so deleting that object cancels the load alone and the pointer
 * to it doubles as the running flag.
 */
#include "ui/parts/ProjectPicker.h"

#include "core/text/Text.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/WindowLock.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/ServerGet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace lanque {

ProjectPicker::Names ProjectPicker::takePageNames()
{
    Names names;
    names.caption = QStringLiteral("透明标签15");
    names.captionText = QStringLiteral("收藏项目");
    names.list = QStringLiteral("组合框_取号_项目列表");
    names.listWidth = 379;
    names.refresh = QStringLiteral("按钮_取号刷新");
    names.search = QStringLiteral("编辑框1");
    names.searchHint = QStringLiteral("ID/关键字");
    names.searchWidth = 72;
    names.searchButton = QStringLiteral("按钮");
    names.searchButtonText = QStringLiteral("搜索项目");
    return names;
}

ProjectPicker::Names ProjectPicker::sendPageNames()
{
    Names names;
    names.caption = QStringLiteral("透明标签21");
    names.captionText = QStringLiteral("收藏项目：");
    names.list = QStringLiteral("组合框_发短信_项目列表");
    names.listWidth = 616;
    names.refresh = QStringLiteral("按钮_发短信刷新");
    names.search = QStringLiteral("编辑框3");
    names.searchHint = QStringLiteral("项目ID/关键字");
    names.searchWidth = 130;
    names.searchButton = QStringLiteral("按钮4");
    names.searchButtonText = QStringLiteral("搜索");
    // Moves the refresh button to the end of the row, which the constructor reads while filling
    // the layout.
    names.refreshLast = true;
    return names;
}

ProjectPicker::ProjectPicker(ProjectListKind kind, const Names& names, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    m_list = platform::named(new QComboBox(this), names.list);
    m_list->setMinimumWidth(names.listWidth);
    // Keeps long project names from widening the row; the minimum width set above governs instead.
    m_list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_refresh = namedButton(this, names.refresh, QStringLiteral("刷新"));
    m_search = platform::named(new QLineEdit(this), names.search);
    m_search->setMinimumWidth(names.searchWidth);
    m_search->setPlaceholderText(names.searchHint);
    m_search->setAccessibleName(QStringLiteral("项目ID或关键字"));
    m_searchButton = namedButton(this, names.searchButton, names.searchButtonText);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(platform::caption(this, names.caption, names.captionText, m_list));
    row->addWidget(m_list);
    if (!names.refreshLast)
        row->addWidget(m_refresh);
    row->addWidget(m_search);
    row->addWidget(m_searchButton);
    if (names.refreshLast)
        row->addWidget(m_refresh);

    connect(m_refresh, &QPushButton::clicked, this, &ProjectPicker::startFavouritesLoader);
    connect(m_searchButton, &QPushButton::clicked, this, &ProjectPicker::search);
    // activated: only a choice of the user; searches and loads fill the list themselves.
    connect(m_list, &QComboBox::activated, this, &ProjectPicker::projectActivated);
}

ProjectPicker::~ProjectPicker()
{
    stopWorkers();
}

QString ProjectPicker::currentItem() const
{
    return m_list->currentText();
}

QString ProjectPicker::projectId() const
{
    return projectItem::id(currentItem());
}

bool ProjectPicker::projectChosen() const
{
    return projectItem::isChosen(currentItem());
}

void ProjectPicker::fill(QComboBox* list, const QStringList& items)
{
    list->clear();
    list->addItems(items);
    // -1 leaves an empty list without a current item. Setting the index from code does not emit
    // activated, so no user choice is reported.
    list->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

void ProjectPicker::startFavouritesLoader()
{
    // A new load replaces the one under way, as a restarted loader did.
    stopWorkers();
    // A child of the picker, so a load still waiting also ends when the picker is destroyed.
    m_favouritesRun = new QObject(this);
    loadFavourites(m_favouritesRun);
}

void ProjectPicker::stopWorkers()
{
    // The load's awaits are bound to its run: deleting it ends the load at its await.
    delete m_favouritesRun.data();
}

void ProjectPicker::search()
{
    // The task is dropped rather than awaited: the coroutine runs on by itself after this returns.
    searchTyped();
}

QCoro::Task<> ProjectPicker::searchTyped()
{
    // Copied before the first await, so typing during the wait does not change what is searched.
    const QString text = removeBlanks(m_search->text());
    if (text.isEmpty()) {
        platform::ask(window(), QStringLiteral("请输入项目ID或关键字"));
        co_return;
    }
    // The window is held while a search waits, so only a call of the program can get here twice.
    if (m_searching)
        co_return;
    // Lives in the coroutine's frame until any of the returns below. The lock is declared later
    // and so is destroyed first.
    const BusyMark busy(this, &m_searching);
    m_list->clear();
    platform::WindowLock lock(this);
    const bool paused = co_await platform::pause(this, RequestPauseMs);
    if (!paused)
        co_return;
    const std::optional<QString> reply = co_await serviceText(this, calls::projectSearch(text));
    if (!reply)
        co_return;
    fill(m_list, searchListItems(*reply, m_kind));
    Q_EMIT searched();
}

QCoro::Task<> ProjectPicker::loadFavourites(QObject* run)
{
    platform::WindowLock lock(this);
    const bool paused = co_await platform::pause(run, RequestPauseMs);
    if (!paused)
        co_return;
    // Emptied only after the pause: a load cancelled during the pause leaves the old items in
    // place, unlike a search, which empties the list at once.
    m_list->clear();
    const std::optional<QString> reply = co_await serviceText(run, calls::favourites(m_kind));
    if (!reply)
        co_return;
    fill(m_list, favouriteListItems(*reply, m_kind));
    // The step may end the run (a new load, the page going): nothing of the picker is touched
    // after it.
    const QPointer<QObject> ending(run);
    if (m_afterFavourites)
        m_afterFavourites();
    // If the step started a new load, this run is already deleted and the pointer is null, so the
    // new run stays. Otherwise the delete ends this run and marks the loader as idle.
    delete ending.data();
}

} // namespace lanque
