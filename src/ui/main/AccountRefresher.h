#pragma once
#include "platform/base/Worker.h"

namespace lanque {

class AccountStatusBar;

// The worker that keeps the balance and the withdrawable amount of the status bar current: one
// account refresh at once, then one after every random pause of 7 to 19 seconds, until stopped.
// It changes only the status bar, never CurrentUser.
class AccountRefresher {
  public:
    static constexpr int MinPauseMs = 7000;
    static constexpr int MaxPauseMs = 19000;

    // The status bar must outlive the worker: its owner stops it first.
    explicit AccountRefresher(AccountStatusBar* statusBar);
    void start() { m_worker.start(); }
    void stop() { m_worker.stopAndWait(); }
    // Refreshes at once when the account has changed (a recharge): a running refresher starts
    // again, which refreshes first and then pauses as before. Nothing while it is not running.
    void refreshNow();
    bool isRunning() const { return m_worker.isRunning(); }

  private:
    void run();

    AccountStatusBar* m_statusBar;
    platform::Worker m_worker;
};

} // namespace lanque
