/*
 * Shows the user's own dockings in a list and changes them through server calls written as
 * coroutines, so the event loop keeps running during a wait. A button, a menu item or the join box
 * starts load, joinCode or changeSelected, which return to their caller at the first wait and go
 * on when the answer comes. One flag admits a single load at a time, another a single join, delete
 * or restore. After a join the whole list is loaded again, while a delete or restore touches just
 * the row concerned.
 */
#include "DockingPage.h"

#include "DockingFind.h"
#include "DockingJoinBox.h"
#include "core/service/DockingRecord.h"
#include "core/service/ServiceCalls.h"
#include "core/text/Text.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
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

#include <functional>

namespace lanque {

namespace {
const QString DockingHint = QStringLiteral("公开专属对接后，将在用户区显示此专属对接，用户可自用加入。");
}

// The find object comes from outside and is kept as a bare pointer, so it must outlive the use of
// this page's find buttons.
DockingPage::DockingPage(DockingFind* find, QWidget* parent) : QWidget(parent), m_find(find)
{
    setObjectName(QStringLiteral("专属对接"));
    m_list = platform::named(new platform::ReportView(this), QStringLiteral("超级列表框_专属列表"));
    m_list->setColumns({{QStringLiteral("对接码"), 130},
                        {QStringLiteral("项目名称"), 400},
                        {QStringLiteral("价格"), 80},
                        {QStringLiteral("类型"), 90},
                        {QStringLiteral("状态"), 90},
                        {QStringLiteral("供卡数量"), 178}});
    m_list->setMinimumSize(400, 200);

    const auto button = [this](const char* name, const char* text) {
        return namedButton(this, QString::fromUtf8(name), QString::fromUtf8(text));
    };
    QPushButton* joinButton = button("超级按钮_加入对接", "加入对接(A)");
    QPushButton* deleteButton = button("超级按钮_删除对接", "删除对接(S)");
    QPushButton* refreshButton = button("超级按钮_专属_刷新", "刷新(R)");
    for (QPushButton* b : {joinButton, deleteButton, refreshButton})
        b->setToolTip(DockingHint);
    // The letters in the captions are plain text without an ampersand, from which Qt derives no
    // shortcut, so each key is set here and must be kept in step with its caption.
    joinButton->setShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    deleteButton->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    refreshButton->setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));
    m_keyword = platform::named(new QLineEdit(this), QStringLiteral("编辑框_公开搜索1"));
    m_keyword->setMinimumWidth(195);
    QPushButton* findButton = button("查找1", "关键字查找");
    QPushButton* nextButton = button("查找下一个1", "查找下一个");
    QPushButton* previousButton = button("查找上一个1", "查找上一个");

    auto* row = new QHBoxLayout;
    row->addWidget(joinButton);
    row->addWidget(deleteButton);
    row->addWidget(refreshButton);
    row->addWidget(
        platform::caption(this, QStringLiteral("透明标签_公开搜索标签1"), QStringLiteral("搜索项目/ID:"), m_keyword));
    row->addWidget(m_keyword);
    row->addWidget(findButton);
    row->addWidget(nextButton);
    row->addWidget(previousButton);
    row->addStretch(1);
    auto* page = new QVBoxLayout(this);
    page->addWidget(m_list, 1);
    page->addLayout(row);

    // Both this box and the progress bar are children of the page but stay out of its layouts, so
    // they can lie over the list.
    m_joinBox = new DockingJoinBox(this);
    m_progress = progressOverlay::create(this, QStringLiteral("进度条3"));

    // One menu for each kind of row: rows in use, paused rows, which can also be restored, and
    // rows without a code, which offer a refresh alone.
    m_activeMenu =
        popupMenu::create(this, QStringLiteral("暂停对接"),
                          {QStringLiteral("复制对接码"), QStringLiteral("删除对接(T)"), QStringLiteral("刷新(W)")});
    m_pausedMenu = popupMenu::create(this, QStringLiteral("恢复对接"),
                                     {QStringLiteral("复制对接码(Y)"), QStringLiteral("恢复对接(H)"),
                                      QStringLiteral("删除对接(P)"), QStringLiteral("刷新(K)")});
    m_refreshMenu = popupMenu::create(this, QStringLiteral("专属刷新"), {QStringLiteral("刷新(Q)")});
    // Items are looked up by their caption, so the text passed here must match the one given to
    // create, including the letter in brackets, which differs from menu to menu.
    const auto onItem = [this](QMenu* menu, const QString& item, const std::function<void()>& action) {
        connect(popupMenu::item(menu, item), &QAction::triggered, this, action);
    };
    onItem(m_activeMenu, QStringLiteral("复制对接码"), [this] { copyCode(); });
    onItem(m_activeMenu, QStringLiteral("删除对接(T)"), [this] { deleteSelected(); });
    onItem(m_activeMenu, QStringLiteral("刷新(W)"), [this] { reload(); });
    onItem(m_pausedMenu, QStringLiteral("复制对接码(Y)"), [this] { copyCode(); });
    onItem(m_pausedMenu, QStringLiteral("恢复对接(H)"), [this] { restoreSelected(); });
    onItem(m_pausedMenu, QStringLiteral("删除对接(P)"), [this] { deleteSelected(); });
    onItem(m_pausedMenu, QStringLiteral("刷新(K)"), [this] { reload(); });
    onItem(m_refreshMenu, QStringLiteral("刷新(Q)"), [this] { reload(); });

    connect(joinButton, &QPushButton::clicked, m_joinBox, &DockingJoinBox::open);
    connect(m_joinBox, &DockingJoinBox::joinRequested, this, &DockingPage::join);
    connect(deleteButton, &QPushButton::clicked, this, &DockingPage::deleteSelected);
    connect(refreshButton, &QPushButton::clicked, this, &DockingPage::reload);
    // The keyword is read at the click, so each find uses what the box holds at that moment.
    connect(findButton, &QPushButton::clicked, this, [this] { m_find->first(m_list, m_keyword->text()); });
    // The find of this page, repeated with the shared cursor as on the public page.
    connect(nextButton, &QPushButton::clicked, this, [this] { m_find->next(m_list, m_keyword->text()); });
    connect(previousButton, &QPushButton::clicked, this, [this] { m_find->previous(m_list, m_keyword->text()); });
    connect(m_list, &platform::ReportView::rowRightClicked, this, &DockingPage::rowRightClicked);
}

