/*
 * Shows the SMS records of a chosen channel and copies parts of them to the clipboard. A query
 * picks the service call from the channel and swaps the visible list before the request; the reply
 * then becomes table rows for the main channel or plain lines for an alternative one. Table cells
 * are copied through the context menu, lines by being selected. The line list is refilled under a
 * flag, so that only a selection outside the refill copies.
 */
#include "SmsRecordsPage.h"

#include "RecordRefresh.h"
#include "core/service/ChannelChoice.h"
#include "core/service/RecordReplies.h"
#include "core/service/ServiceCalls.h"
#include "core/text/Text.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/ReportView.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/PopupMenu.h"
#include "ui/common/ProgressOverlay.h"
#include "ui/common/ServiceRows.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanque {

namespace {
const QString MainChannel = QStringLiteral("通道1");
// Zero-based positions in the setColumns list of the constructor: 4 is "手机号码" and 7 is "短信内容".
// They must move with the columns, or the copy menu takes the wrong cell.
constexpr int NumberColumn = 4;
constexpr int SmsColumn = 7;
// Holds the line as it was received, because the item itself displays the result of shownText.
// Qt::UserRole is already used for the line's number.
constexpr int WholeLineRole = Qt::UserRole + 1;
} // namespace

SmsRecordsPage::SmsRecordsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("短信明细"));
    auto* note = platform::named(new QLabel(QStringLiteral("注:短信记录只显示最新的100条短信信息"), this),
                                 QStringLiteral("标签1"));
    m_channels = platform::named(new QComboBox(this), QStringLiteral("通道_下拉列表框"));
    m_channels->addItems(channelChoice::recordsChannelItems());
    m_channels->setCurrentIndex(0);
    m_channels->setMinimumWidth(300);
    auto* query = namedButton(this, QStringLiteral("超级按钮_短信明细_刷新"), QStringLiteral("查询"));
    m_list = platform::named(new platform::ReportView(this), QStringLiteral("超级列表框_短信明细"));
    m_list->setColumns({{QStringLiteral("序号"), 50},
                        {QStringLiteral("订单编号"), 130},
                        {QStringLiteral("项目ID"), 70},
                        {QStringLiteral("名称"), 120},
                        {QStringLiteral("手机号码"), 110},
                        {QStringLiteral("价格"), 60},
                        {QStringLiteral("时间"), 160},
                        {QStringLiteral("短信内容"), 300}});
    m_lines = platform::named(new QListWidget(this), QStringLiteral("列表框1"));
    m_lines->setSortingEnabled(false);

    auto* row = new QHBoxLayout;
    row->addWidget(platform::caption(this, QStringLiteral("标签8"), QStringLiteral("收短信通道"), m_channels));
    row->addWidget(m_channels, 1);
    row->addWidget(query);
    // One of the two lists shows at a time, in the same place.
    m_lines->hide();
    auto* page = new QVBoxLayout(this);
    page->addWidget(note);
    page->addLayout(row);
    page->addWidget(m_list, 1);
    page->addWidget(m_lines, 1);
    m_progress = progressOverlay::create(this, QStringLiteral("进度条4"));

    m_copyMenu = popupMenu::create(this, QStringLiteral("资金明细复制"),
                                   {QStringLiteral("复制手机号码(E)"), QStringLiteral("复制短信内容(W)")});
    connect(popupMenu::item(m_copyMenu, QStringLiteral("复制手机号码(E)")), &QAction::triggered, this,
            [this] { copyCell(NumberColumn); });
    connect(popupMenu::item(m_copyMenu, QStringLiteral("复制短信内容(W)")), &QAction::triggered, this,
            [this] { copyCell(SmsColumn); });
    connect(m_list, &platform::ReportView::rightClicked, this, [this](const QPoint& globalPos) {
        // An empty first cell means there is no record to copy from, so no menu opens.
        if (!m_list->cell(m_list->selectedRow(), 0).isEmpty())
            popupMenu::popUpAt(m_copyMenu, globalPos);
    });
    connect(query, &QPushButton::clicked, this, &SmsRecordsPage::refresh);
    connect(m_lines, &QListWidget::itemSelectionChanged, this, &SmsRecordsPage::lineChosen);
}

void SmsRecordsPage::refresh()
{
    // The first callback chooses the call and prepares the view, the second one receives the
    // reply. Both work from the channel chooser's text.
    refreshRecordList(
        this, m_list, m_progress,
        [this]() -> std::optional<ServiceCall> {
            const QString channel = m_channels->currentText();
            if (channel == MainChannel) {
                m_lines->hide();
                m_list->show();
                return calls::smsRecords();
            }
            // A null member pointer marks a channel without a server. The return comes before the
            // lists are swapped, so the view stays as it was and no call is handed over.
            const ServerAddress server = channelChoice::recordsChannelServer(channel);
            if (!server)
                return std::nullopt;
            m_list->hide();
            m_lines->show();
            return calls::channelSmsRecords(server);
        },
        [this](const QString& reply) {
            const QString channel = m_channels->currentText();
            if (channel == MainChannel)
                serviceRows::appendAll(m_list, records::smsRows(reply));
            else if (channelChoice::recordsChannelServer(channel))
                showChannelLines(reply);
        });
}

void SmsRecordsPage::showChannelLines(const QString& reply)
{
    // Clearing a list with a selected line can raise itemSelectionChanged. The flag turns
    // lineChosen away until the last line is in, so a refill neither touches the clipboard nor
    // opens the message.
    m_fillingLines = true;
    m_lines->clear();
    // Sorting stays off so that the lines keep the order of the reply, which their numbers follow.
    m_lines->setSortingEnabled(false);
    const QStringList lines = records::channelSmsLines(reply);
    for (int i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(shownText(lines[i]), m_lines);
        // Lines are numbered from 1: a reply of three lines gives 1, 2 and 3.
        item->setData(Qt::UserRole, i + 1);
        item->setData(WholeLineRole, lines[i]);
    }
    m_fillingLines = false;
}

void SmsRecordsPage::copyCell(int column)
{
    // The row is looked up when the menu item is triggered, not when the menu opened, so the check
    // for an empty first cell is made again here.
    const int row = m_list->selectedRow();
    if (m_list->cell(row, 0).isEmpty())
        return;
    platform::setClipboardText(serviceRows::wholeCell(m_list, row, column));
}

void SmsRecordsPage::lineChosen()
{
    if (m_fillingLines)
        return;
    // The signal also comes when a selection is dropped, and then there is nothing to copy.
    // Clicking the line that is already selected changes no selection, so it doesn't copy again.
    const QList<QListWidgetItem*> chosen = m_lines->selectedItems();
    if (chosen.isEmpty())
        return;
    // The received line is copied, not the text the item displays.
    platform::setClipboardText(chosen.first()->data(WholeLineRole).toString());
    platform::ask(window(), QStringLiteral("复制成功"), {}, platform::MessageIcon::None);
}

} // namespace lanque
