#include "ui/channels/rental/RentalWindow.h"

#include "core/Timing.h"
#include "core/service/RentalCalls.h"
#include "core/service/RentalReplies.h"
#include "core/text/Gbk.h"
#include "core/text/Text.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/ReportView.h"
#include "platform/base/ServiceCall.h"
#include "ui/account/ApplicationRecordsWindow.h"
#include "ui/account/RentalSmsRecordsWindow.h"
#include "ui/channels/rental/RentDialog.h"
#include "ui/channels/rental/RentalRecordsWindow.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/ServerGet.h"
#include "ui/common/ServiceLists.h"
#include "ui/common/ServiceRows.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace lanque {

namespace {
const QString Start = QStringLiteral("开始获取");
const QString Stop = QStringLiteral("停止获取");
const QString Started = QStringLiteral("开始获取短信...");
const QString Stopped = QStringLiteral("已停止获取短信[s]");

// Counts a fetch while it waits for its reply, also when it ends after its window.
class WaitingFetch {
  public:
    explicit WaitingFetch(std::shared_ptr<int> waiting) : m_waiting(std::move(waiting)) { ++*m_waiting; }
    ~WaitingFetch() { --*m_waiting; }
    WaitingFetch(const WaitingFetch&) = delete;
    WaitingFetch& operator=(const WaitingFetch&) = delete;

  private:
    std::shared_ptr<int> m_waiting;
};
} // namespace

RentalWindow::RentalWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUpWindow(this, Title, 822, 490);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildTopRow());
    m_sms = platform::named(new platform::ReportView(this), QStringLiteral("超级列表框_取码_列表框"));
    m_sms->setColumns(
        {{QStringLiteral("手机号"), 150}, {QStringLiteral("短信内容"), 440}, {QStringLiteral("时间"), 180}});
    layout->addWidget(m_sms, 1);
    m_status = platform::named(new QLineEdit(this), QStringLiteral("编辑框1"));
    m_status->setReadOnly(true);
    layout->addWidget(m_status);
    auto* back = namedButton(this, QStringLiteral("按钮6"), QStringLiteral("返回"));
    layout->addWidget(back);
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    // The list and the notice come once the window is up.
    QTimer::singleShot(0, this, [this] { start(); });
}

RentalWindow::~RentalWindow()
{
    // Cut before anything of the window goes: the fetch loop ends, and the rent dialog (a child,
    // deleted with the window) no longer calls back into it.
    m_fetchLine.cut();
    m_open.cut();
}

QHBoxLayout* RentalWindow::buildTopRow()
{
    auto* row = new QHBoxLayout;
    m_numbers = platform::named(new QComboBox(this), QStringLiteral("组合框_取号_项目列表1"));
    m_numbers->setMinimumWidth(200);
    row->addWidget(platform::caption(this, QStringLiteral("标签1"), QStringLiteral("号码"), m_numbers));
    row->addWidget(m_numbers, 1);
    m_fetchButton = namedButton(this, QStringLiteral("按钮2"), Start);
    auto* copy = namedButton(this, QStringLiteral("按钮3"), QStringLiteral("复制号码"));
    auto* rent = namedButton(this, QStringLiteral("按钮5"), QStringLiteral("租用号码"));
    auto* applications = namedButton(this, QStringLiteral("按钮1"), QStringLiteral("申请记录"));
    auto* records = namedButton(this, QStringLiteral("按钮7"), QStringLiteral("租用记录"));
    auto* smsRecords = namedButton(this, QStringLiteral("按钮8"), QStringLiteral("短信记录"));
    for (QPushButton* b : {m_fetchButton, copy, rent, applications, records, smsRecords})
        row->addWidget(b);

    connect(m_numbers, &QComboBox::activated, this, &RentalWindow::numberChosen);
    connect(m_fetchButton, &QPushButton::clicked, this, &RentalWindow::toggleFetching);
    connect(copy, &QPushButton::clicked, this, &RentalWindow::copyNumber);
    connect(rent, &QPushButton::clicked, this, [this] {
        if (RentDialog* opened = openBeside(m_rentDialog))
            // A rent (or a count of 0) changes the numbers the service lists, also one answered
            // after the dialog closed, while this window is still open.
            opened->setAfterRent([this, open = m_open] {
                if (open.alive())
                    loadNumbers();
            });
    });
    connect(applications, &QPushButton::clicked, this, [this] { openBeside(m_applications); });
    connect(records, &QPushButton::clicked, this, [this] { openBeside(m_records); });
    connect(smsRecords, &QPushButton::clicked, this, [this] { openBeside(m_smsRecords); });
    return row;
}

