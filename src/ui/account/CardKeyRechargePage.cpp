/*
 * Builds a page with a box for a card key, three shop rows and a fourth for a fixed address, and
 * runs its requests to the service as coroutines. loadShops() makes two requests in turn and fills
 * the read-only boxes that the open buttons later read. redeem() sends the typed key, announces a
 * successful reply through MoneyOutcomes and then shows the outcome. After a wait the code tests
 * the result before it touches a member, since the page may have gone in the meantime.
 */
#include "ui/account/CardKeyRechargePage.h"

#include "core/service/MoneyCalls.h"
#include "core/service/MoneyReplies.h"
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
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace lanque {

namespace {
constexpr auto NoIcon = platform::MessageIcon::None;

QLabel* rule(QWidget* parent, const char* name, const char* text)
{
    auto* label = platform::named(new QLabel(QString::fromUtf8(text), parent), QString::fromUtf8(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

// Rows 0 to 8 of the grid hold the content and the empty row 9 takes the spare height, so the rows
// stay packed at the top. Nothing is requested here: the shop boxes stay empty until loadShops()
// runs.
CardKeyRechargePage::CardKeyRechargePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("卡密充值"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(
        rule(this, "透明标签11", "---------------------------------- 卡密充值 --------------------------------------"),
        0, 0, 1, 2);
    m_cardKey = platform::named(new QLineEdit(this), QStringLiteral("编辑框_充值卡密1"));
    auto* help = platform::named(new platform::PictureBox(this), QStringLiteral("图片框5"));
    help->setFixedSize(24, 16);
    help->showPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(16, 16));
    help->setCursor(Qt::PointingHandCursor);
    help->setToolTip(QStringLiteral("使用说明"));
    auto* redeemButton = namedButton(this, QStringLiteral("按钮_二维码充值3"), QStringLiteral("确认充值"));
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(platform::caption(this, QStringLiteral("透明标签9"), QStringLiteral("输入卡密"), m_cardKey));
    keyRow->addWidget(m_cardKey, 1);
    keyRow->addWidget(help);
    keyRow->addWidget(redeemButton);
    keyRow->addStretch(1);
    grid->addLayout(keyRow, 1, 0, 1, 2);
    grid->addWidget(
        rule(this, "透明标签12", "---------------------------------- 卡密购买 --------------------------------------"),
        2, 0, 1, 2);
    // The braces evaluate left to right, so the list follows the order on screen. loadShops()
    // relies on it to pair address 0 with the box in row 3, address 1 with row 4 and address 2
    // with row 5.
    m_shops = {addShopRow(grid, 3, "编辑框1", "按钮6"), addShopRow(grid, 4, "编辑框2", "按钮7"),
               addShopRow(grid, 5, "编辑框3", "按钮8")};
    grid->addWidget(
        rule(this, "透明标签14", "-------------------- 大额100以上充值免手续费可选择下方网址 ----------------------"),
        6, 0, 1, 2);
    m_fixedShop = addShopRow(grid, 7, "编辑框4", "按钮2");
    auto* usage = platform::named(
        new QLabel(QStringLiteral(
                       "怎么充值？\r\n\r\n\r\n1.选择卡密充值，卡密地址购买成功后，将【卡密】或者【卡号】复制粘贴到这"
                       "里，点充值。\r\n\r\n2.注意！看清复制的密钥或卡密有没有多余的字或者符号，前后空格。"),
                   this),
        QStringLiteral("透明标签10"));
    usage->setWordWrap(true);
    grid->addWidget(usage, 8, 0, 1, 2);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(0, 1);

    // The lambda drops the returned task; a QCoro task starts at once and goes on running without
    // its handle.
    connect(redeemButton, &QPushButton::clicked, this, [this] { redeem(); });
    connect(help, &platform::PictureBox::pressed, this,
            [this] { platform::ask(window(), recharge::cardKeyUsage(), {}, NoIcon); });
}

QLineEdit* CardKeyRechargePage::addShopRow(QGridLayout* grid, int row, const char* editName, const char* buttonName)
{
    auto* address = platform::named(new QLineEdit(this), QString::fromUtf8(editName));
    address->setReadOnly(true);
    auto* open = namedButton(this, QString::fromUtf8(buttonName), QStringLiteral("打开网址"));
    open->setMinimumWidth(104);
    grid->addWidget(address, row, 0);
    grid->addWidget(open, row, 1);
    // The handler captures this row's box and reads it at the press, so it sees whatever
    // loadShops() last wrote there.
    connect(open, &QPushButton::clicked, this, [this, address] { openShop(address); });
    return address;
}

QCoro::Task<bool> CardKeyRechargePage::loadShops()
{
    const std::optional<QString> shops = co_await heldServiceText(this, calls::cardKeyShops());
    if (!shops)
        co_return false;
    if (const auto addresses = recharge::shopAddresses(*shops)) {
        // An index past the end gives an empty text, so with two addresses the third box is
        // cleared instead of keeping an old one.
        for (int i = 0; i < m_shops.size(); ++i)
            m_shops[i]->setText(addresses->value(i));
    } else {
        // A reply that can't be read as addresses is shown as it stands, and the load still goes
        // on to the fixed address once the message is answered.
        const std::optional<platform::MessageAnswer> seen = co_await platform::ask(window(), *shops, {}, NoIcon);
        if (!seen)
            co_return false;
    }
    const std::optional<QString> fixed = co_await heldServiceText(this, calls::fixedCardKeyShop());
    if (!fixed)
        co_return false;
    m_fixedShop->setText(*fixed);
    co_return true;
}

QCoro::Task<> CardKeyRechargePage::redeem()
{
    // The window is held while the service has the card key, so a second press is dropped; this
    // catches one that reaches the handler all the same.
    if (m_redeeming)
        co_return;
    m_redeeming = true;
    // Looked up before the wait, while the page and its parents still exist; the guarded pointer
    // turns null if the outermost window goes before the reply.
    const QPointer<MoneyOutcomes> outcomes = MoneyOutcomes::of(this);
    // A card key the service books after the window closed still shows in the balance.
    const LateText late = [outcomes](const QString& reply) {
        if (outcomes && replySucceeded(reply))
            Q_EMIT outcomes->recharged();
    };
    // The card key goes as typed: the service tells what is wrong with it.
    const std::optional<QString> reply =
        co_await heldServiceTextBeyond(this, calls::redeemCardKey(m_cardKey->text()), late);
    if (!reply)
        co_return;
    m_redeeming = false;
    // The balance is refreshed before the message, so that it is also when the window is closed
    // over the message.
    const QPointer<CardKeyRechargePage> self(this);
    // A slot on this signal may destroy the page, hence self is taken before it and tested after
    // it.
    if (outcomes && replySucceeded(*reply))
        Q_EMIT outcomes->recharged();
    if (self)
        co_await platform::ask(window(), recharge::cardKeyOutcome(*reply), {}, NoIcon);
}

void CardKeyRechargePage::openShop(const QLineEdit* address)
{
    // Only web addresses are opened: a shop address comes from the service and must never start
    // a program or open a local file.
    if (!platform::openServiceUrl(address->text()))
        platform::ask(window(), QStringLiteral("只能打开 http 或 https 网址"));
}

} // namespace lanque
