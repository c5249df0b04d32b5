#pragma once
#include "core/service/MoneyReplies.h"

#include <QCoro/QCoroTask>
#include <QDialog>

class QTabWidget;

namespace lanque {

class CardKeyRechargePage;
class ManualRechargePage;
class QrRechargePage;

// The recharge window "支付宝充值": five ways to pay, one page each: a transfer by hand with its
// Alipay transaction number, three QR-code pages (one per QR server) and card keys. The payee is
// the caller's, so that it outlives the window for the rest of the run. A recharge the service
// accepts is reported through MoneyOutcomes, also when its reply came after the window closed.
class RechargeWindow : public QDialog {
    Q_OBJECT
  public:
    RechargeWindow(recharge::Payee* payee, QWidget* parent = nullptr);

    // Fills what the window asks the service for when it opens: the card-key shop addresses,
    // the fixed address, then the payee of the page shown first ("手动充值").
    void load();
    QTabWidget* pages() const { return m_pages; }
    // Ends the QR requests under way and drops their outcome (the owner of the window goes away;
    // closing the window ends them by itself).
    void stopRequests();

  private:
    QCoro::Task<> loadPages();
    void pageChanged(int index);

    QTabWidget* m_pages = nullptr;
    ManualRechargePage* m_manual = nullptr;
    QList<QrRechargePage*> m_qrPages;
    CardKeyRechargePage* m_cardKeys = nullptr;
};

} // namespace lanque
