/*
 * Builds the registration form and sends it to the service. The constructor lays the rows out in
 * one grid through addRow, with m_row as the shared row counter. A press of the register button
 * starts registerAccount, a coroutine that cleans and checks the input, awaits the service's reply
 * and shows it. Only the success reply fills the sign-in boxes and closes the dialog; after any
 * other reply the form stays open with its input for another try.
 */
#include "RegistrationWindow.h"

#include "core/Globals.h"
#include "core/service/AccountSettings.h"
#include "core/service/ServiceCalls.h"
#include "core/service/SignIn.h"
#include "core/text/Gbk.h"
#include "core/text/Text.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/WindowLock.h"
#include "platform/base/ServiceCall.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/ServerGet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lanque {

const QStringList& RegistrationWindow::securityQuestions()
{
    return accountSettings::securityQuestions();
}

RegistrationWindow::RegistrationWindow(QLineEdit* signInUserName, QLineEdit* signInPassword, QWidget* parent)
    : QDialog(parent), m_signInUserName(signInUserName), m_signInPassword(signInPassword)
{
    setWindowTitle(QStringLiteral("用户注册"));
    setObjectName(QStringLiteral("用户注册"));
    resize(425, 422);
    // Must be installed before the first addRow call, which fetches it through layout() and casts
    // it without a check.
    new QGridLayout(this);

    m_userName = addRow(QStringLiteral("编辑框_用户名"), QStringLiteral("标签_用户名"), QStringLiteral("用户名："),
                        QStringLiteral("用户登录帐号"));
    m_password = addRow(QStringLiteral("编辑框_密码"), QStringLiteral("标签_密码"), QStringLiteral("密  码："),
                        QStringLiteral("用户登录密码"));
    m_password->setEchoMode(QLineEdit::Password);
    m_confirmation = addRow(QStringLiteral("编辑框_确认密码"), QStringLiteral("标签_确认密码"),
                            QStringLiteral("确认密码："), QStringLiteral("确认您的登录密码"));
    m_confirmation->setEchoMode(QLineEdit::Password);
    m_contactQq = addRow(QStringLiteral("编辑框_联系QQ"), QStringLiteral("标签_联系QQ"), QStringLiteral("联系QQ："),
                         QStringLiteral("您的联系QQ"));
    m_holderName = addRow(QStringLiteral("编辑框_真实姓名"), QStringLiteral("标签_真实姓名"),
                          QStringLiteral("真实姓名："), QStringLiteral("用于用户提现确认"));
    m_alipay = addRow(QStringLiteral("编辑框_支付宝"), QStringLiteral("标签_支付宝"), QStringLiteral("支付宝："),
                      QStringLiteral("用于用户提现转帐"));

    auto* grid = static_cast<QGridLayout*>(layout());
    m_question = platform::named(new QComboBox(this), QStringLiteral("组合框_安全问题"));
    m_question->addItems(securityQuestions());
    // Nothing is preselected; registerAccount turns the index -1 into an empty question.
    m_question->setCurrentIndex(-1);
    grid->addWidget(platform::caption(this, QStringLiteral("标签_安全问题"), QStringLiteral("安全问题："), m_question),
                    m_row, 0);
    grid->addWidget(m_question, m_row, 1);
    grid->addWidget(new QLabel(QStringLiteral("用于方便您找回您的密码"), this), m_row, 2);
    // This row is built by hand because it holds a combo box, so the counter is advanced here as
    // addRow would do. Six rows precede it, which puts the question in row 6, the answer in 7, the
    // referrer in 8 and the buttons in 9.
    ++m_row;
    m_answer = addRow(QStringLiteral("编辑框_安全答案"), QStringLiteral("标签_安全答案"), QStringLiteral("安全答案："),
                      QStringLiteral("用于方便您找回您的密码"));
    m_referrer = addRow(QStringLiteral("编辑框_推荐人ID"), QStringLiteral("标签_推荐人"), QStringLiteral("推荐人："),
                        QStringLiteral("没有可以不填"));

    m_register = namedButton(this, QStringLiteral("按钮_注册"), QStringLiteral("立即注册"));
    m_back = namedButton(this, QStringLiteral("按钮_注册1"), QStringLiteral("返回登录"));
    m_register->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_register);
    buttons->addWidget(m_back);
    buttons->addStretch();
    grid->addLayout(buttons, m_row, 0, 1, 3);

    connect(m_register, &QPushButton::clicked, this, [this] { registerAccount(); });
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the three columns of row m_row with caption, box and grey hint, then moves the counter on.
// The order of the calls is therefore the order of the rows on screen.
QLineEdit* RegistrationWindow::addRow(const QString& name, const QString& captionName, const QString& caption,
                                      const QString& hint)
{
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* edit = platform::named(new QLineEdit(this), name);
    grid->addWidget(platform::caption(this, captionName, caption, edit), m_row, 0);
    grid->addWidget(edit, m_row, 1);
    auto* hintLabel = new QLabel(hint, this);
    platform::setColour(hintLabel, QPalette::WindowText, QColor(0x6b, 0x7a, 0x86));
    grid->addWidget(hintLabel, m_row, 2);
    ++m_row;
    return edit;
}

QCoro::Task<> RegistrationWindow::registerAccount()
{
    if (m_registering)
        co_return;
    // The cleaned text is written back into the boxes, so the user sees exactly what is checked,
    // sent and later copied to the sign-in window.
    for (QLineEdit* box :
         {m_userName, m_password, m_confirmation, m_answer, m_referrer, m_contactQq, m_holderName, m_alipay})
        box->setText(removeBlanks(box->text()));

    RegistrationInput input;
    input.userName = m_userName->text();
    input.password = m_password->text();
    input.confirmation = m_confirmation->text();
    input.contactQq = m_contactQq->text();
    input.holderName = m_holderName->text();
    input.alipayAccount = m_alipay->text();
    input.securityAnswer = m_answer->text();
    input.referrer = m_referrer->text();
    const QString problem = registrationInputError(input);
    // Returning here needs no reset, since m_registering is set only after the input has passed.
    if (!problem.isEmpty()) {
        co_await platform::ask(this, problem);
        co_return;
    }

    const QString question = m_question->currentIndex() < 0 ? QString() : m_question->currentText();
    const ServiceCall call = calls::registration(input, question);
    // The request is made with the credentials being registered, not with those of the current
    // user.
    const Credentials credentials{input.userName, input.password};
    m_registering = true;
    // The window is held until the reply is there: a second press is dropped.
    const std::optional<QString> answered = co_await heldServiceTextAs(this, call, credentials);
    // No value means the wait ended without a reply. The window may be gone by then, so no member
    // is touched, not even the flag.
    if (!answered)
        co_return;
    m_registering = false;
    const QString reply = *answered;
    // Success is recognised by this exact text; any other reply is shown to the user as it came.
    if (reply != QStringLiteral("注册成功")) {
        co_await platform::ask(this, reply);
        co_return;
    }
    // The pointer is null when no box was passed or when the box has been destroyed meanwhile.
    // Both boxes are filled before the message is awaited, so they keep the new account even if
    // that wait is cut short.
    if (m_signInUserName)
        m_signInUserName->setText(input.userName);
    if (m_signInPassword)
        m_signInPassword->setText(input.password);
    const auto confirmed = co_await platform::ask(this, reply);
    // Without an answer the dialog may no longer exist, so accept() must not be reached.
    if (!confirmed)
        co_return;
    accept();
}

} // namespace lanque
