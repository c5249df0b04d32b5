/*
 * Shows a list of recharges with a right-click menu to copy a card key or ask for a refresh.
 * refresh() hands the list, the bar and two callbacks to refreshRecordList, which empties the
 * list, runs the request and passes the reply back to be turned into rows. The menu's refresh item
 * only emits refreshChosen and loads nothing itself, so a listener has to call refresh().
 */
#include "RechargeRecordsPage.h"

#include "RecordRefresh.h"
#include "core/service/RecordReplies.h"
#include "core/service/ServiceCalls.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/ReportView.h"
#include "ui/common/PopupMenu.h"
#include "ui/common/ProgressOverlay.h"
#include "ui/common/ServiceRows.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

namespace lanque {

namespace {
// Zero-based: "序号" is column 0, so "卡密" is column 1. It has to follow the column order set in the
// constructor.
constexpr int CardKeyColumn = 1;
}

RechargeRecordsPage::RechargeRecordsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("充值记录"));
    m_list = platform::named(new platform::ReportView(this), QStringLiteral("超级列表框_充值记录"));
    m_list->setColumns({{QStringLiteral("序号"), 60},
                        {QStringLiteral("卡密"), 340},
                        {QStringLiteral("充值金额"), 150},
                        {QStringLiteral("充值时间"), 240},
                        {QStringLiteral("处理结果"), 200}});
    auto* page = new QVBoxLayout(this);
    page->addWidget(m_list, 1);
    m_progress = progressOverlay::create(this, QStringLiteral("进度条2"));
    // The item texts are also the keys by which the actions are looked up below, so a changed text
    // must change in both places.
    m_menu =
        popupMenu::create(this, QStringLiteral("复制订单"), {QStringLiteral("复制卡密(F)"), QStringLiteral("刷新(Y)")});
    connect(popupMenu::item(m_menu, QStringLiteral("复制卡密(F)")), &QAction::triggered, this,
            &RechargeRecordsPage::copyCardKey);
    connect(popupMenu::item(m_menu, QStringLiteral("刷新(Y)")), &QAction::triggered, this,
            &RechargeRecordsPage::refreshChosen);
    connect(m_list, &platform::ReportView::rightClicked, this,
            [this](const QPoint& globalPos) { popupMenu::popUpAt(m_menu, globalPos); });
}

void RechargeRecordsPage::refresh()
{
    // The returned task is not awaited: refresh() comes back at the first suspension and the rows
    // arrive later.
    refreshRecordList(
        this, m_list, m_progress, [] { return std::optional<ServiceCall>(calls::rechargeRecords()); },
        [this](const QString& reply) { serviceRows::appendAll(m_list, records::rechargeRows(reply)); });
}

void RechargeRecordsPage::copyCardKey()
{
    const QString key = serviceRows::wholeCell(m_list, m_list->selectedRow(), CardKeyColumn);
    // An empty cell leaves what the user had on the clipboard untouched.
    if (!key.isEmpty())
        platform::setClipboardText(key);
}

} // namespace lanque
