/*
 * Loads the publicly offered dockings into a list, filters them by keyword, and lets the user join
 * one by its code. Each load is a coroutine tied to a run object: deleting that object ends the
 * load at its current await, which is how a restart, stopWorkers and the destructor cancel it. A
 * finished load deletes its own run before it emits loaded. Joining has its own busy mark and is
 * independent of the run object.
 */
#include "PublicDockingPage.h"

#include "DockingFind.h"
#include "core/service/DockingRecord.h"
#include "core/service/ServiceCalls.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/ReportView.h"
#include "platform/WindowLock.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/PopupMenu.h"
#include "ui/common/ProgressOverlay.h"
#include "ui/common/ServerGet.h"
#include "ui/common/ServiceRows.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanque {

PublicDockingPage::PublicDockingPage(DockingFind* find, QWidget* parent) : QWidget(parent), m_find(find)
{
    setObjectName(QStringLiteral("公开专属"));
    m_list = platform::named(new platform::ReportView(this), QStringLiteral("超级列表框_公开专属列表"));
    // The fifth column has no title and width 0, so it holds data without showing it. The order
    // must match the cells that docking::publicRows delivers.
    m_list->setColumns({{QStringLiteral("对接码"), 150},
                        {QStringLiteral("项目名称"), 340},
                        {QStringLiteral("价格"), 100},
                        {QStringLiteral("类型"), 100},
                        {QString(), 0},
                        {QStringLiteral("供卡数量"), 300}});
    m_list->setMinimumSize(400, 200);
    m_keyword = platform::named(new QLineEdit(this), QStringLiteral("编辑框_公开搜索"));
    m_keyword->setMinimumWidth(195);
    const auto button = [this](const char* name, const char* text) {
        return namedButton(this, QString::fromUtf8(name), QString::fromUtf8(text));
    };
    QPushButton* filterButton = button("查找", "关键字查找");
    QPushButton* nextButton = button("查找下一个", "查找下一个");
    QPushButton* previousButton = button("查找上一个", "查找上一个");

    auto* row = new QHBoxLayout;
    row->addWidget(
        platform::caption(this, QStringLiteral("透明标签_公开搜索标签2"), QStringLiteral("搜索项目/ID:"), m_keyword));
    row->addWidget(m_keyword);
    row->addWidget(filterButton);
    row->addWidget(nextButton);
    row->addWidget(previousButton);
    row->addStretch(1);
    auto* page = new QVBoxLayout(this);
    page->addWidget(m_list, 1);
    page->addLayout(row);
    m_progress = progressOverlay::create(this, QStringLiteral("进度条7"));

    m_joinMenu = popupMenu::create(this, QStringLiteral("公开加入专属"),
                                   {QStringLiteral("加入专属(J)"), QStringLiteral("刷新(R)")});
    connect(popupMenu::item(m_joinMenu, QStringLiteral("加入专属(J)")), &QAction::triggered, this,
            &PublicDockingPage::joinSelected);
    connect(popupMenu::item(m_joinMenu, QStringLiteral("刷新(R)")), &QAction::triggered, this,
            &PublicDockingPage::startLoader);
    // Filtering reloads the list from the service, while the next and previous buttons search the
    // rows already shown.
    connect(filterButton, &QPushButton::clicked, this, &PublicDockingPage::startLoader);
    // The find cursor is owned elsewhere and shared with another page, so the list to search is
    // passed with each call.
    connect(nextButton, &QPushButton::clicked, this, [this] { m_find->next(m_list, m_keyword->text()); });
    connect(previousButton, &QPushButton::clicked, this, [this] { m_find->previous(m_list, m_keyword->text()); });
    connect(m_list, &platform::ReportView::rowRightClicked, this, &PublicDockingPage::rowRightClicked);
}

PublicDockingPage::~PublicDockingPage()
{
    // Ends the load while the members it uses still exist; the run object, as a child, would
    // otherwise be deleted only after them.
    stopWorkers();
}

void PublicDockingPage::clearKeyword()
{
    m_keyword->clear();
}

void PublicDockingPage::startLoader()
{
    // A new load replaces the one under way, as a restarted loader did.
    stopWorkers();
    // Owned by the page and watched by a QPointer, which turns null by itself on deletion. That is
    // what loaderRunning tests.
    m_loadRun = new QObject(this);
    load(m_loadRun);
}

void PublicDockingPage::stopWorkers()
{
    // The load's awaits are bound to its run: deleting it ends the load at its await.
    delete m_loadRun.data();
}

QCoro::Task<> PublicDockingPage::load(QObject* run)
{
    // Held across every await below, until the explicit release near the end.
    platform::WindowLock lock(this);
    m_list->deleteAllRows();
    progressOverlay::show(m_progress);
    // The bar runs through its steps before the request is sent, so it shows a fixed delay, not
    // the progress of the transfer.
    for (int value = progressOverlay::Step; value <= 100; value += progressOverlay::Step) {
        m_progress->setValue(value);
        // False means the run was deleted during the pause; a newer load may already own the list
        // and the bar, so this one leaves them alone.
        const bool paused = co_await platform::pause(run, progressOverlay::StepPauseMs);
        if (!paused)
            co_return;
    }
    // The keyword is not part of the request: the public list is fetched and then filtered here.
    const std::optional<QString> reply = co_await serviceText(run, calls::publicDockings());
    if (!reply)
        co_return;
    // The window is held, so the keyword cannot change while the records are read.
    serviceRows::appendAll(m_list, docking::publicRows(*reply, m_keyword->text()));
    m_progress->hide();
    // Released by hand, not at the end of the scope, because receivers of loaded expect a usable
    // window.
    lock.release();
    // No await is pending here, so the coroutine carries on. The deletion comes before the signal,
    // so that loaderRunning is already false for its receivers and one of them may start a new
    // load.
    delete run;
    Q_EMIT loaded();
}

void PublicDockingPage::joinSelected()
{
    // The whole cell is read and trimmed; an empty result is turned away in joinCode.
    joinCode(serviceRows::wholeCell(m_list, m_list->selectedRow(), docking::CodeColumn).trimmed());
}

// The code is taken by value because the caller's temporary string is gone by the time the request
// returns.
QCoro::Task<> PublicDockingPage::joinCode(QString code)
{
    if (code.isEmpty() || m_joining)
        co_return;
    // Marks m_joining for the life of this coroutine, so a second join meanwhile returns at the
    // test above.
    const BusyMark busy(this, &m_joining);
    // The reply is shown as it came, whether the service accepted or refused, and the list is not
    // reloaded.
    const std::optional<QString> reply = co_await heldServiceText(this, calls::joinDocking(code));
    if (reply)
        platform::ask(window(), *reply);
}

void PublicDockingPage::rowRightClicked(int row, const QPoint& globalPos)
{
    // A row with a blank code opens no menu, as there would be nothing to join.
    if (!serviceRows::wholeCell(m_list, row, docking::CodeColumn).trimmed().isEmpty())
        popupMenu::popUpAt(m_joinMenu, globalPos);
}

} // namespace lanque
