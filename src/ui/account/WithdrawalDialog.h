#pragma once
#include <QDialog>

class QLineEdit;

namespace lanque {

// The dialog "用户推广奖励分成提现": asks the service to pay an amount of the referral rewards
// out, and opens "提现余额转卡密". It closes itself once the service has taken the request.
class WithdrawalDialog : public QDialog {
    Q_OBJECT
  public:
    explicit WithdrawalDialog(QWidget* parent = nullptr);

  Q_SIGNALS:
    // The service took the withdrawal ("处理中"): the withdrawal records have changed.
    void withdrawalAccepted();
    // Balance turned into a card key in the conversion window.
    void converted();

  private:
    void withdraw();
    void openConversion();

    QLineEdit* m_amount = nullptr;
};

} // namespace lanque
