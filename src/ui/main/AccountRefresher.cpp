#include "AccountRefresher.h"

#include "AccountStatusBar.h"
#include "core/service/AccountSummary.h"
#include "platform/base/WindowThread.h"
#include "ui/common/ServerGet.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace lanque {

AccountRefresher::AccountRefresher(AccountStatusBar* statusBar) : m_statusBar(statusBar)
{
    m_worker.setRoutine([this] { run(); });
}

void AccountRefresher::refreshNow()
{
    if (m_worker.isRunning())
        m_worker.start();
}

void AccountRefresher::run()
{
    QRandomGenerator random(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    AccountStatusBar* bar = m_statusBar;
    while (!platform::currentStopRequested()) {
        const QString reply = serverGet(bar, calls::accountRefresh());
        if (const auto refresh = accountSummary::parseRefresh(reply)) {
            platform::postToWindowThread(bar, [bar, refresh] {
                bar->setPartText(accountSummary::BalancePart, accountSummary::balanceText(refresh->balance));
                bar->setPartText(accountSummary::WithdrawablePart,
                                 accountSummary::withdrawableText(refresh->withdrawable));
            });
        }
        platform::waitPumping(random.bounded(MinPauseMs, MaxPauseMs + 1));
    }
}

} // namespace lanque
