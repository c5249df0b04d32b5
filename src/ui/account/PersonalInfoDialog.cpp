/*
 * Shows the signed-in user's details in edit boxes and sends the changed ones with the security
 * answer. submit() removes blanks, checks the four boxes and makes the request; a successful reply
 * copies the boxes back into the shared CurrentUser, from which the constructor fills the next
 * dialog. A refusal leaves both the boxes and those values as they are.
 */
#include "ui/account/PersonalInfoDialog.h"

#include "core/Globals.h"
#include "core/service/AccountCalls.h"
#include "core/service/AccountSettings.h"
#include "core/text/Text.h"

#include <QLineEdit>

namespace lanque {

PersonalInfoDialog::PersonalInfoDialog(QWidget* parent)
    : SettingsDialog(QStringLiteral("个人信息"), QSize(324, 266), parent)
{
    addQuestionRow(QStringLiteral("透明标签13"), QStringLiteral("组合框_修改个人资料_安全问题"));
    m_answer = rows().addEdit(QStringLiteral("透明标签14"), QStringLiteral("安全答案："),
                              QStringLiteral("编辑框_修改个人资_安全答案"));
    m_contactQq = rows().addEdit(QStringLiteral("透明标签5"), QStringLiteral("联系QQ："),
                                 QStringLiteral("编辑框_修改个人资_联系QQ"));
    m_realName = rows().addEdit(QStringLiteral("透明标签6"), QStringLiteral("真实姓名："),
                                QStringLiteral("编辑框_修改个人资_真实姓名"));
    m_alipay = rows().addEdit(QStringLiteral("透明标签7"), QStringLiteral("支付宝："),
                              QStringLiteral("编辑框_修改个人资_支付宝"));
    addButtons(QStringLiteral("按钮_修改个人资_保存"), QStringLiteral("按钮_修改个人资_保存1"));

    // The three details start with the known values, so an unchanged one is sent again as it was;
    // the answer starts empty and must be typed each time.
    const CurrentUser& user = currentUser();
    m_contactQq->setText(user.contactQq);
    m_realName->setText(user.holderName);
    m_alipay->setText(user.alipayAccount);
    m_answer->setFocus();
}

QCoro::Task<> PersonalInfoDialog::submit()
{
    removeBlanksFrom({m_answer, m_contactQq, m_realName, m_alipay});
    const QString problem =
        accountSettings::personalInfoError(m_answer->text(), m_contactQq->text(), m_realName->text(), m_alipay->text());
    if (!problem.isEmpty()) {
        co_await tell(problem);
        co_return;
    }
    const std::optional<QString> reply = co_await send(
        calls::changePersonalInfo(m_answer->text(), m_contactQq->text(), m_realName->text(), m_alipay->text()));
    if (!reply)
        co_return;
    // The new values are taken from the boxes, as the reply is used only as a success test and a
    // message.
    if (replySucceeded(*reply)) {
        m_answer->clear();
        CurrentUser& user = currentUser();
        user.contactQq = m_contactQq->text();
        user.holderName = m_realName->text();
        user.alipayAccount = m_alipay->text();
    }
    co_await tell(*reply);
}

} // namespace lanque
