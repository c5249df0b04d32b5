#pragma once
#include "ui/account/SettingsDialog.h"

class QLineEdit;

namespace lanque {

// The dialog "修改密码": a new password of 6 to 15 bytes, confirmed, sent with the security
// answer. The client goes on with the password it signed in with; the new one is never kept.
class PasswordDialog : public SettingsDialog {
    Q_OBJECT
  public:
    explicit PasswordDialog(QWidget* parent = nullptr);

  protected:
    QCoro::Task<> submit() override;

  private:
    QLineEdit* m_answer = nullptr;
    QLineEdit* m_newPassword = nullptr;
    QLineEdit* m_confirmation = nullptr;
};

} // namespace lanque
