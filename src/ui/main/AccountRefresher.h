#pragma once
#include <QCoro/QCoroTask>
#include <QPointer>

class QObject;

namespace lanque {

class AccountStatusBar;

// The poller that keeps the balance and the withdrawable amount of the status bar current: one
// account refresh at once, then one after every random pause of 7 to 19 seconds, until stopped.
// It changes only the status bar, never CurrentUser. It runs on the window thread; each run's
// awaits are bound to a run object of the status bar, so stopping it (or the bar going) ends the
// run at its await.
class AccountRefresher {
  public:
    static constexpr int MinPauseMs = 7000;
    static constexpr int MaxPauseMs = 19000;

    explicit AccountRefresher(AccountStatusBar* statusBar);
    ~AccountRefresher() { stop(); }
    AccountRefresher(const AccountRefresher&) = delete;
    AccountRefresher& operator=(const AccountRefresher&) = delete;

    void start();
    void stop();
    // Refreshes at once when the account has changed (a recharge): a running refresher starts
    // again, which refreshes first and then pauses as before. Nothing while it is not running.
    void refreshNow();
    bool isRunning() const { return !m_run.isNull(); }

  private:
    static QCoro::Task<> poll(AccountStatusBar* bar, QObject* run);

    QPointer<AccountStatusBar> m_statusBar;
    QPointer<QObject> m_run;
};

} // namespace lanque
