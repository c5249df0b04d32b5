#include "AccountRefresher.h"

#include "AccountStatusBar.h"
#include "ServerGet.h"
#include "core/AccountSummary.h"
#include "platform/WindowThread.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace lanque {

AccountRefresher::AccountRefresher(AccountStatusBar* statusBar) : m_statusBar(statusBar)
{
    m_worker.setRoutine([this] { run(); });
}

void AccountRefresher::run()
{
    QRandomGenerator random(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    AccountStatusBar* bar = m_statusBar;
    while (!ui::currentStopRequested()) {
        const QString reply = serverGet(bar, &ServerTable::accountServer, QStringLiteral("/yh_gx/"));
        if (const auto refresh = AccountSummary::parseRefresh(reply)) {
            ui::postToWindowThread(bar, [bar, refresh] {
                bar->setPartText(AccountSummary::balancePart, AccountSummary::balanceText(refresh->balance));
                bar->setPartText(AccountSummary::withdrawablePart,
                                 AccountSummary::withdrawableText(refresh->withdrawable));
            });
        }
        ui::waitPumping(random.bounded(minPauseMs, maxPauseMs + 1));
    }
}

} // namespace lanque
