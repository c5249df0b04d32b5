#include "NumberRowMenu.h"

#include "ClearNumberList.h"
#include "NumberListView.h"
#include "PageMessage.h"
#include "PopupMenu.h"
#include "ServerGet.h"
#include "TakePage.h"
#include "WindowLock.h"
#include "core/Timing.h"
#include "core/numbers/NumberRows.h"
#include "core/service/ProjectItem.h"
#include "core/text/DateTimeText.h"
#include "platform/Desktop.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPointer>

#include <functional>

namespace lanque {

NumberRowMenu::NumberRowMenu(TakePage* page, NumberListView* list) : QObject(page), m_page(page), m_list(list)
{
    m_menu =
        popupMenu::create(page, QStringLiteral("取号功能"),
                          {QStringLiteral("复制手机号码(A)"), QStringLiteral("复制验证码(B)"),
                           QStringLiteral("复制全部手机号码(D)"), QStringLiteral("复制短信内容(C)"),
                           QStringLiteral("再次使用号码"), QStringLiteral("释放号码"), QStringLiteral("拉黑号码")});
    const auto onItem = [this](const QString& item, const std::function<void()>& action) {
        connect(popupMenu::item(m_menu, item), &QAction::triggered, this, action);
    };
    onItem(QStringLiteral("复制手机号码(A)"), [this] { copySelectedCell(numberColumn::Number); });
    onItem(QStringLiteral("复制验证码(B)"), [this] { copySelectedCell(numberColumn::Code); });
    onItem(QStringLiteral("复制全部手机号码(D)"), [this] { copyAllNumbers(); });
    onItem(QStringLiteral("复制短信内容(C)"), [this] { copySelectedCell(numberColumn::Sms); });
    onItem(QStringLiteral("再次使用号码"), [this] { reuseNumber(); });
    onItem(QStringLiteral("释放号码"), [this] { endNumber(QStringLiteral("释放号码"), calls::release); });
    onItem(QStringLiteral("拉黑号码"), [this] { endNumber(QStringLiteral("拉黑号码"), calls::blacklist); });
    connect(list, &NumberListView::menuRequested, this, &NumberRowMenu::popUp);
    connect(list, &NumberListView::rowDoubleClicked, this, &NumberRowMenu::copyOnDoubleClick);
}

bool NumberRowMenu::projectAbove1000() const
{
    return projectItem::idNumber(m_page->projectList()->currentText()) > projectItem::firstProjectId;
}

void NumberRowMenu::popUp(const QPoint& globalPos)
{
    if (projectAbove1000())
        popupMenu::popUpAt(m_menu, globalPos);
}

void NumberRowMenu::copySelectedCell(int column)
{
    const int row = m_list->selectedRow();
    if (row >= 0 && projectAbove1000())
        platform::setClipboardText(m_list->cell(row, column));
}

void NumberRowMenu::copyAllNumbers()
{
    const QString numbers = m_list->allNumbersText();
    if (!numbers.isEmpty())
        platform::setClipboardText(numbers);
}

void NumberRowMenu::copyOnDoubleClick(int row)
{
    const QString code = m_list->cell(row, numberColumn::Code);
    platform::setClipboardText(code.isEmpty() ? m_list->cell(row, numberColumn::Number) : code);
}

void NumberRowMenu::reuseNumber()
{
    const QString projectItem = m_page->projectList()->currentText();
    const int row = m_list->selectedRow();
    const QString number = m_list->cell(row, numberColumn::Number);
    if (!projectItem::isChosen(projectItem) || number.isEmpty())
        return;
    // The take worker and the pollers may change the list while the request runs: the answer goes
    // to the row that was chosen, wherever it stands then.
    const QPersistentModelIndex key = m_list->rowKey(row);
    QPointer<TakePage> self(m_page);
    windowLock::disable(m_page);
    const QString replyText = serverGet(m_page, calls::reuse(projectItem::id(projectItem), number));
    if (!self)
        return;
    const TakeReply reply = parseTakeReply(replyText);
    const int current = m_list->rowOfKey(key);
    if (reply.taken && current >= 0) {
        m_list->setCell(current, numberColumn::Order, reply.order);
        m_list->setCell(current, numberColumn::Number, reply.number);
        m_list->setCell(current, numberColumn::State, rowState::Waiting);
        m_list->setCell(current, numberColumn::TakenAt, dateTimeText(timing::now()));
    } else if (reply.refused) {
        pageMessage(m_page, reply.refusal);
        if (!self)
            return;
    }
    windowLock::enable(m_page);
}

void NumberRowMenu::endNumber(const QString& question, EndCall endCall)
{
    const QPersistentModelIndex key = m_list->rowKey(m_list->selectedRow());
    if (!key.isValid())
        return;
    QPointer<TakePage> self(m_page);
    if (pageMessage(m_page, question, {}, platform::MessageIcon::Question, platform::MessageButtons::YesNo) !=
            platform::MessageAnswer::Yes ||
        !self)
        return;
    const int row = m_list->rowOfKey(key);
    if (row < 0)
        return;
    serverGet(m_page, endCall(m_list->cell(row, numberColumn::ProjectId), m_list->cell(row, numberColumn::Number)));
    if (!self)
        return;
    // Whatever the reply: the row goes.
    m_list->deleteRow(m_list->rowOfKey(key));
}

} // namespace lanque
