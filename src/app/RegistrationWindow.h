#pragma once
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lanque {

// The registration window "用户注册", modal over the sign-in window. A successful registration
// copies the new user name and password into the sign-in boxes.
class RegistrationWindow : public QDialog {
    Q_OBJECT
  public:
    RegistrationWindow(QLineEdit* signInUserName, QLineEdit* signInPassword, QWidget* parent = nullptr);

    static const QStringList& securityQuestions();

  private:
    QCoro::Task<> registerAccount();
    QLineEdit* addRow(const QString& name, const QString& captionName, const QString& caption, const QString& hint);

    QPointer<QLineEdit> m_signInUserName;
    QPointer<QLineEdit> m_signInPassword;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirmation = nullptr;
    QLineEdit* m_contactQq = nullptr;
    QLineEdit* m_holderName = nullptr;
    QLineEdit* m_alipay = nullptr;
    QComboBox* m_question = nullptr;
    QLineEdit* m_answer = nullptr;
    QLineEdit* m_referrer = nullptr;
    QPushButton* m_register = nullptr;
    QPushButton* m_back = nullptr;
    int m_row = 0;
    // A registration waiting for the service: a second press sends nothing.
    bool m_registering = false;
};

} // namespace lanque
