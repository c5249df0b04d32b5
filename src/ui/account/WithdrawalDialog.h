#pragma once
#include <QCoro/QCoroTask>
#include <QDialog>

class QLineEdit;

namespace lanque {

// The dialog "用户推广奖励分成提现": asks the service to pay an amount of the referral rewards
// out, and opens "提现余额转卡密". It closes itself once the service has taken the request. What
// the service took is reported through MoneyOutcomes, also when its reply came after the dialog
// closed.
class WithdrawalDialog : public QDialog {
    Q_OBJECT
  public:
    explicit WithdrawalDialog(QWidget* parent = nullptr);

  private:
    QCoro::Task<> withdraw();
    void openConversion();

    QLineEdit* m_amount = nullptr;
    // A withdrawal is with the service: a second press sends nothing.
    bool m_withdrawing = false;
};

} // namespace lanque
