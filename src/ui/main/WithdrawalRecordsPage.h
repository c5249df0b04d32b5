#pragma once
#include <QWidget>

class QMenu;
class QProgressBar;

namespace lanque {

namespace platform {
class ReportView;
}

// Page "提现记录" of the main window: the withdrawals the user asked for.
class WithdrawalRecordsPage : public QWidget {
    Q_OBJECT
  public:
    explicit WithdrawalRecordsPage(QWidget* parent = nullptr);

    // Loads the records again ("/tx_mx/").
    void refresh();

  Q_SIGNALS:
    // "刷新(S)" of the list's menu: the same as the menu item "提现记录" of the main window.
    void refreshChosen();

  private:
    platform::ReportView* m_list = nullptr;
    QProgressBar* m_progress = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace lanque
