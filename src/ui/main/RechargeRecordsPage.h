#pragma once
#include <QWidget>

class QMenu;
class QProgressBar;

namespace lanque {

namespace platform {
class ReportView;
}

// Page "充值记录" of the main window: the user's recharges, the last one first.
class RechargeRecordsPage : public QWidget {
    Q_OBJECT
  public:
    explicit RechargeRecordsPage(QWidget* parent = nullptr);

    // Loads the records again ("/cz_mx/").
    void refresh();

  Q_SIGNALS:
    // "刷新(Y)" of the list's menu: the same as the menu item "充值记录" of the main window.
    void refreshChosen();

  private:
    void copyCardKey();

    platform::ReportView* m_list = nullptr;
    QProgressBar* m_progress = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace lanque