template <class W> W* RentalWindow::openBeside(QPointer<W>& window)
{
    if (window) {
        window->showNormal();
        window->raise();
        window->activateWindow();
        return nullptr;
    }
    window = new W(this);
    window->show();
    window->activateWindow();
    return window;
}

QCoro::Task<> RentalWindow::start()
{
    const bool listed = co_await loadNumbers();
    if (!listed)
        co_return;
    const std::optional<QString> notice = co_await heldWebText(this, rentalCalls::notice());
    if (!notice)
        co_return;
    // A notice that did not come has nothing to show.
    if (!notice->isEmpty()) {
        const std::optional<platform::MessageAnswer> seen = co_await platform::ask(this, *notice);
        if (!seen)
            co_return;
    }
    Q_EMIT created();
}

QCoro::Task<bool> RentalWindow::loadNumbers()
{
    return loadItems(this, m_numbers, rentalCalls::rentedNumbers(), rentalReplies::rentedNumberItems);
}

void RentalWindow::toggleFetching()
{
    if (m_fetching) {
        stopFetching();
        return;
    }
    m_fetching = true;
    m_fetchButton->setText(Stop);
    m_fetchItem = m_numbers->currentText();
    // A list that holds only the service's message names no number: nothing to fetch.
    if (!rentalReplies::namesNumber(m_fetchItem))
        return;
    m_rentalNumber = rentalReplies::itemNumber(m_fetchItem);
    setStatus(Started);
    m_fetchLine.cut();
    m_fetchLine = platform::Lifeline();
    fetchLoop(m_fetchLine);
}

void RentalWindow::numberChosen(int)
{
    if (m_fetching && m_numbers->currentText() != m_fetchItem)
        stopFetching();
}

void RentalWindow::stopFetching()
{
    m_fetching = false;
    m_fetchButton->setText(Start);
    // A fetch still waiting is cut short: its reply is never applied.
    m_fetchLine.cut();
    setStatus(Stopped);
}

QCoro::Task<> RentalWindow::fetchLoop(platform::Lifeline line)
{
    // The line is cut when fetching stops and when the window closes or goes, so whenever an
    // await ends with it alive the window is there.
    while (true) {
        QElapsedTimer started;
        started.start();
        const CurrentUser& user = currentUser();
        const QString url =
            rentalCalls::rentedNumberSms(m_rentalNumber).url(serverTable(), {user.userName, user.password});
        ++m_fetchesStarted;
        std::optional<QByteArray> reply;
        {
            const WaitingFetch waiting(m_fetchWaiting);
            reply = co_await platform::webFetchBytes(line, url);
        }
        if (!reply)
            co_return;
        applySms(gbkDecode(*reply));
        // Fetches come on the period's beat from the start; a beat that passed while the fetch
        // waited is skipped, so a slow service is not asked again before it has answered.
        const qint64 waited = qint64(double(started.elapsed()) * timing::speedUp());
        const int rest = FetchPeriodMs - int(waited % FetchPeriodMs);
        const bool paused = co_await platform::pause(line, rest, platform::PauseKind::Background);
        if (!paused)
            co_return;
    }
}

void RentalWindow::applySms(const QString& reply)
{
    // The list is rebuilt from each reply; a reply that is no list is the service's word.
    m_sms->deleteAllRows();
    if (!rentalReplies::isRecordList(reply))
        setStatus(rentalReplies::answerText(reply));
    else
        serviceRows::appendAll(m_sms, rentalReplies::smsRows(reply));
}

void RentalWindow::copyNumber()
{
    const QString item = m_numbers->currentText();
    if (!item.isEmpty())
        platform::setClipboardText(rentalReplies::itemNumber(item));
}

void RentalWindow::setStatus(const QString& text)
{
    m_status->setText(shownText(text));
}

void RentalWindow::closeEvent(QCloseEvent* event)
{
    m_fetchLine.cut();
    m_open.cut();
    event->accept();
}

} // namespace lanque
