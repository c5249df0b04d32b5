/*
 * Assembles the main window and governs its life from construction to close. The constructor
 * builds pages, menus and button connections; the window's first activation then fills the
 * choosers and starts the workers. Super buttons and menu items lead to small methods that switch
 * the page, move the focus and trigger a refresh, or open a separate window. A close is first
 * refused and put to the user, and a confirmed one comes back through the event loop, stops the
 * workers and is accepted. The same stop runs again in the destructor, so stopping has to be
 * repeatable.
 */
#include "MainWindow.h"

#include "AccountRefresher.h"
#include "AccountStatusBar.h"
#include "CataloguePage.h"
#include "DockingPage.h"
#include "PublicDockingPage.h"
#include "RechargeRecordsPage.h"
#include "ReferralPage.h"
#include "SendPage.h"
#include "SmsRecordsPage.h"
#include "SuperButtonBar.h"
#include "TakePage.h"
#include "TrayPresence.h"
#include "WithdrawalRecordsPage.h"
#include "core/Globals.h"
#include "core/service/AccountSummary.h"
#include "core/service/ContactLinks.h"
#include "core/service/ServiceCalls.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "ui/account/MoneyOutcomes.h"
#include "ui/account/PasswordDialog.h"
#include "ui/account/PersonalInfoDialog.h"
#include "ui/account/RechargeWindow.h"
#include "ui/account/SecurityDialog.h"
#include "ui/account/WithdrawalDialog.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/PopupMenu.h"
#include "ui/common/ServerGet.h"
#include "ui/help/ApiHelpWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace lanque {

namespace {
const QString ReceiveButton = QStringLiteral("超级按钮_收短信");
const QString MoneyButton = QStringLiteral("超级按钮_启动服务5");
} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("岚雀平台用户端"));
    setObjectName(QStringLiteral("岚雀平台用户端"));
    // An accepted close deletes the window, so it must be created with new and not be used by its
    // owner afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(50, 50, 1053, 700);

    auto* central = new QWidget(this);
    m_buttons = new SuperButtonBar(central);
    m_pages = platform::named(new QTabWidget(central), QStringLiteral("高级选择夹1"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(1, 0, 1, 0);
    layout->addWidget(m_buttons);
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);
    m_status = new AccountStatusBar(this);
    setStatusBar(m_status);

    // The pages come first because buildMenus connects to signals of several of them, and the tray
    // object below needs the take page's numbers.
    buildPages();
    buildMenus();
    connectSuperButtons();
    // Created after the status bar it is given, and after the menus, whose handlers therefore look
    // the refresher up when they run.
    m_accountRefresher = std::make_unique<AccountRefresher>(m_status);
    m_tray = new TrayPresence(this, m_take->numbers());
    // Returns at its first wait, so construction does not hang on the server's answer.
    showMainChannelNotice();
}

// Covers a window destroyed without a confirmed close. Child widgets are deleted by the base class
// after this body, so they are still alive here.
MainWindow::~MainWindow()
{
    // Every worker ends while the pages and controls it writes to still exist.
    stopWorkers();
}

void MainWindow::buildPages()
{
    m_catalogue = new CataloguePage(m_pages);
    m_take = new TakePage(m_pages);
    m_send = new SendPage(m_pages);
    m_smsRecords = new SmsRecordsPage(m_pages);
    // Both docking pages get the same find object: a hit in row 7 of one list makes "next" in the
    // other start at row 8.
    m_docking = new DockingPage(&m_dockingFind, m_pages);
    m_publicDocking = new PublicDockingPage(&m_dockingFind, m_pages);
    m_withdrawals = new WithdrawalRecordsPage(m_pages);
    m_referral = new ReferralPage(m_pages);
    m_recharges = new RechargeRecordsPage(m_pages);
    const auto emptyPage = [this](const QString& title) {
        auto* page = new QWidget(m_pages);
        page->setObjectName(title);
        return page;
    };
    // The order of these calls must match the values of MainPage, which showPage casts to a tab
    // index. The blank page holds index 1, so that docking is 2 and take is 3; leaving it out
    // would shift every page after it.
    m_pages->addTab(m_catalogue, QStringLiteral("项目列表"));
    m_pages->addTab(emptyPage(QStringLiteral("空白页")), QString());
    m_pages->addTab(m_docking, QStringLiteral("专属对接"));
    m_pages->addTab(m_take, QStringLiteral("取号"));
    m_pages->addTab(m_send, QStringLiteral("发短信"));
    m_pages->addTab(m_smsRecords, QStringLiteral("短信明细"));
    m_pages->addTab(m_withdrawals, QStringLiteral("提现记录"));
    m_pages->addTab(m_referral, QStringLiteral("推荐人明细"));
    m_pages->addTab(m_recharges, QStringLiteral("充值记录"));
    m_pages->addTab(m_publicDocking, QStringLiteral("公开专属"));
    // Pages change only through the super buttons and the menus.
    m_pages->tabBar()->hide();
    m_pages->setCurrentIndex(static_cast<int>(MainPage::Take));
}

