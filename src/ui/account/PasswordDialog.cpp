/*
 * Builds three edit rows under the security question and sends a password change. submit() removes
 * blanks, checks the boxes locally, sends the answer with the text of the confirmation box and
 * reports the outcome; a failed check or a refusal leaves the boxes filled for another try. An
 * empty result from send() ends it before a member is touched again.
 */
#include "ui/account/PasswordDialog.h"

#include "core/service/AccountCalls.h"
#include "core/service/AccountSettings.h"
#include "core/text/Text.h"

#include <QLineEdit>

namespace lanque {

PasswordDialog::PasswordDialog(QWidget* parent) : SettingsDialog(QStringLiteral("修改密码"), QSize(261, 219), parent)
{
    addQuestionRow(QStringLiteral("透明标签8"), QStringLiteral("组合框_修改密码_安全问题"));
    m_answer = rows().addEdit(QStringLiteral("透明标签9"), QStringLiteral("安全答案："),
                              QStringLiteral("编辑框_修改密码_安全答案"));
    m_newPassword = rows().addEdit(QStringLiteral("透明标签10"), QStringLiteral("新密码："),
                                   QStringLiteral("编辑框_修改密码_新密码"));
    m_confirmation = rows().addEdit(QStringLiteral("透明标签11"), QStringLiteral("确认密码："),
                                    QStringLiteral("编辑框_修改密码_确认码"));
    for (QLineEdit* secret : {m_newPassword, m_confirmation})
        secret->setEchoMode(QLineEdit::Password);
    addButtons(QStringLiteral("按钮_修改密码_保存"), QStringLiteral("按钮_修改密码_保存1"));
    m_answer->setFocus();
}

QCoro::Task<> PasswordDialog::submit()
{
    // Works on the boxes themselves, so the check and the request below read the same cleaned
    // texts.
    removeBlanksFrom({m_answer, m_newPassword, m_confirmation});
    const QString problem =
        accountSettings::passwordChangeError(m_answer->text(), m_newPassword->text(), m_confirmation->text());
    if (!problem.isEmpty()) {
        co_await tell(problem);
        co_return;
    }
    const std::optional<QString> reply = co_await send(calls::changePassword(m_answer->text(), m_confirmation->text()));
    if (!reply)
        co_return;
    if (!replySucceeded(*reply)) {
        co_await tell(*reply);
        co_return;
    }
    // Emptied before the message is awaited, so the answer and the passwords don't stay in the
    // boxes while it is open.
    for (QLineEdit* box : {m_answer, m_newPassword, m_confirmation})
        box->clear();
    co_await tell(accountSettings::passwordChanged());
}

} // namespace lanque