// Starts the load and returns at its first wait; the caller must not expect the rows to be there
// yet.
void DockingPage::reload()
{
    load();
}

QCoro::Task<> DockingPage::load()
{
    // The window is held while the list loads, so only a call of the program can get here twice.
    if (m_loading)
        co_return;
    // Set before the first wait, so that a second call arriving during the wait ends at the test
    // above.
    const BusyMark busy(this, &m_loading);
    m_list->deleteAllRows();
    // Locals of a coroutine live until it ends, so the lock spans the waits below and is released
    // on every way out.
    platform::WindowLock lock(this);
    progressOverlay::show(m_progress);
    const bool animated = co_await progressOverlay::animate(this, m_progress);
    // Without a finished animation the load ends here, before the server is asked.
    if (!animated)
        co_return;
    const std::optional<QString> reply = co_await serviceText(this, calls::dockings());
    if (!reply)
        co_return;
    // The list was emptied before the request, so the new rows do not mix with those of the
    // previous load.
    serviceRows::appendAll(m_list, docking::ownRows(*reply));
    m_progress->hide();
}

// The code arrives by reference from a signal, but joinCode takes it by value: the reference may
// be gone by the time the coroutine resumes after a wait.
void DockingPage::join(const QString& typedCode)
{
    joinCode(typedCode);
}