// Must run after buildPages, and after the button bar exists, since the handlers made here refer
// to both.
void MainWindow::buildMenus()
{
    m_moneyMenu = popupMenu::create(this, QStringLiteral("资金操作"),
                                    {QStringLiteral("提现"), QStringLiteral("提现记录"), QStringLiteral("充值记录"),
                                     QStringLiteral("短信记录"), QStringLiteral("奖励明细")});
    const auto onItem = [this](QMenu* menu, const QString& item, const std::function<void()>& action) {
        connect(popupMenu::item(menu, item), &QAction::triggered, this, action);
    };
    onItem(m_moneyMenu, QStringLiteral("提现"), [this] { openWithdrawal(); });
    onItem(m_moneyMenu, QStringLiteral("提现记录"), [this] { showWithdrawals(); });
    onItem(m_moneyMenu, QStringLiteral("充值记录"), [this] { showRecharges(); });
    onItem(m_moneyMenu, QStringLiteral("短信记录"), [this] { showSmsRecords(); });
    onItem(m_moneyMenu, QStringLiteral("奖励明细"), [this] { showReferral(); });
    // What the money windows report, also after they have closed: a recharge and a conversion show
    // in the status bar at once, not only at the next periodic refresh; an accepted withdrawal
    // shows in the withdrawal list too, whatever page is shown.
    MoneyOutcomes* outcomes = MoneyOutcomes::of(this);
    // The handler reaches the refresher through this instead of a copied pointer, which would
    // still be null at the time of connecting.
    connect(outcomes, &MoneyOutcomes::recharged, this, [this] { m_accountRefresher->refreshNow(); });
    connect(outcomes, &MoneyOutcomes::converted, this, [this] { m_accountRefresher->refreshNow(); });
    connect(outcomes, &MoneyOutcomes::withdrawalAccepted, this, [this] {
        m_withdrawals->refresh();
        m_accountRefresher->refreshNow();
    });
    // The records lists' own menus refresh as the items above do.
    connect(m_withdrawals, &WithdrawalRecordsPage::refreshChosen, this, &MainWindow::showWithdrawals);
    connect(m_recharges, &RechargeRecordsPage::refreshChosen, this, &MainWindow::showRecharges);
    connect(m_referral->withdrawButton(), &QPushButton::clicked, this, &MainWindow::openWithdrawal);
    connect(m_publicDocking, &PublicDockingPage::loaded, this,
            [this] { superButton(QStringLiteral("超级按钮_公开对接"))->setFocus(); });

    // Each item opens the account settings window of its title.
    m_securityMenu =
        popupMenu::create(this, QStringLiteral("安全中心"),
                          {QStringLiteral("修改密码"), QStringLiteral("个人信息"), QStringLiteral("安全设置")});
    onItem(m_securityMenu, QStringLiteral("修改密码"), [this] { openSettingsDialog<PasswordDialog>(); });
    onItem(m_securityMenu, QStringLiteral("个人信息"), [this] { openSettingsDialog<PersonalInfoDialog>(); });
    onItem(m_securityMenu, QStringLiteral("安全设置"), [this] { openSettingsDialog<SecurityDialog>(); });

    m_contactMenu =
        popupMenu::create(this, QStringLiteral("联系方式"), {QStringLiteral("在线客服"), QStringLiteral("其他联系")});
    onItem(m_contactMenu, QStringLiteral("在线客服"), [this] {
        // Set before the page opens, so that the delayed check after the menu's closing finds the
        // choice already made.
        m_customerServiceChosen = true;
        openCustomerService();
    });
    connect(m_contactMenu, &QMenu::aboutToHide, this, &MainWindow::contactMenuClosed);
    onItem(m_contactMenu, QStringLiteral("其他联系"), [this] { openQqChat(); });
}

