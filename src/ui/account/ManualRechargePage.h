#pragma once
#include "core/service/MoneyReplies.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lanque {

// Page "手动充值" of the recharge window: the service's Alipay account to transfer to, and the
// transaction number of the transfer, which the service checks and books.
class ManualRechargePage : public QWidget {
    Q_OBJECT
  public:
    ManualRechargePage(recharge::Payee* payee, QWidget* parent = nullptr);

    // Asks the service for its Alipay account ("/cx/") and shows it.
    QCoro::Task<> loadPayee();

  private:
    void copyPayeeAccount();
    QCoro::Task<> submitTransaction();

    recharge::Payee* m_payee;
    QLabel* m_payeeLine = nullptr;
    QLineEdit* m_transaction = nullptr;
    // A transaction number is with the service: a second press sends nothing.
    bool m_submitting = false;
};

} // namespace lanque
