/*
 * Shows the project list and lets the user search it, switch to favourites and change them by
 * right click. The buttons and the tick box each pick a ServiceCall and hand it to load(), which
 * empties the list, plays the progress steps, awaits the reply and appends its rows. m_projectIds
 * runs parallel to the list rows, so both must change together. m_busy is shared by load() and
 * changeFavourite(), so one turns away while the other is waiting.
 */
#include "CataloguePage.h"

#include "core/service/CatalogueRecord.h"
#include "core/service/ProjectItem.h"
#include "core/text/Text.h"
#include "core/text/WholeNumber.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/ReportView.h"
#include "platform/WindowLock.h"
#include "ui/account/ProjectApplicationDialog.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/PopupMenu.h"
#include "ui/common/ProgressOverlay.h"
#include "ui/common/ServerGet.h"
#include "ui/common/ServiceRows.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanque {

namespace {
const QString FavouriteMark = QStringLiteral("√");
// Zero-based index of the "收藏" column set up in the constructor; it has to follow any change to
// the column order there.
constexpr int FavouriteColumn = 4;
} // namespace

CataloguePage::CataloguePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("项目列表"));
    m_list = platform::named(new platform::ReportView(this), QStringLiteral("超级列表框_项目列表_收短信"));
    m_list->setColumns({{QStringLiteral("项目ID"), 100},
                        {QStringLiteral("名称"), 400},
                        {QStringLiteral("价格"), 150},
                        {QStringLiteral("类型"), 120},
                        {QStringLiteral("收藏"), 200}});
    m_list->setMinimumSize(400, 200);
    m_search = platform::named(new QLineEdit(this), QStringLiteral("编辑框_项目列表_收短信_搜索项目"));
    m_search->setMinimumWidth(195);
    m_searchButton = namedButton(this, QStringLiteral("按钮_项目列表_收短信_搜索"), QStringLiteral("搜索"));
    m_refresh = namedButton(this, QStringLiteral("按钮_项目列表_收短信_刷新"), QStringLiteral("刷新(R)"));
    m_refresh->setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));
    m_addProject = namedButton(this, QStringLiteral("超级按钮1"), QStringLiteral("添加项目"));
    m_favouritesBox = platform::named(new QCheckBox(QStringLiteral("查看已收藏项目列表"), this),
                                      QStringLiteral("选择框_已收藏项目列表"));

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(platform::caption(this, QStringLiteral("透明标签_项目列表_收短信_搜索标签"),
                                           QStringLiteral("搜索项目/ID:"), m_search));
    searchRow->addWidget(m_search);
    searchRow->addWidget(m_searchButton);
    searchRow->addWidget(m_refresh);
    searchRow->addWidget(m_addProject);
    searchRow->addWidget(m_favouritesBox);
    searchRow->addStretch(1);
    auto* page = new QVBoxLayout(this);
    page->addWidget(m_list, 1);
    page->addLayout(searchRow);

    // The loading indicator lies over the list while a load runs.
    m_progress = platform::named(new QProgressBar(this), QStringLiteral("进度条1"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    // The bar belongs to no layout, which is what lets it lie over the list; its place is fixed
    // and does not follow a resize.
    m_progress->setGeometry(204, 148, 591, 16);
    m_progress->hide();

    m_addMenu = popupMenu::create(this, QStringLiteral("短信收藏项目"), {QStringLiteral("收藏(S)")});
    m_removeMenu = popupMenu::create(this, QStringLiteral("取消收藏项目"), {QStringLiteral("取消收藏(A)")});
    connect(popupMenu::item(m_addMenu, QStringLiteral("收藏(S)")), &QAction::triggered, this,
            &CataloguePage::addFavourite);
    connect(popupMenu::item(m_removeMenu, QStringLiteral("取消收藏(A)")), &QAction::triggered, this,
            &CataloguePage::removeFavourite);

    connect(m_refresh, &QPushButton::clicked, this, &CataloguePage::loadCatalogue);
    connect(m_searchButton, &QPushButton::clicked, this, &CataloguePage::searchCatalogue);
    // Uses clicked, which setChecked() does not emit. With toggled, the setChecked(false) in
    // loadCatalogue() would start a second load from here.
    connect(m_favouritesBox, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked)
            loadFavouritesView();
        else
            loadCatalogue();
    });
    connect(m_list, &platform::ReportView::rowRightClicked, this, &CataloguePage::rowRightClicked);
    connect(m_addProject, &QPushButton::clicked, this, [this] { openProjectApplication(); });
}