void MainWindow::connectSuperButtons()
{
    // The button is looked up at once and the connection made on the result, so each name must
    // exist in the bar.
    const auto onClick = [this](const QString& name, const std::function<void()>& action) {
        connect(superButton(name), &QToolButton::clicked, this, action);
    };
    onClick(ReceiveButton, [this] { showPage(MainPage::Take, ReceiveButton); });
    onClick(QStringLiteral("超级按钮_发短信"), [this] { showPage(MainPage::Send, QStringLiteral("超级按钮_发短信")); });
    // The focus goes to the button before the load holds the window: the hold gives it back at
    // the load's end.
    onClick(QStringLiteral("超级按钮_项目列表"), [this] {
        showPage(MainPage::Catalogue, QStringLiteral("超级按钮_项目列表"));
        m_catalogue->loadCatalogue();
    });
    onClick(MoneyButton, [this] { popupMenu::popUpBelow(m_moneyMenu, superButton(MoneyButton)); });
    onClick(QStringLiteral("超级按钮_专属对接"), [this] { showDockings(); });
    onClick(QStringLiteral("超级按钮_公开对接"), [this] { showPublicDockings(); });
    onClick(QStringLiteral("超级按钮_开发者说明"), [this] { openApiHelp(); });
    onClick(QStringLiteral("超级按钮_启动服务1"), [this] { openRecharge(); });
    // The host is read at the click, not when the connection is made, so a later change of it
    // takes effect.
    onClick(QStringLiteral("超级按钮_开发者说明1"),
            [] { platform::openClientUrl(contactLinks::site(app().siteHost)); });
    onClick(QStringLiteral("超级按钮_安全中心"),
            [this] { popupMenu::popUpBelow(m_securityMenu, superButton(QStringLiteral("超级按钮_安全中心"))); });
    onClick(QStringLiteral("超级按钮_启动服务7"), [this] { popUpContactMenu(); });
    onClick(QStringLiteral("超级按钮_启动服务2"), [this] { showReferral(); });
}

// A notice that could not be fetched is skipped without a message. The box is not awaited, as its
// answer changes nothing.
QCoro::Task<> MainWindow::showMainChannelNotice()
{
    const std::optional<QString> notice = co_await webText(this, calls::mainChannelNotice());
    if (!notice)
        co_return;
    platform::ask(this, *notice, {}, platform::MessageIcon::None, platform::MessageButtons::Ok);
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        // Set before the steps run: the first of them emits a signal whose handlers may cause
        // another activation, which must not start the steps again.
        m_activated = true;
        firstActivation();
    }
    // The base class gets the activation event too, in addition to the work done above.
    return QMainWindow::event(event);
}

void MainWindow::firstActivation()
{
    // The list runs from front to back. Choosers, region lists and the loop value are set before
    // the workers, which come last so that they start on a filled window.
    const std::initializer_list<void (MainWindow::*)()> steps{&MainWindow::announceFirstActivation,
                                                              &MainWindow::writeStatusBar,
                                                              &MainWindow::fillServerChoosers,
                                                              &MainWindow::fillRegionLists,
                                                              &MainWindow::resetTakeLoop,
                                                              &MainWindow::focusReceiveButton,
                                                              &MainWindow::startWorkers};
    for (const auto step : steps)
        (this->*step)();
}

void MainWindow::announceFirstActivation()
{
    // Start-up closes the sign-in window here.
    Q_EMIT firstActivated();
}

void MainWindow::writeStatusBar()
{
    const QStringList texts = accountSummary::statusTexts(currentUser(), app());
    // The position of a text in the list is the number of its part in the status bar, so the order
    // of the texts decides where each appears.
    for (int part = 0; part < texts.size(); ++part)
        m_status->setPartText(part, texts[part]);
}

void MainWindow::fillServerChoosers()
{
    m_take->fillServerChoosers();
}

void MainWindow::fillRegionLists()
{
    m_take->fillRegionList();
    m_send->fillRegionList();
}

void MainWindow::resetTakeLoop()
{
    m_take->setTakeLoopValue(QStringLiteral("1"));
}

void MainWindow::focusReceiveButton()
{
    superButton(ReceiveButton)->setFocus();
}

// Called once, from the last step of the first activation; a window that was never activated has
// started none of these workers.
void MainWindow::startWorkers()
{
    // The long-lived workers start first, in the order: code poller, send-result poller, account
    // refresher, region lookup; then the two favourites loaders, which end after one load.
    const std::initializer_list<std::function<void()>> starts{
        [this] { m_take->startCodePoller(); },       [this] { m_send->startResultPoller(); },
        [this] { m_accountRefresher->start(); },     [this] { m_take->startRegionLookup(); },
        [this] { m_take->startFavouritesLoader(); }, [this] { m_send->startFavouritesLoader(); },
    };
    for (const auto& start : starts)
        start();
}

void MainWindow::stopWorkers()
{
    // Recharge windows are opened as children of this window, so those still existing are found
    // here, however many were opened.
    for (RechargeWindow* recharge : findChildren<RechargeWindow*>())
        recharge->stopRequests();
    m_accountRefresher->stop();
    m_take->stopWorkers();
    m_send->stopWorkers();
    // This page's loader is started by showPublicDockings and not by startWorkers, yet it has to
    // end with the others.
    m_publicDocking->stopWorkers();
}

bool MainWindow::accountRefresherRunning() const
{
    return m_accountRefresher->isRunning();
}

