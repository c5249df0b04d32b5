#include "AccountRefresher.h"

#include "AccountStatusBar.h"
#include "core/service/AccountSummary.h"
#include "platform/Awaits.h"
#include "ui/common/ServerGet.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <optional>

namespace lanque {

AccountRefresher::AccountRefresher(AccountStatusBar* statusBar) : m_statusBar(statusBar) {}

void AccountRefresher::start()
{
    stop();
    if (!m_statusBar)
        return;
    m_run = new QObject(m_statusBar);
    poll(m_statusBar, m_run);
}

void AccountRefresher::stop()
{
    // The run's awaits are bound to its run object: deleting it ends the run at its await.
    delete m_run.data();
}

void AccountRefresher::refreshNow()
{
    if (isRunning())
        start();
}

QCoro::Task<> AccountRefresher::poll(AccountStatusBar* bar, QObject* run)
{
    // The run object is a child of the bar: while it is there, so is the bar.
    QRandomGenerator random(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    while (true) {
        const std::optional<QString> reply = co_await serviceText(run, calls::accountRefresh());
        if (!reply)
            co_return;
        if (const auto refresh = accountSummary::parseRefresh(*reply)) {
            bar->setPartText(accountSummary::BalancePart, accountSummary::balanceText(refresh->balance));
            bar->setPartText(accountSummary::WithdrawablePart, accountSummary::withdrawableText(refresh->withdrawable));
        }
        const bool paused =
            co_await platform::pause(run, random.bounded(MinPauseMs, MaxPauseMs + 1), platform::PauseKind::Background);
        if (!paused)
            co_return;
    }
}

} // namespace lanque
