#pragma once
#include "DockingFind.h"
#include "MainPage.h"
#include "core/service/MoneyReplies.h"

#include <QCoro/QCoroTask>
#include <QMainWindow>

#include <memory>

class QMenu;
class QTabWidget;
class QToolButton;

namespace lanque {

class AccountRefresher;
class AccountStatusBar;
class CataloguePage;
class DockingPage;
class PublicDockingPage;
class RechargeRecordsPage;
class ReferralPage;
class SendPage;
class SmsRecordsPage;
class SuperButtonBar;
class TakePage;
class TrayPresence;
class WithdrawalRecordsPage;

// The main window "岚雀平台用户端", the client's home after sign-in: the super buttons, the pages
// of the tab control "高级选择夹1", the popup menus, the account summary in the status bar and the
// workers that run for the life of the window.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    QTabWidget* pages() const { return m_pages; }
    CataloguePage* cataloguePage() const { return m_catalogue; }
    TakePage* takePage() const { return m_take; }
    SendPage* sendPage() const { return m_send; }
    DockingPage* dockingPage() const { return m_docking; }
    PublicDockingPage* publicDockingPage() const { return m_publicDocking; }
    ReferralPage* referralPage() const { return m_referral; }
    AccountStatusBar* accountStatusBar() const { return m_status; }
    TrayPresence* trayPresence() const { return m_tray; }
    bool accountRefresherRunning() const;

  Q_SIGNALS:
    // The window was activated for the first time; the rest of the first activation follows.
    void firstActivated();

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildPages();
    void buildMenus();
    void connectSuperButtons();
    QCoro::Task<> showMainChannelNotice();
    // "退出用户端": on OK the window closes for real.
    QCoro::Task<> confirmClose();

    // The first activation, step by step.
    void firstActivation();
    void announceFirstActivation();
    void writeStatusBar();
    void fillServerChoosers();
    void fillRegionLists();
    void resetTakeLoop();
    void focusReceiveButton();
    void startWorkers();

    void stopWorkers();
    QToolButton* superButton(const QString& name) const;
    // Makes the page the current one and puts the focus on the named super button, if any.
    void showPage(MainPage page, const QString& focusButton = {});
    // The records pages: the page shown, its refresh, then the focus on the named super button.
    void showWithdrawals();
    void showRecharges();
    void showSmsRecords();
    void showReferral();
    void showDockings();
    void showPublicDockings();
    void popUpContactMenu();
    void contactMenuClosed();
    void openCustomerService();
    void openQqChat();
    void openApiHelp();
    // The account and money windows, each modal over this window.
    void openRecharge();
    void openWithdrawal();
    template <class Dialog> void openSettingsDialog();

    SuperButtonBar* m_buttons = nullptr;
    QTabWidget* m_pages = nullptr;
    CataloguePage* m_catalogue = nullptr;
    TakePage* m_take = nullptr;
    SendPage* m_send = nullptr;
    SmsRecordsPage* m_smsRecords = nullptr;
    DockingPage* m_docking = nullptr;
    PublicDockingPage* m_publicDocking = nullptr;
    WithdrawalRecordsPage* m_withdrawals = nullptr;
    ReferralPage* m_referral = nullptr;
    RechargeRecordsPage* m_recharges = nullptr;
    // The find cursor both docking pages share.
    DockingFind m_dockingFind;
    AccountStatusBar* m_status = nullptr;
    TrayPresence* m_tray = nullptr;
    QMenu* m_moneyMenu = nullptr;
    QMenu* m_securityMenu = nullptr;
    QMenu* m_contactMenu = nullptr;
    std::unique_ptr<AccountRefresher> m_accountRefresher;
    // The service's Alipay account as the recharge window last read it; kept for the whole run.
    recharge::Payee m_payee;
    bool m_activated = false;
    // The exit question is open; the user answered it with OK (the next close goes through).
    bool m_askingToClose = false;
    bool m_closeConfirmed = false;
    // The contact menu's "在线客服" was chosen since the menu popped up.
    bool m_customerServiceChosen = false;
};

} // namespace lanque
