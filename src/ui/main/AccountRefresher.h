#pragma once
#include "engine/PassLoop.h"

#include <QRandomGenerator>

namespace lanque {

class AccountStatusBar;

// The poller that keeps the balance and the withdrawable amount of the status bar current: one
// account refresh at once, then one after every random pause of 7 to 19 seconds, until stopped.
// It changes only the status bar, never CurrentUser. It runs on the window thread, bound to the
// bar's window: stopping it, or closing the window, ends the run at its await.
class AccountRefresher : public PassPoller {
  public:
    static constexpr int MinPauseMs = 7000;
    static constexpr int MaxPauseMs = 19000;

    // The bar outlives the refresher (both are parts of the main window).
    explicit AccountRefresher(AccountStatusBar* statusBar);
    ~AccountRefresher() { stop(); }

    // Refreshes at once when the account has changed (a recharge): a running refresher starts
    // again, which refreshes first and then pauses as before. Nothing while it is not running.
    void refreshNow();

  private:
    // False when the refresher was stopped or the window went meanwhile.
    QCoro::Task<bool> pass();

    AccountStatusBar* m_statusBar;
    QRandomGenerator m_random;
};

} // namespace lanque
