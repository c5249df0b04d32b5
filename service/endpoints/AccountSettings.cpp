// The account settings: password, contact and payout data, security question. Each change must
// carry the account's current security answer.
#include "Endpoints.h"

#include "core/text/Gbk.h"
#include "service/Dispatcher.h"
#include "service/ServiceState.h"

#include <functional>

namespace lanque::service {
namespace {

// The reply of all three changes when they succeed; the other texts name the reason for a refusal.
const QString Changed = QStringLiteral("修改成功");

// Runs the change on the requesting account once its security answer ("&w=") is right.
EndpointHandler confirmedChange(std::function<QString(const ServiceRequest&, Account&)> change)
{
    // The handler keeps its own copy of the change, because it is called long after
    // confirmedChange() has returned.
    return [change](const ServiceRequest& request, ServiceState& state) {
        // Looks at every value of the request, credentials included, and needs no lock because
        // only the request is read.
        for (const auto& entry : request.keys)
            if (entry.second.contains(QLatin1Char('|')))
                return EndpointReply::text(QStringLiteral("资料不能包含字符|"));
        // Answer check and change run under one lock, so no other request can alter the account
        // between them. A change must therefore not call the state's locking methods.
        return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
            // Throws for an unknown name, so the account must exist by the time the handler runs.
            Account& account = data.accounts.at(request.userName());
            if (request.value(QStringLiteral("w")) != account.securityAnswer)
                return QStringLiteral("安全答案错误");
            return change(request, account);
        }));
    };
}

QString changePassword(const ServiceRequest& request, Account& account)
{
    const QString password = request.value(QStringLiteral("p"));
    // The limits apply to gbkLength(), not to the string's own size; 6 and 16 themselves are
    // accepted.
    const int length = gbkLength(password);
    if (length < 6 || length > 16)
        return QStringLiteral("新密码长度必须为6到16位");
    account.password = password;
    return Changed;
}

QString changePersonalInfo(const ServiceRequest& request, Account& account)
{
    const QString qq = request.value(QStringLiteral("q"));
    const QString name = request.value(QStringLiteral("z"));
    const QString alipay = request.value(QStringLiteral("f"));
    // All three values are checked before the first is stored, so a refused request leaves the
    // account untouched.
    if (qq.isEmpty() || name.isEmpty() || alipay.isEmpty())
        return QStringLiteral("资料不完整");
    account.contactQq = qq;
    account.realName = name;
    account.alipayAccount = alipay;
    return Changed;
}

QString changeSecurityQuestion(const ServiceRequest& request, Account& account)
{
    const QString question = request.value(QStringLiteral("xt"));
    // This is the new answer; the current one came as "w" and was checked by confirmedChange().
    // The next change must carry the new one.
    const QString answer = request.value(QStringLiteral("w1"));
    if (question.isEmpty())
        return QStringLiteral("请选择新的安全问题");
    if (answer.isEmpty())
        return QStringLiteral("请输入新的安全答案");
    account.securityQuestion = question;
    account.securityAnswer = answer;
    return Changed;
}

} // namespace

void registerAccountSettingsEndpoints(Dispatcher& dispatcher)
{
    // Wrapping each change in confirmedChange() is what gives it the "|" and security answer
    // checks; the functions themselves make neither.
    dispatcher.add({"/xg_mm/", {82}, Access::SignedIn, false, confirmedChange(changePassword)});
    dispatcher.add({"/xg_zl/", {82}, Access::SignedIn, false, confirmedChange(changePersonalInfo)});
    dispatcher.add({"/xg_aq/", {82}, Access::SignedIn, false, confirmedChange(changeSecurityQuestion)});
}

} // namespace lanque::service
