#include "ui/account/WithdrawalDialog.h"

#include "core/service/MoneyCalls.h"
#include "core/service/MoneyReplies.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "ui/account/CardKeyConversionWindow.h"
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

    connect(withdrawButton, &QPushButton::clicked, this, &WithdrawalDialog::withdraw);
    connect(convertButton, &QPushButton::clicked, this, &WithdrawalDialog::openConversion);
}

void WithdrawalDialog::withdraw()
{
    // The amount goes as typed; the service says what it refuses.
    const auto reply = heldServerGet(this, calls::withdraw(m_amount->text()));
    if (!reply)
        return;
    if (!withdrawal::accepted(*reply)) {
        platform::messageBox(this, *reply);
        return;
    }
    QPointer<WithdrawalDialog> self(this);
    // The main window's withdrawal list shows the new request before the message.
    Q_EMIT withdrawalAccepted();
    if (!self)
        return;
    platform::messageBox(this, *reply);
    if (self)
        close();
}

void WithdrawalDialog::openConversion()
{
    auto* conversion = new CardKeyConversionWindow(this);
    connect(conversion, &CardKeyConversionWindow::converted, this, &WithdrawalDialog::converted);
    conversion->show();
    conversion->loadBalance();
}

} // namespace lanque