QCoro::Task<> DockingPage::joinCode(QString typedCode)
{
    // Blanks around a pasted code are dropped before the check, and the same trimmed text is sent:
    // " AB12 " goes out as "AB12".
    const QString code = typedCode.trimmed();
    if (!docking::codeAccepted(code)) {
        platform::ask(window(), QStringLiteral("对接码输入错误"));
        co_return;
    }
    // Tested after the code check, so a malformed code is reported even while another change is
    // running, whereas a good one is then silently ignored.
    if (m_changing)
        co_return;
    BusyMark busy(this, &m_changing);
    const std::optional<QString> reply = co_await heldServiceText(this, calls::joinDocking(code));
    if (!reply)
        co_return;
    if (!replySucceeded(*reply)) {
        // A reply that does not count as a success is itself the text shown to the user.
        platform::ask(window(), *reply);
        co_return;
    }
    m_joinBox->hide();
    // The change flag is still set here, but reload tests the load flag, so it is not refused on
    // that account.
    reload();
}

QString DockingPage::selectedCode() const
{
    return serviceRows::wholeCell(m_list, m_list->selectedRow(), docking::CodeColumn);
}

void DockingPage::deleteSelected()
{
    // The two callers differ in their texts, in the server call and in what a success does to the
    // row; checks, question and request are shared.
    changeSelected(QStringLiteral("请选择要删除的对接"), QStringLiteral("删除对接"), calls::deleteDocking,
                   [this](int row) { m_list->deleteRow(row); });
}

void DockingPage::restoreSelected()
{
    // A restored row stays in place and just gets the normal state, which also makes the next
    // right click open the menu for active dockings.
    changeSelected(QStringLiteral("操作对接失败"), QStringLiteral("恢复对接"), calls::restoreDocking,
                   [this](int row) { serviceRows::setCell(m_list, row, docking::StateColumn, docking::Normal); });
}

// The texts and the callback are taken by value because the coroutine still needs them after its
// caller has returned.
QCoro::Task<> DockingPage::changeSelected(QString refusal, QString question, ServiceCall (*change)(const QString& code),
                                          std::function<void(int row)> apply)
{
    // Read once, before any wait: the question and the request concern this docking even if the
    // selection moves meanwhile.
    const QString code = selectedCode();
    if (!docking::codeAccepted(code)) {
        platform::ask(window(), refusal);
        co_return;
    }
    if (m_changing)
        co_return;
    // Set before the question, so a second click while it is open does not raise another one.
    BusyMark busy(this, &m_changing);
    const std::optional<platform::MessageAnswer> answer = co_await platform::ask(
        window(), question, {}, platform::MessageIcon::Question, platform::MessageButtons::YesNo);
    // No answer at all is treated like a refusal: nothing is sent.
    if (!answer)
        co_return;
    if (*answer != platform::MessageAnswer::Yes)
        co_return;
    const std::optional<QString> reply = co_await heldServiceText(this, change(code));
    if (!reply)
        co_return;
    if (!replySucceeded(*reply)) {
        platform::ask(window(), *reply);
        co_return;
    }
    // The row of that code, wherever it stands now.
    for (int row = 0; row < m_list->rowCount(); ++row)
        if (serviceRows::wholeCell(m_list, row, docking::CodeColumn) == code) {
            // Returning straight after the change matters for a delete, which shifts the rows
            // below and would upset the loop. If no row holds the code any more, the list stays as
            // it is.
            apply(row);
            co_return;
        }
}

void DockingPage::copyCode()
{
    // With no code to copy, the clipboard keeps its present content.
    const QString code = selectedCode();
    if (!code.isEmpty())
        platform::setClipboardText(code);
}

void DockingPage::rowRightClicked(int row, const QPoint& globalPos)
{
    // The refresh menu is the fallback. A row with a code gets the paused menu if its state equals
    // Paused, and the active menu for every other state, including ones this page does not know.
    QMenu* menu = m_refreshMenu;
    if (!serviceRows::wholeCell(m_list, row, docking::CodeColumn).isEmpty())
        menu =
            serviceRows::wholeCell(m_list, row, docking::StateColumn) == docking::Paused ? m_pausedMenu : m_activeMenu;
    popupMenu::popUpAt(menu, globalPos);
}

} // namespace lanque
