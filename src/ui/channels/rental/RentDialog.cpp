/*
 * Builds the form for renting numbers, fills its two lists from the service and sends the rent
 * request. The constructor lays out the controls and queues start(), which loads the countries,
 * then the durations, and emits created() when both loads succeed. A click on the rent button runs
 * rent(), which checks the inputs in order, sends the request and shows the answer. The callback
 * from setAfterRent() is copied into that coroutine, so it does not depend on the dialog still
 * being there.
 */
#include "ui/channels/rental/RentDialog.h"

#include "core/service/ChannelCalls.h"
#include "core/service/RentalCalls.h"
#include "core/service/RentalReplies.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/WindowLock.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/ServerGet.h"
#include "ui/common/ServiceLists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <optional>

namespace lanque {

namespace {
// The country list's prompt item: chosen as it stands, it is what the user is told.
const QString CountryPrompt = QStringLiteral("点我选择国家代号");
const QString NoDuration = QStringLiteral("窗口获取时长租用异常，请关闭窗口重新打开");
const QString NoCount = QStringLiteral("租用数量不能为空");
const QString ZeroCount = QStringLiteral("租用数量不能为0");
} // namespace

RentDialog::RentDialog(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUpWindow(this, QStringLiteral("租用"), 275, 220);

    auto* grid = new QGridLayout(this);
    m_countries = platform::named(new QComboBox(this), QStringLiteral("组合框_取号_项目列表2"));
    grid->addWidget(platform::caption(this, QStringLiteral("标签3"), QStringLiteral("租用国家"), m_countries), 0, 0);
    grid->addWidget(m_countries, 0, 1);
    m_durations = platform::named(new QComboBox(this), QStringLiteral("组合框_取号_项目列表1"));
    grid->addWidget(platform::caption(this, QStringLiteral("标签1"), QStringLiteral("租用时长"), m_durations), 1, 0);
    grid->addWidget(m_durations, 1, 1);

    auto* countRow = new QHBoxLayout;
    auto* plus = namedButton(this, QStringLiteral("按钮2"), QStringLiteral("+"));
    m_count = platform::named(new QLineEdit(QStringLiteral("1"), this), QStringLiteral("编辑框1"));
    // A count is a whole number; nine digits keep "+" within range.
    m_count->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_count));
    auto* minus = namedButton(this, QStringLiteral("按钮1"), QStringLiteral("-"));
    for (QPushButton* b : {plus, minus})
        b->setFixedWidth(40);
    countRow->addWidget(plus);
    countRow->addWidget(m_count, 1);
    countRow->addWidget(minus);
    grid->addWidget(platform::caption(this, QStringLiteral("标签2"), QStringLiteral("租用号码数量"), m_count), 2, 0);
    grid->addLayout(countRow, 2, 1);

    auto* rentButton = namedButton(this, QStringLiteral("按钮5"), QStringLiteral("申请租用"));
    auto* back = namedButton(this, QStringLiteral("按钮6"), QStringLiteral("返回"));
    grid->addWidget(rentButton, 3, 0, 1, 2);
    grid->addWidget(back, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // setText() is not filtered by the validator, so whatever countUp() and countDown() return is
    // shown as it is; the limits at both ends are theirs to keep.
    connect(plus, &QPushButton::clicked, this, [this] { m_count->setText(rentalReplies::countUp(m_count->text())); });
    connect(minus, &QPushButton::clicked, this,
            [this] { m_count->setText(rentalReplies::countDown(m_count->text())); });
    connect(rentButton, &QPushButton::clicked, this, [this] { rent(); });
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    // Queued on the event loop, so the constructor has returned and the opener can connect to
    // created() or set the follow-up before the first request goes out.
    QTimer::singleShot(0, this, [this] { start(); });
}

QCoro::Task<> RentDialog::start()
{
    const bool countries = co_await loadItems(this, m_countries, rentalCalls::countries(), channelReplies::recordItems);
    if (!countries)
        co_return;
    const bool durations =
        co_await loadItems(this, m_durations, rentalCalls::durations(), rentalReplies::durationItems);
    if (!durations)
        co_return;
    Q_EMIT created();
}

QCoro::Task<> RentDialog::rent()
{
    // One rent at a time: a second click while one waits sends nothing.
    if (m_renting)
        co_return;
    const QString country = m_countries->currentText();
    if (country == CountryPrompt) {
        co_await platform::ask(this, CountryPrompt);
        co_return;
    }
    const QString duration = m_durations->currentText();
    // The items come from a service reply, so the text is tested before durationName() takes a
    // name out of it; a text that fails sends no request.
    if (!rentalReplies::isDurationItem(duration)) {
        co_await platform::ask(this, NoDuration);
        co_return;
    }
    const QString count = m_count->text();
    // The validator accepts zero digits, so an emptied field gets this far and needs its own
    // check.
    if (count.isEmpty()) {
        co_await platform::ask(this, NoCount);
        co_return;
    }
    // Kept here: it runs also when the dialog has gone.
    const std::function<void()> afterRent = m_afterRent;
    // Holds the copied callback by value and not `this`. The test is needed because calling an
    // unset std::function throws.
    const auto followUp = [afterRent] {
        if (afterRent)
            afterRent();
    };
    // Nothing is sent for 0, but the follow-up still runs once the message is done, whatever ask()
    // returned.
    if (count == QStringLiteral("0")) {
        co_await platform::ask(this, ZeroCount);
        followUp();
        co_return;
    }
    std::optional<QString> reply;
    {
        // Set only once the inputs have passed, so a refused input leaves the dialog ready for
        // another click. A valid rent has no await between the test of the flag and this line, so
        // two clicks cannot both get through.
        m_renting = true;
        const platform::WindowLock hold(this);
        // A rent the service answers after the dialog closed still changes the rented numbers.
        LateText late = [followUp](const QString&) { followUp(); };
        reply = co_await webTextBeyond(this, rentalCalls::rent(country, rentalReplies::durationName(duration), count),
                                       std::move(late));
        // Leaves without touching a member or calling followUp(); a late answer reaches it through
        // `late` instead.
        if (!reply)
            co_return;
        // The flag is cleared and the lock ends with this block, so the answer below is shown with
        // the window no longer held.
        m_renting = false;
    }
    co_await platform::ask(this, rentalReplies::answerText(*reply));
    // The rent was answered, whether or not the dialog is still there to show it.
    followUp();
}

} // namespace lanque
