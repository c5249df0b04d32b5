#include "core/service/AccountCalls.h"

namespace lanque::calls {

namespace {
const QString AnswerKey = QStringLiteral("w");
}

ServiceCall changePassword(const QString& answer, const QString& newPassword)
{
    return makeCall(&ServerTable::addr82, QStringLiteral("/xg_mm/"),
                    {{AnswerKey, answer}, {QStringLiteral("p"), newPassword}});
}

ServiceCall changePersonalInfo(const QString& answer, const QString& contactQq, const QString& realName,
                               const QString& alipayAccount)
{
    return makeCall(&ServerTable::addr82, QStringLiteral("/xg_zl/"),
                    {{AnswerKey, answer},
                     {QStringLiteral("q"), contactQq},
                     {QStringLiteral("z"), realName},
                     {QStringLiteral("f"), alipayAccount}});
}

ServiceCall changeSecurityQuestion(const QString& answer, const QString& newQuestion, const QString& newAnswer)
{
    return makeCall(&ServerTable::addr82, QStringLiteral("/xg_aq/"),
                    {{AnswerKey, answer}, {QStringLiteral("xt"), newQuestion}, {QStringLiteral("w1"), newAnswer}});
}

} // namespace lanque::calls
