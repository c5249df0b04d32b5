/*
 * Runs the actions of the number list's popup menu and its double click. Copy actions read the row
 * model and write to the clipboard at once. Re-use and the two ways to end a number are
 * coroutines: they copy the chosen row first, wait for the user or the service, then find the row
 * again by order and number, because the list may change during each wait. Both give way while the
 * whole list is being released, and hold the window during their request.
 */
#include "ui/main/NumberRowMenu.h"

#include "core/Timing.h"
#include "core/service/ProjectItem.h"
#include "core/text/DateTimeText.h"
#include "engine/NumberTake.h"
#include "platform/Awaits.h"
#include "platform/Desktop.h"
#include "platform/WindowLock.h"
#include "ui/common/PageMessage.h"
#include "ui/common/PopupMenu.h"
#include "ui/common/ServerGet.h"
#include "ui/numbers/NumberListView.h"
#include "ui/numbers/NumberRowModel.h"
#include "ui/parts/ProjectPicker.h"

#include <QAction>
#include <QMenu>

#include <functional>
#include <optional>

namespace lanque {

// The page is the parent, so this object and its connections end with the page.
NumberRowMenu::NumberRowMenu(ProjectPicker* picker, NumberListView* list, const ListRelease* release, QWidget* page)
    : QObject(page), m_picker(picker), m_list(list), m_release(release), m_page(page)
{
    m_menu =
        popupMenu::create(page, QStringLiteral("取号功能"),
                          {QStringLiteral("复制手机号码(A)"), QStringLiteral("复制验证码(B)"),
                           QStringLiteral("复制全部手机号码(D)"), QStringLiteral("复制短信内容(C)"),
                           QStringLiteral("再次使用号码"), QStringLiteral("释放号码"), QStringLiteral("拉黑号码")});
    // Menu items are looked up by their text, so the texts used below must equal those given to
    // create.
    const auto onItem = [this](const QString& item, const std::function<void()>& action) {
        connect(popupMenu::item(m_menu, item), &QAction::triggered, this, action);
    };
    onItem(QStringLiteral("复制手机号码(A)"), [this] { copySelected(numberColumn::Number); });
    onItem(QStringLiteral("复制验证码(B)"), [this] { copySelected(numberColumn::Code); });
    onItem(QStringLiteral("复制全部手机号码(D)"), [this] { copyAllNumbers(); });
    onItem(QStringLiteral("复制短信内容(C)"), [this] { copySelected(numberColumn::Sms); });
    onItem(QStringLiteral("再次使用号码"), [this] { reuseNumber(); });
    // Release and blacklist share one handler and differ just in the question shown and the call
    // sent.
    onItem(QStringLiteral("释放号码"), [this] { endNumber(QStringLiteral("释放号码"), calls::release); });
    onItem(QStringLiteral("拉黑号码"), [this] { endNumber(QStringLiteral("拉黑号码"), calls::blacklist); });
    connect(list, &NumberListView::menuRequested, this, &NumberRowMenu::popUp);
    connect(list, &NumberListView::rowDoubleClicked, this, &NumberRowMenu::copyOnDoubleClick);
}

bool NumberRowMenu::projectAbove1000() const
{
    // Strictly greater: the id equal to the constant does not open the menu.
    return projectItem::idNumber(m_picker->currentItem()) > projectItem::FirstProjectId;
}

bool NumberRowMenu::rowsFree() const
{
    return !m_release->isRunning();
}

void NumberRowMenu::popUp(const QPoint& globalPos)
{
    // Shown without a loop of its own: a chosen item starts its handler through its signal.
    if (projectAbove1000() && rowsFree())
        m_menu->popup(globalPos);
}

void NumberRowMenu::copySelected(int column)
{
    // Without a selection the clipboard keeps its content. The project is tested here as well as
    // in popUp.
    const int row = m_list->selectedRow();
    if (row >= 0 && projectAbove1000())
        platform::setClipboardText(m_list->rows()->at(row).cell(column));
}

void NumberRowMenu::copyAllNumbers()
{
    const QString numbers = m_list->rows()->allNumbersText();
    // An empty list leaves the clipboard as it was.
    if (!numbers.isEmpty())
        platform::setClipboardText(numbers);
}

void NumberRowMenu::copyOnDoubleClick(int row)
{
    const NumberRow held = m_list->rows()->at(row);
    // The code is preferred once it has arrived: a row with code 4821 copies 4821, a row still
    // waiting copies its phone number.
    platform::setClipboardText(held.code.isEmpty() ? held.number : held.code);
}

void NumberRowMenu::reuseNumber()
{
    // A second choice while a re-use is waiting is dropped, not queued.
    if (!m_reusing)
        reuse();
}

QCoro::Task<> NumberRowMenu::reuse()
{
    const QString projectItem = m_picker->currentItem();
    // A copy, not a reference: order and number identify the row after the await, when its index
    // may have changed.
    const NumberRow chosen = m_list->rows()->at(m_list->selectedRow());
    if (!projectItem::isChosen(projectItem) || chosen.number.isEmpty() || !rowsFree())
        co_return;
    // Set before the first await, so no second re-use can slip in between the test in reuseNumber
    // and this mark.
    m_reusing = true;
    const platform::WindowLock lock(m_page);
    // The project comes from the picker, whereas endNumber uses the one stored in the row.
    const QString projectId = projectItem::id(projectItem);
    // A re-use takes the number again: when the page goes meanwhile it is released.
    const platform::Lifeline line = platform::lifeline(m_page);
    const ServiceCall call = calls::reuse(projectId, chosen.number);
    const TakeOutcome outcome = co_await takeNumber(line, call, projectId);
    // This object is a child of the page and may be gone with it, so no member is touched on this
    // path.
    if (outcome.kind == TakeOutcome::Kind::Gone)
        co_return;
    m_reusing = false;
    // The batch take and the pollers may change the list while the request runs: the answer goes
    // to the row that was chosen, wherever it stands then.
    if (outcome.kind == TakeOutcome::Kind::Taken) {
        // The row is looked up by its old order and number, and only then receives the new ones.
        // Fields not assigned here, such as the code, keep their values.
        m_list->rows()->update(chosen.order, chosen.number, [&outcome](NumberRow& row) {
            row.order = outcome.order;
            row.number = outcome.number;
            row.state = rowState::Waiting;
            row.takenAt = dateTimeText(timing::now());
        });
    } else if (outcome.kind == TakeOutcome::Kind::Refused) {
        co_await pageAsk(m_page, outcome.refusal);
    }
}

// The parameters are taken by value because the coroutine's frame must keep them across its
// awaits.
QCoro::Task<> NumberRowMenu::endNumber(QString question, EndCall endCall)
{
    const int selected = m_list->selectedRow();
    if (selected < 0)
        co_return;
    // Copied before the question opens, so the answer applies to the number the user saw, even if
    // the selection moves meanwhile.
    const NumberRow chosen = m_list->rows()->at(selected);
    const std::optional<platform::MessageAnswer> answer =
        co_await pageAsk(m_page, question, {}, platform::MessageIcon::Question, platform::MessageButtons::YesNo);
    // No answer at all counts like No, and nothing is sent.
    if (!answer || *answer != platform::MessageAnswer::Yes)
        co_return;
    // The row may have gone, or the whole list be on its way out, while the question was open.
    if (m_list->rows()->rowOf(chosen.order, chosen.number) < 0 || !rowsFree())
        co_return;
    // The window waits with the request, so that the row is not ended twice.
    const platform::WindowLock lock(m_page);
    // The project id stored with the row is sent, so choosing another project in the picker since
    // then does not matter.
    const auto ended = co_await serviceText(m_page, endCall(chosen.projectId, chosen.number));
    // Without a reply the row stays in the list.
    if (!ended)
        co_return;
    // Whatever the reply: the row goes.
    m_list->rows()->remove(chosen.order, chosen.number);
}

} // namespace lanque
