#include "ui/account/WithdrawalDialog.h"

#include "core/service/MoneyCalls.h"
#include "core/service/MoneyReplies.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "ui/account/CardKeyConversionWindow.h"
#include "ui/account/MoneyOutcomes.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/FormRows.h"
#include "ui/common/ServerGet.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace lanque {

WithdrawalDialog::WithdrawalDialog(QWidget* parent) : QDialog(parent)
{
    prepareModalWindow(this, QStringLiteral("用户推广奖励分成提现"), QSize(293, 133));

    FormRows rows(this);
    m_amount = rows.addEdit(QStringLiteral("透明标签29"), QStringLiteral("提现金额："), QStringLiteral("编辑框4"));
    auto* withdrawButton = namedButton(this, QStringLiteral("按钮5"), QStringLiteral("确定提现"));
    auto* convertButton = namedButton(this, QStringLiteral("按钮1"), QStringLiteral("金额转卡密"));
    rows.addWide(withdrawButton);
    rows.addWide(convertButton);

    connect(withdrawButton, &QPushButton::clicked, this, [this] { withdraw(); });
    connect(convertButton, &QPushButton::clicked, this, &WithdrawalDialog::openConversion);
}

QCoro::Task<> WithdrawalDialog::withdraw()
{
    // The dialog is held while the service has the request, so a second press is dropped; this
    // catches one that reaches the handler all the same.
    if (m_withdrawing)
        co_return;
    m_withdrawing = true;
    const QPointer<MoneyOutcomes> outcomes = MoneyOutcomes::of(this);
    // A withdrawal the service takes after the dialog closed still shows in the withdrawal list
    // and the balance.
    const LateText late = [outcomes](const QString& reply) {
        if (outcomes && withdrawal::accepted(reply))
            Q_EMIT outcomes->withdrawalAccepted();
    };
    // The amount goes as typed; the service says what it refuses.
    const std::optional<QString> reply = co_await heldServiceTextBeyond(this, calls::withdraw(m_amount->text()), late);
    if (!reply)
        co_return;
    m_withdrawing = false;
    if (!withdrawal::accepted(*reply)) {
        co_await platform::ask(this, *reply);
        co_return;
    }
    // The main window's withdrawal list shows the new request before the message.
    const QPointer<WithdrawalDialog> self(this);
    if (outcomes)
        Q_EMIT outcomes->withdrawalAccepted();
    if (!self)
        co_return;
    const std::optional<platform::MessageAnswer> seen = co_await platform::ask(this, *reply);
    if (!seen)
        co_return;
    close();
}

void WithdrawalDialog::openConversion()
{
    auto* conversion = new CardKeyConversionWindow(this);
    conversion->show();
    conversion->loadBalance();
}

} // namespace lanque
