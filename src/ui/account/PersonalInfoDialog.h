#pragma once
#include "ui/account/SettingsDialog.h"

class QLineEdit;

namespace lanque {

// The dialog "个人信息": the contact QQ, the holder's full name and the Alipay account, sent with
// the security answer; a change the service accepts is kept in the signed-in user's values.
class PersonalInfoDialog : public SettingsDialog {
    Q_OBJECT
  public:
    explicit PersonalInfoDialog(QWidget* parent = nullptr);

  protected:
    QCoro::Task<> submit() override;

  private:
    QLineEdit* m_answer = nullptr;
    QLineEdit* m_contactQq = nullptr;
    QLineEdit* m_realName = nullptr;
    QLineEdit* m_alipay = nullptr;
};

} // namespace lanque
