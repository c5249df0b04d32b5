/*
 * Shows the user's withdrawals in a list that is filled on request. refresh() hands the shared
 * refreshRecordList() the service call and a function that turns the reply into rows. The
 * constructor loads nothing, so the list stays empty until refresh() is called.
 */
#include "WithdrawalRecordsPage.h"

#include "RecordRefresh.h"
#include "core/service/RecordReplies.h"
#include "core/service/ServiceCalls.h"
#include "platform/Controls.h"
#include "platform/ReportView.h"
#include "ui/common/PopupMenu.h"
#include "ui/common/ProgressOverlay.h"
#include "ui/common/ServiceRows.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

namespace lanque {

WithdrawalRecordsPage::WithdrawalRecordsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("提现记录"));
    m_list = platform::named(new platform::ReportView(this), QStringLiteral("超级列表框_提现明细"));
    m_list->setColumns({{QStringLiteral("序号"), 60},
                        {QStringLiteral("姓名"), 120},
                        {QStringLiteral("账户"), 220},
                        {QStringLiteral("金额"), 120},
                        {QStringLiteral("申请提现时间"), 240},
                        {QStringLiteral("处理结果"), 230}});
    auto* page = new QVBoxLayout(this);
    page->addWidget(m_list, 1);
    m_progress = progressOverlay::create(this, QStringLiteral("进度条5"));
    m_menu = popupMenu::create(this, QStringLiteral("提现刷新"), {QStringLiteral("刷新(S)")});
    // The menu item only emits refreshChosen; the page does not reload by itself, and whoever
    // receives the signal has to call refresh().
    connect(popupMenu::item(m_menu, QStringLiteral("刷新(S)")), &QAction::triggered, this,
            &WithdrawalRecordsPage::refreshChosen);
    connect(m_list, &platform::ReportView::rightClicked, this,
            [this](const QPoint& globalPos) { popupMenu::popUpAt(m_menu, globalPos); });
}

void WithdrawalRecordsPage::refresh()
{
    // The call is wrapped in an optional because the shared helper expects one; this page needs no
    // input first, so it is always filled.
    refreshRecordList(
        this, m_list, m_progress, [] { return std::optional<ServiceCall>(calls::withdrawalRecords()); },
        [this](const QString& reply) { serviceRows::appendAll(m_list, records::withdrawalRows(reply)); });
}

} // namespace lanque
