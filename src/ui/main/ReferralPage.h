#pragma once
#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lanque {

namespace platform {
class ReportView;
}

// Page "推荐人明细" of the main window: the referral rewards, the referral summary line, the
// referral link to copy and the reward explanation.
class ReferralPage : public QWidget {
    Q_OBJECT
  public:
    explicit ReferralPage(QWidget* parent = nullptr);

    // The rewards ("/tj_mx/") with the window held, then the summary ("/tglj/").
    void refresh();
    QString referralExplanation() const { return m_explanation; }

    // "提现金额" opens the referral withdrawal window.
    QPushButton* withdrawButton() const { return m_withdraw; }

  private:
    QCoro::Task<> reload();
    void copyReferralLink();
    void showExplanation();

    platform::ReportView* m_list = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_withdraw = nullptr;
    QProgressBar* m_progress = nullptr;
    // Field 5 of the last summary that had one; kept for the rest of the run.
    QString m_explanation;
};

} // namespace lanque
