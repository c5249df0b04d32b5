/*
 * Puts the recharge pages into one tab widget and decides when the payee is asked for. load()
 * starts a chain that fetches the card-key shops first and then the payee, if the manual page is
 * still in front; a later switch to that page asks through pageChanged().
 */
#include "ui/account/RechargeWindow.h"

#include "ui/account/CardKeyRechargePage.h"
#include "ui/account/ManualRechargePage.h"
#include "ui/account/QrRechargePage.h"

#include "platform/Controls.h"
#include "ui/common/ClientWindow.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace lanque {

namespace {
// Holds only as long as the constructor adds the manual page before all others.
constexpr int ManualPage = 0;
}

RechargeWindow::RechargeWindow(recharge::Payee* payee, QWidget* parent) : QDialog(parent)
{
    prepareModalWindow(this, QStringLiteral("支付宝充值"), QSize(560, 502));

    m_pages = platform::named(new QTabWidget(this), QStringLiteral("高级选择夹1"));
    m_manual = new ManualRechargePage(payee, m_pages);
    m_pages->addTab(m_manual, QStringLiteral("手动充值"));
    for (const QrPageSpec& spec : QrRechargePage::pageSpecs()) {
        auto* page = new QrRechargePage(spec, m_pages);
        m_pages->addTab(page, spec.title);
        m_qrPages.append(page);
    }
    m_cardKeys = new CardKeyRechargePage(m_pages);
    m_pages->addTab(m_cardKeys, QStringLiteral("卡密充值"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 0, 5, 5);
    layout->addWidget(m_pages);

    // Connected after the tabs are in: the first tab added to an empty QTabWidget becomes current
    // and emits currentChanged, which would ask for the payee before load() runs.
    connect(m_pages, &QTabWidget::currentChanged, this, &RechargeWindow::pageChanged);
}

void RechargeWindow::stopRequests()
{
    for (QrRechargePage* page : m_qrPages)
        page->stop();
}

void RechargeWindow::load()
{
    loadPages();
}

QCoro::Task<> RechargeWindow::loadPages()
{
    const bool loaded = co_await m_cardKeys->loadShops();
    if (!loaded)
        co_return;
    // The window opens on "手动充值", whose payee is asked for when that page is the one shown.
    if (m_pages->currentIndex() == ManualPage)
        co_await m_manual->loadPayee();
}

void RechargeWindow::pageChanged(int index)
{
    if (index == ManualPage)
        m_manual->loadPayee();
}

} // namespace lanque
