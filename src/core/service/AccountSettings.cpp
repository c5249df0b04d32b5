#include "core/service/AccountSettings.h"

#include "core/text/Gbk.h"

namespace lanque::accountSettings {

namespace {
// The password dialog takes 6 to 15 bytes (sign-in and registration take 16).
constexpr int ShortestPassword = 6;
constexpr int LongestPassword = 15;
constexpr int ShortestQq = 6;
const QString AnswerMissing = QStringLiteral("请输入安全答案");
} // namespace

const QStringList& securityQuestions()
{
    static const QStringList questions{QStringLiteral("你初中的老师叫什么？"), QStringLiteral("你喜欢的颜色？"),
                                       QStringLiteral("你小学的学号是多少？"), QStringLiteral("你的梦想是什么？")};
    return questions;
}

QString passwordChangeError(const QString& answer, const QString& newPassword, const QString& confirmation)
{
    if (answer.isEmpty())
        return AnswerMissing;
    const int length = gbkLength(newPassword);
    if (length < ShortestPassword || length > LongestPassword)
        return QStringLiteral("新密码长度不够或新密码长度过长");
    if (gbkLength(confirmation) < ShortestPassword)
        return QStringLiteral("确认码长度不够");
    if (newPassword != confirmation)
        return QStringLiteral("输入的新密码与确认码不一致");
    return {};
}

QString personalInfoError(const QString& answer, const QString& contactQq, const QString& realName,
                          const QString& alipayAccount)
{
    if (answer.isEmpty())
        return AnswerMissing;
    if (gbkLength(contactQq) < ShortestQq)
        return QStringLiteral("请输入正确的联系QQ");
    if (realName.isEmpty())
        return QStringLiteral("请输入真实姓名");
    if (alipayAccount.isEmpty())
        return QStringLiteral("请输入支付宝");
    return {};
}

QString securityChangeError(const QString& currentAnswer, const QString& newAnswer)
{
    if (currentAnswer.isEmpty())
        return QStringLiteral("请输入旧的安全答案");
    if (newAnswer.isEmpty())
        return QStringLiteral("请输入新的安全答案");
    return {};
}

QString passwordChanged()
{
    return QStringLiteral("修改成功,请重新登录。");
}

} // namespace lanque::accountSettings
