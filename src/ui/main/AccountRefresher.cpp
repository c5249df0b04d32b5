/*
 * Supplies PassPoller with a random pause and a pass that fetches the account figures and writes
 * them into two status bar parts.
 */
#include "AccountRefresher.h"

#include "AccountStatusBar.h"
#include "core/service/AccountSummary.h"
#include "engine/NumberCalls.h"
#include "ui/numbers/WindowLine.h"

#include <QDateTime>

#include <optional>

namespace lanque {

// bounded() excludes its upper limit, so the + 1 lets 19000 ms itself be drawn. The base is built
// before m_random, so the pause function may run only after construction.
AccountRefresher::AccountRefresher(AccountStatusBar* statusBar)
    : PassPoller(
          windowLineOf(statusBar), [this] { return m_random.bounded(MinPauseMs, MaxPauseMs + 1); },
          [this] { return pass(); }),
      m_statusBar(statusBar), m_random(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()))
{
}

void AccountRefresher::refreshNow()
{
    if (!isRunning())
        return;
    stop();
    start();
}

QCoro::Task<bool> AccountRefresher::pass()
{
    const platform::Lifeline line = loop().line();
    const ServiceCall call = calls::accountRefresh();
    const std::optional<QString> reply = co_await serviceTextOn(line, call);
    if (!reply)
        co_return false;
    // A reply that does not parse leaves the old figures standing, and the pass still returns
    // true.
    if (const auto refresh = accountSummary::parseRefresh(*reply)) {
        m_statusBar->setPartText(accountSummary::BalancePart, accountSummary::balanceText(refresh->balance));
        m_statusBar->setPartText(accountSummary::WithdrawablePart,
                                 accountSummary::withdrawableText(refresh->withdrawable));
    }
    co_return true;
}

} // namespace lanque