// Runs twice for a confirmed exit. The first close is ignored and raises the question; after Ok
// the flag is set and close is called again, and that second event passes the test below.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeConfirmed) {
        // Stopped before the event is accepted, because acceptance leads to the deletion of the
        // window.
        stopWorkers();
        event->accept();
        return;
    }
    // The window stays until the user has answered; a close asked for meanwhile asks nothing more.
    event->ignore();
    if (!m_askingToClose)
        confirmClose();
}

QCoro::Task<> MainWindow::confirmClose()
{
    const BusyMark asking(this, &m_askingToClose);
    const std::optional<platform::MessageAnswer> answer = co_await platform::ask(
        this, QStringLiteral("退出用户端"), {}, platform::MessageIcon::Question, platform::MessageButtons::OkCancel);
    // Cancel and a missing answer both leave the confirmed flag unset, so the next close asks
    // again.
    if (!answer || *answer != platform::MessageAnswer::Ok)
        co_return;
    m_closeConfirmed = true;
    // Closed for real from the event loop: a close asked for inside this window's close event
    // (an answer that came at once) would be dropped.
    QTimer::singleShot(0, this, [this] { close(); });
}

QToolButton* MainWindow::superButton(const QString& name) const
{
    return m_buttons->button(name);
}

// An empty button name leaves the focus where it is, as showRecharges does.
void MainWindow::showPage(MainPage page, const QString& focusButton)
{
    // Relies on the tabs having been added in the order of MainPage.
    m_pages->setCurrentIndex(static_cast<int>(page));
    if (!focusButton.isEmpty())
        superButton(focusButton)->setFocus();
}

void MainWindow::showWithdrawals()
{
    // The page is switched and the focus placed before the refresh, so the user sees the right
    // page while the records are fetched.
    showPage(MainPage::WithdrawalRecords, MoneyButton);
    m_withdrawals->refresh();
}

void MainWindow::showRecharges()
{
    showPage(MainPage::RechargeRecords);
    m_recharges->refresh();
}

void MainWindow::showSmsRecords()
{
    showPage(MainPage::SmsRecords, MoneyButton);
    m_smsRecords->refresh();
}

void MainWindow::showReferral()
{
    showPage(MainPage::Referral, MoneyButton);
    m_referral->refresh();
}

void MainWindow::showDockings()
{
    showPage(MainPage::Docking, QStringLiteral("超级按钮_专属对接"));
    m_docking->reload();
}

void MainWindow::showPublicDockings()
{
    showPage(MainPage::PublicDocking, QStringLiteral("超级按钮_公开对接"));
    // Cleared before the loader starts, so no keyword from an earlier visit remains. The focus set
    // above is set once more when the page reports that it has loaded.
    m_publicDocking->clearKeyword();
    m_publicDocking->startLoader();
}

void MainWindow::popUpContactMenu()
{
    // Each opening starts with no choice recorded, so an earlier one cannot suppress the page this
    // time.
    m_customerServiceChosen = false;
    popupMenu::popUpBelow(m_contactMenu, superButton(QStringLiteral("超级按钮_启动服务7")));
}

void MainWindow::contactMenuClosed()
{
    // The customer-service page opens once the menu has closed, whatever was chosen; the item
    // "在线客服" has opened it already, and it opens once. The chosen item acts after the menu
    // hides, so the check waits for the event loop's next turn.
    QTimer::singleShot(0, this, [this] {
        // Choosing "其他联系" leaves the flag unset, so the chat and the customer-service page both
        // open; dismissing the menu opens the latter alone.
        if (!m_customerServiceChosen)
            openCustomerService();
        m_customerServiceChosen = false;
    });
}

void MainWindow::openCustomerService()
{
    platform::openClientUrl(contactLinks::customerService(app().siteHost));
}

void MainWindow::openQqChat()
{
    const QUrl link = contactLinks::qqChat(currentUser().serviceQq);
    // Without a usable link for the account's service contact the menu item does nothing and
    // reports nothing.
    if (link.isValid())
        platform::openClientUrl(link);
}

void MainWindow::openApiHelp()
{
    // Each call makes a new window owned by this one; it is shown before loading, so it is visible
    // while its content is fetched.
    auto* help = new ApiHelpWindow(this);
    help->show();
    help->load();
}

void MainWindow::openRecharge()
{
    // All recharge windows get the address of the same member, so what one stores there is found
    // by the next.
    auto* recharge = new RechargeWindow(&m_payee, this);
    recharge->show();
    recharge->load();
}

void MainWindow::openWithdrawal()
{
    auto* withdrawal = new WithdrawalDialog(this);
    withdrawal->show();
}

// Fits any dialog type that can be constructed from this window as its parent. The body can stay
// in this file because buildMenus, which names the three types, is here too.
template <class Dialog> void MainWindow::openSettingsDialog()
{
    (new Dialog(this))->show();
}

} // namespace lanque
