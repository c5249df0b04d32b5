#pragma once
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

// The sign-in window "登录岚雀接码", the client's first window. startUp() runs the rest of the
// program's start; the window then lets the user sign in, tick the backup address, ask for
// password help or register.
class SignInWindow : public QWidget {
    Q_OBJECT
  public:
    enum class StartResult {
        Ready,      // show the window
        SecondCopy, // another copy runs: end silently
        Updating,   // the update window took over
    };

    static constexpr int GxPeriodMs = 100;

    explicit SignInWindow(QWidget* parent = nullptr);
    ~SignInWindow() override;

    // The start-up steps that the window's creation runs, in their order: single-instance guard,
    // the ".gx" timer, remembered credentials, version check, server selection and probe.
    StartResult startUp();

    QLineEdit* userNameBox() const { return m_userName; }
    QLineEdit* passwordBox() const { return m_password; }

  private:
    void signIn();
    void backupAddressClicked();
    void forgotPassword();
    void openRegistration();
    void deleteGxFile();
    void openNoticeThenMainWindow();

    platform::PictureBox* m_logo = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    platform::ClickLabel* m_register = nullptr;
    platform::ClickLabel* m_forgot = nullptr;
    QCheckBox* m_backup = nullptr;
    QPushButton* m_signIn = nullptr;
    QTimer* m_gxTimer = nullptr;
};

} // namespace lanque
