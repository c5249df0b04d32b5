/*
 * Lets the user replace the account's security question and answer, with the current answer as
 * proof. The constructor stacks the rows with the helpers of SettingsDialog, whose confirm button
 * runs submit(). That strips blanks, checks, sends, and on success brings currentUser() and the
 * controls in line with the new question. The reply text is shown for a success and a refusal
 * alike.
 */
#include "ui/account/SecurityDialog.h"

#include "core/Globals.h"
#include "core/service/AccountCalls.h"
#include "core/service/AccountSettings.h"
#include "core/text/Text.h"
#include "platform/Controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace lanque {

SecurityDialog::SecurityDialog(QWidget* parent) : SettingsDialog(QStringLiteral("安全设置"), QSize(332, 294), parent)
{
    auto* header = platform::named(new QLabel(QStringLiteral("安全设置"), this), QStringLiteral("标签1"));
    header->setAlignment(Qt::AlignCenter);
    header->setMinimumHeight(72);
    QFont font = header->font();
    // Scaled from the font in use, so a 9 pt font gives a 14.4 pt header.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    header->setFont(font);
    rows().addWide(header);
    m_currentQuestion = addQuestionRow(QStringLiteral("透明标签1"), QStringLiteral("组合框_修改安全信息_旧问题"));
    m_currentAnswer = rows().addEdit(QStringLiteral("透明标签2"), QStringLiteral("安全答案："),
                                     QStringLiteral("编辑框_修改安全信息_旧答案"));
    m_newQuestion = rows().addCombo(QStringLiteral("透明标签3"), QStringLiteral("新安全问题："),
                                    QStringLiteral("组合框_修改安全信息_新问题"));
    m_newQuestion->addItems(accountSettings::securityQuestions());
    m_newAnswer = rows().addEdit(QStringLiteral("透明标签4"), QStringLiteral("新安全答案："),
                                 QStringLiteral("编辑框_修改安全信息_新答案"));
    addButtons(QStringLiteral("按钮_修改安全信息_保存"), QStringLiteral("按钮_修改安全信息_保存1"));
    m_currentAnswer->setFocus();
}

QCoro::Task<> SecurityDialog::submit()
{
    removeBlanksFrom({m_currentAnswer, m_newAnswer});
    const QString problem = accountSettings::securityChangeError(m_currentAnswer->text(), m_newAnswer->text());
    if (!problem.isEmpty()) {
        co_await tell(problem);
        co_return;
    }
    // Kept in a local, so the question stored and shown after the reply is the one that was sent.
    // With nothing selected (index -1) it is empty.
    const QString question = m_newQuestion->currentIndex() < 0 ? QString() : m_newQuestion->currentText();
    const std::optional<QString> reply =
        co_await send(calls::changeSecurityQuestion(m_currentAnswer->text(), question, m_newAnswer->text()));
    if (!reply)
        co_return;
    if (replySucceeded(*reply)) {
        currentUser().securityQuestion = question;
        showQuestion(m_currentQuestion, question);
        m_currentAnswer->clear();
        m_newAnswer->clear();
        m_newQuestion->setCurrentIndex(0);
    }
    // Comes last because the dialog may be gone once the message is answered, and the updates
    // above use its controls.
    co_await tell(*reply);
}

} // namespace lanque
