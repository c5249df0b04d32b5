#pragma once
#include <QCoro/QCoroTask>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace lanque {

namespace platform {
class ClickLabel;
class PictureBox;
} // namespace platform

// The sign-in window "登录岚雀接码", the client's first window. startUp() shows it and runs the
// rest of the program's start behind it; the window then lets the user sign in, tick the backup
// address, ask for password help or register.
class SignInWindow : public QWidget {
    Q_OBJECT
  public:
    enum class StartResult {
        Ready,      // the window is shown and the start-up runs behind it
        SecondCopy, // another copy runs: end silently, nothing shown and nothing sent
    };

    static constexpr int GxPeriodMs = 100;
    // The start-up's steps begin once the window has been painted, or this long after it was
    // shown when the desktop keeps it from being painted.
    static constexpr int StartUpAtLatestMs = 500;

    explicit SignInWindow(QWidget* parent = nullptr);
    ~SignInWindow() override;

    // The start-up: first what is local (the single-instance guard, the ".gx" timer), then the
    // window is shown, and then, once it is painted, in their order and awaited while the window
    // is usable, the
    // remembered credentials, the version check, the server selection and the probe. When the
    // version check finds another version, the update window takes over and destroys this one.
    StartResult startUp();
    // Whether the start-up's steps have begun.
    bool startUpBegun() const { return m_startUpBegun; }
    // Whether the start-up's steps have ended (the servers are chosen); startUpEnded() is
    // emitted then.
    bool startUpDone() const { return m_startUpDone; }

    QLineEdit* userNameBox() const { return m_userName; }
    QLineEdit* passwordBox() const { return m_password; }

  Q_SIGNALS:
    void startUpEnded();

  protected:
    bool event(QEvent* event) override;

  private:
    // Runs the start-up's steps, once.
    void beginStartUp();
    QCoro::Task<> runStartUp();
    // What the window's buttons do needs the servers the start-up chooses: a press before the
    // start-up has ended waits for it. False when the window went meanwhile.
    QCoro::Task<bool> afterStartUp();
    QCoro::Task<> signIn();
    QCoro::Task<> backupAddressClicked();
    QCoro::Task<> forgotPassword();
    QCoro::Task<> openRegistration();
    void deleteGxFile();
    QCoro::Task<> openNoticeThenMainWindow();

    platform::PictureBox* m_logo = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    platform::ClickLabel* m_register = nullptr;
    platform::ClickLabel* m_forgot = nullptr;
    QCheckBox* m_backup = nullptr;
    QPushButton* m_signIn = nullptr;
    QTimer* m_gxTimer = nullptr;
    bool m_startUpWaits = false; // shown, steps not begun
    bool m_startUpBegun = false;
    bool m_startUpDone = false;
    // A sign-in or registration waiting for the start-up or the service: a second press is
    // dropped.
    bool m_signingIn = false;
    bool m_openingRegistration = false;
};

} // namespace lanque