void CataloguePage::openProjectApplication()
{
    // Modal over the main window; it goes with its parent, and deletes itself once answered.
    auto* dialog = new ProjectApplicationDialog(window());
    // The dialog is created with new and no pointer is kept, so closing it is what frees it before
    // the main window goes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    platform::dialogResult(dialog);
}

void CataloguePage::loadCatalogue()
{
    m_favouritesBox->setChecked(false);
    load(calls::catalogue());
}

void CataloguePage::searchCatalogue()
{
    const QString text = m_search->text();
    // Only a truly empty field is refused; a text of spaces is searched as typed.
    if (text.isEmpty()) {
        platform::ask(window(), QStringLiteral("请输入搜索内容"));
        return;
    }
    m_favouritesBox->setChecked(false);
    load(calls::projectSearch(text));
}

// Leaves the tick box as it is: when the box's own click leads here it is already ticked, and that
// tick later selects the remove menu.
void CataloguePage::loadFavouritesView()
{
    load(calls::favourites(ProjectListKind::Take));
}

// Takes the call by value because the coroutine outlives its caller's statement: the copy stays in
// the frame while the animation and the request wait.
QCoro::Task<> CataloguePage::load(ServiceCall call)
{
    // The window is held while a load waits, so only a call of the program can get here twice.
    if (m_busy)
        co_return;
    // Nothing else in this class clears m_busy, so the mark must live until the coroutine ends,
    // early returns included.
    const BusyMark busy(this, &m_busy);
    // Rows and ids are emptied before the first await, so no row of the old view can be matched
    // with an id of the new one.
    m_list->deleteAllRows();
    m_projectIds.clear();
    platform::WindowLock lock(this);
    m_progress->show();
    m_progress->raise();
    const bool stepped = co_await progressOverlay::animate(this, m_progress);
    // False means the page went or its window was closed, so the coroutine ends without using its
    // members again.
    if (!stepped)
        co_return;
    const std::optional<QString> reply = co_await serviceText(this, call);
    if (!reply)
        co_return;
    m_progress->setValue(m_progress->maximum());
    for (const QStringList& row : catalogueRows(*reply)) {
        serviceRows::append(m_list, row);
        // The id is taken from the reply row, not from the cell, which may show a cut text. Each
        // row needs at least one cell for at(0).
        m_projectIds << row.at(0);
    }
    lock.release();
    m_progress->hide();
}

// A row without an id, or with one below FirstProjectId, gets no menu, so rows that are not real
// projects cannot be added or removed from here.
void CataloguePage::rowRightClicked(int row, const QPoint& globalPos)
{
    if (wholeNumber(projectId(row)) < projectItem::FirstProjectId)
        return;
    popupMenu::popUpAt(m_favouritesBox->isChecked() ? m_removeMenu : m_addMenu, globalPos);
}

void CataloguePage::addFavourite()
{
    changeFavourite(true);
}

void CataloguePage::removeFavourite()
{
    changeFavourite(false);
}

QCoro::Task<> CataloguePage::changeFavourite(bool add)
{
    const QString id = projectId(m_list->selectedRow());
    // The two directions check differently: adding needs only a non-empty id, removing needs a
    // number of at least FirstProjectId. With no row selected the id is "", which stops an add.
    if (add ? id.isEmpty() : wholeNumber(id) < projectItem::FirstProjectId)
        co_return;
    if (m_busy)
        co_return;
    const BusyMark busy(this, &m_busy);
    if (add) {
        const std::optional<QString> reply = co_await serviceText(this, calls::addFavourite(id));
        if (!reply)
            co_return;
        if (replySucceeded(*reply))
            serviceRows::setCell(m_list, m_list->selectedRow(), FavouriteColumn, FavouriteMark);
        else
            platform::ask(window(), *reply);
        co_return;
    }
    // Taken right after the id was read, with no await between, so the user cannot select another
    // row before the reply is handled.
    platform::WindowLock lock(this);
    m_progress->show();
    m_progress->raise();
    const bool stepped = co_await progressOverlay::animate(this, m_progress);
    if (!stepped)
        co_return;
    const std::optional<QString> reply = co_await serviceText(this, calls::removeFavourite(id));
    if (!reply)
        co_return;
    // A refusal is not shown: the row simply stays.
    if (replySucceeded(*reply)) {
        // The selection is still the row whose id was sent, because the window is held and m_busy
        // keeps a load from refilling the list.
        const int row = m_list->selectedRow();
        m_list->deleteRow(row);
        // removeAt() needs a valid index, hence the check. With ids 1001, 1002, 1003 and row 1
        // removed, row 1 then stands for 1003 in both the list and the ids.
        if (row >= 0 && row < m_projectIds.size())
            m_projectIds.removeAt(row);
    }
    lock.release();
    m_progress->hide();
}

} // namespace lanque
