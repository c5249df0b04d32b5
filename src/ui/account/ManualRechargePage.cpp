/*
 * Draws a guide picture, lays out the three transfer steps and passes a finished transfer's number
 * to the service. loadPayee() asks for the account, stores it in the Payee shared with the page's
 * creator and shows it in the first line; copyPayeeAccount() later takes it from there.
 * submitTransaction() checks the number locally, sends it, announces a successful reply through
 * MoneyOutcomes and then shows the reply, whatever it says.
 */
#include "ui/account/ManualRechargePage.h"

#include "core/service/MoneyCalls.h"
#include "core/text/Text.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "ui/account/MoneyOutcomes.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/ServerGet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

namespace lanque {

namespace {
// The page's guide picture: a transfer with the user name as its note.
QPixmap transferGuide(QSize size)
{
    QPixmap picture(size);
    picture.fill(QColor(0xf4, 0xf8, 0xfc));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x16, 0x77, 0xff));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRect(0, 0, size.width(), 56), 8, 8);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // font is a copy, so a change takes effect only with the next setFont(); dividing by the same
    // 1.3 further down brings the size back for the steps.
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, size.width(), 56), Qt::AlignCenter, QStringLiteral("支付宝转账"));
    font.setBold(false);
    font.setPointSizeF(font.pointSizeF() / 1.3);
    painter.setFont(font);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    const QStringList steps{QStringLiteral("1. 打开支付宝，选择“转账”"), QStringLiteral("2. 转到上方的转账支付宝"),
                            QStringLiteral("3. 添加备注：填写平台用户名"), QStringLiteral("4. 账单详情中复制交易号")};
    // The four lines start at y 72, 112, 152 and 192, the first 16 below the 56 high band. The
    // last ends at 224, inside the 244 high picture; a fifth would end at 264 and be cut off.
    int y = 72;
    for (const QString& step : steps) {
        painter.drawText(QRect(12, y, size.width() - 24, 32), Qt::AlignVCenter | Qt::AlignLeft, step);
        y += 40;
    }
    return picture;
}
} // namespace

// The page keeps the payee pointer without owning it and writes through it, so it must not be null
// and the object has to live at least as long as the page is in use.
ManualRechargePage::ManualRechargePage(recharge::Payee* payee, QWidget* parent) : QWidget(parent), m_payee(payee)
{
    setObjectName(QStringLiteral("手动充值"));
    m_payeeLine = platform::named(new QLabel(QStringLiteral("第一步："), this), QStringLiteral("透明标签55"));
    // The line shows text from the service; the plain format keeps any markup in it from being
    // interpreted.
    m_payeeLine->setTextFormat(Qt::PlainText);
    m_payeeLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* copy = namedButton(this, QStringLiteral("按钮1"), QStringLiteral("复制转账支付宝"));
    auto* picture = platform::named(new platform::PictureBox(this), QStringLiteral("图片框1"));
    picture->setFixedSize(264, 244);
    // The guide is drawn to the box's size, so setFixedSize() has to come first.
    picture->showPixmap(transferGuide(picture->size()));
    const auto text = [this](const char* name, const char* shown) {
        auto* label = platform::named(new QLabel(QString::fromUtf8(shown), this), QString::fromUtf8(name));
        label->setWordWrap(true);
        return label;
    };
    QLabel* note = text("透明标签1", "转账时[添加备注]，请填写平台用户名方可自动到账。最低10，10一下不到账");
    QLabel* second =
        text("透明标签56", "第二步：使用支付宝交易号例子：2018010120003001110016521811****（平台会记录转账的金额）");
    QLabel* third = text("透明标签57", "第三步：输入完成转账交易的支付宝交易号再点击确认充值按钮，即可完成帐号充值");
    m_transaction = platform::named(new QLineEdit(this), QStringLiteral("编辑框_支付宝订单"));
    auto* submit = namedButton(this, QStringLiteral("按钮_支付宝充值"), QStringLiteral("充值"));

    auto* page = new QGridLayout(this);
    auto* payeeRow = new QHBoxLayout;
    payeeRow->addWidget(m_payeeLine, 1);
    payeeRow->addWidget(copy);
    page->addLayout(payeeRow, 0, 0, 1, 2);
    page->addWidget(picture, 1, 0, Qt::AlignCenter);
    page->addWidget(note, 1, 1);
    page->addWidget(second, 2, 0, 1, 2);
    page->addWidget(third, 3, 0, 1, 2);
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(
        platform::caption(this, QStringLiteral("透明标签58"), QStringLiteral("订单号："), m_transaction));
    orderRow->addWidget(m_transaction, 1);
    orderRow->addWidget(submit);
    page->addLayout(orderRow, 4, 0, 1, 2);
    page->setColumnStretch(0, 1);
    page->setColumnStretch(1, 1);

    connect(copy, &QPushButton::clicked, this, &ManualRechargePage::copyPayeeAccount);
    connect(submit, &QPushButton::clicked, this, [this] { submitTransaction(); });
}

QCoro::Task<> ManualRechargePage::loadPayee()
{
    const std::optional<QString> reply = co_await heldServiceText(this, calls::payee());
    if (!reply)
        co_return;
    const auto payee = recharge::readPayee(*reply);
    // A reply that can't be read as a payee is shown as a message, and the shared Payee and the
    // line keep their earlier values.
    if (!payee) {
        co_await platform::ask(window(), *reply);
        co_return;
    }
    *m_payee = *payee;
    m_payeeLine->setText(shownText(recharge::payeeLine(*payee)));
}

void ManualRechargePage::copyPayeeAccount()
{
    // With no account loaded the clipboard keeps what it has instead of being emptied.
    if (!m_payee->account.isEmpty())
        platform::setClipboardText(m_payee->account);
}

QCoro::Task<> ManualRechargePage::submitTransaction()
{
    // The window is held while the service checks the number, so a second press is dropped; this
    // catches one that reaches the handler all the same.
    if (m_submitting)
        co_return;
    // Taken once, so that the number checked is the number sent.
    const QString number = m_transaction->text();
    const QString problem = recharge::transactionNumberError(number);
    if (!problem.isEmpty()) {
        co_await platform::ask(window(), problem);
        co_return;
    }
    // Set only after the local check, so a number turned down there can be corrected and sent at
    // once.
    m_submitting = true;
    const QPointer<MoneyOutcomes> outcomes = MoneyOutcomes::of(this);
    // A transfer the service books after the window closed still shows in the balance.
    const LateText late = [outcomes](const QString& reply) {
        if (outcomes && replySucceeded(reply))
            Q_EMIT outcomes->recharged();
    };
    const std::optional<QString> reply = co_await heldServiceTextBeyond(this, calls::submitTransaction(number), late);
    if (!reply)
        co_return;
    m_submitting = false;
    // The balance is refreshed before the message, so that it is also when the window is closed
    // over the message.
    const QPointer<ManualRechargePage> self(this);
    // The slots run inside the emit and may destroy the page, so the guarded pointer is asked
    // before the message.
    if (outcomes && replySucceeded(*reply))
        Q_EMIT outcomes->recharged();
    if (self)
        co_await platform::ask(window(), *reply);
}

} // namespace lanque
