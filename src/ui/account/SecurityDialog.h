#pragma once
#include "ui/account/SettingsDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace lanque {

// The dialog "安全设置": a new security question and answer, sent with the current answer; the
// question the service accepts becomes the account's question for every later dialog.
class SecurityDialog : public SettingsDialog {
    Q_OBJECT
  public:
    explicit SecurityDialog(QWidget* parent = nullptr);

  protected:
    QCoro::Task<> submit() override;

  private:
    QComboBox* m_currentQuestion = nullptr;
    QLineEdit* m_currentAnswer = nullptr;
    QComboBox* m_newQuestion = nullptr;
    QLineEdit* m_newAnswer = nullptr;
};

} // namespace lanque
