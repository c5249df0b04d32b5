/*
 * Lists the rented numbers, copies the one clicked and renews one that is typed in. The base class
 * is given the title, size, columns, request and row parser, while this class adds its own
 * controls and handlers. fill() loads the rows and then the durations that renew() picks from, and
 * an answered renewal ends in reload() to fetch the rows again. Renewal reads the edit field, not
 * the selected row: a row click fills only the clipboard.
 */
#include "ui/channels/rental/RentalRecordsWindow.h"

#include "core/service/RentalCalls.h"
#include "core/service/RentalReplies.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "ui/channels/rental/RenewalRecordsWindow.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/ServerGet.h"
#include "ui/common/ServiceRows.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace lanque {

namespace {
// Counts from zero in the column order given to the base class: 国家 is 0, 手机号 is 1, 到期时间 is 2.
// Reordering the columns means changing this too.
constexpr int NumberColumn = 1;
const QString NoDuration = QStringLiteral("窗口获取时长租用异常，请关闭窗口重新打开");
const QString Copied = QStringLiteral("复制号码成功");
} // namespace

RentalRecordsWindow::RentalRecordsWindow(QWidget* parent)
    : RecordListWindow(
          {QStringLiteral("租用记录"),
           461,
           518,
           {{QStringLiteral("国家"), 100}, {QStringLiteral("手机号"), 150}, {QStringLiteral("到期时间"), 170}},
           rentalCalls::rentedNumbers(),
           rentalReplies::rentalRecordRows},
          parent)
{
    auto* numberRow = new QHBoxLayout;
    m_number = platform::named(new QLineEdit(this), QStringLiteral("编辑框1"));
    numberRow->addWidget(platform::caption(this, QStringLiteral("标签1"), QStringLiteral("手机号"), m_number));
    numberRow->addWidget(m_number, 1);
    windowLayout()->addLayout(numberRow);
    m_durations = platform::named(new QComboBox(this), QStringLiteral("组合框_取号_项目列表1"));
    windowLayout()->addWidget(m_durations);
    auto* renewButton = namedButton(this, QStringLiteral("按钮7"), QStringLiteral("续费"));
    auto* renewals = namedButton(this, QStringLiteral("按钮1"), QStringLiteral("续费记录"));
    windowLayout()->addWidget(renewButton);
    windowLayout()->addWidget(renewals);

    connect(list(), &platform::ReportView::rowClicked, this, [this] { rowClicked(); });
    connect(renewButton, &QPushButton::clicked, this, [this] { renew(); });
    connect(renewals, &QPushButton::clicked, this, [this] {
        // The QPointer reads null once that window is destroyed, so a later click builds a new one
        // instead of raising a dangling pointer.
        if (m_renewals) {
            m_renewals->raise();
            m_renewals->activateWindow();
            return;
        }
        m_renewals = new RenewalRecordsWindow(this);
        m_renewals->show();
    });
}

QCoro::Task<bool> RentalRecordsWindow::fill()
{
    const bool listed = co_await reload();
    if (!listed)
        co_return false;
    co_return co_await loadItems(this, m_durations, rentalCalls::durations(), rentalReplies::durationItems);
}

QCoro::Task<> RentalRecordsWindow::rowClicked()
{
    const QList<int> selected = list()->selectedRows();
    // first() must not be called on an empty list, so a click that leaves no row selected ends
    // here.
    if (selected.isEmpty())
        co_return;
    const QString number = serviceRows::wholeCell(list(), selected.first(), NumberColumn);
    platform::setClipboardText(number);
    if (!number.isEmpty())
        co_await platform::ask(this, Copied);
}

QCoro::Task<> RentalRecordsWindow::renew()
{
    const QString number = m_number->text();
    if (number.isEmpty())
        co_return;
    const QString duration = m_durations->currentText();
    if (!rentalReplies::isDurationItem(duration)) {
        co_await platform::ask(this, NoDuration);
        co_return;
    }
    // The window is held until the reply, so a second click sends nothing.
    const std::optional<QString> reply =
        co_await heldWebText(this, rentalCalls::renew(number, rentalReplies::durationName(duration)));
    if (!reply)
        co_return;
    // The text of the answer is not examined: a refusal is shown and followed by a reload just
    // like a success.
    const auto seen = co_await platform::ask(this, rentalReplies::answerText(*reply));
    // Without an answer from the box the handler stops before reload() uses the window.
    if (!seen)
        co_return;
    co_await reload();
}

} // namespace lanque
