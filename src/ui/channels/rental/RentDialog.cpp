#include "ui/channels/rental/RentDialog.h"

#include "core/service/ChannelCalls.h"
#include "core/service/RentalCalls.h"
#include "core/service/RentalReplies.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/ServerGet.h"
#include "ui/common/ServiceLists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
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

    connect(plus, &QPushButton::clicked, this, [this] { m_count->setText(rentalReplies::countUp(m_count->text())); });
    connect(minus, &QPushButton::clicked, this,
            [this] { m_count->setText(rentalReplies::countDown(m_count->text())); });
    connect(rentButton, &QPushButton::clicked, this, &RentDialog::rent);
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    QTimer::singleShot(0, this, &RentDialog::start);
}

void RentDialog::start()
{
    QPointer<RentDialog> self(this);
    if (!loadItemsBlocking(this, m_countries, rentalCalls::countries(), channelReplies::recordItems) ||
        !loadItemsBlocking(this, m_durations, rentalCalls::durations(), rentalReplies::durationItems))
        return;
    if (self)
        Q_EMIT created();
}

void RentDialog::rent()
{
    const QString country = m_countries->currentText();
    if (country == CountryPrompt) {
        platform::messageBox(this, CountryPrompt);
        return;
    }
    const QString duration = m_durations->currentText();
    if (!rentalReplies::isDurationItem(duration)) {
        platform::messageBox(this, NoDuration);
        return;
    }
    const QString count = m_count->text();
    if (count.isEmpty()) {
        platform::messageBox(this, NoCount);
        return;
    }
    QPointer<RentDialog> self(this);
    if (count == QStringLiteral("0")) {
        platform::messageBox(this, ZeroCount);
    } else {
        const std::optional<QString> reply =
            heldWebGet(this, rentalCalls::rent(country, rentalReplies::durationName(duration), count));
        if (!reply)
            return;
        platform::messageBox(this, rentalReplies::answerText(*reply));
    }
    if (self)
        Q_EMIT rentAnswered();
}

} // namespace lanque
