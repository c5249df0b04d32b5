// The server list, sign-in, registration, the main channel's notice and the account refresh.
#include "Endpoints.h"

#include "core/text/Gbk.h"
#include "service/Dispatcher.h"
#include "service/Money.h"
#include "service/ServicePorts.h"
#include "service/ServiceState.h"

#include <QStringList>

namespace lanque::service {
namespace {

// Every base port is shifted by the same offset, so the client is told the ports this run uses:
// bases 9000 and 9001 with offset 20000 would give "29000:29001". The colon keeps the pair
// together inside one field of a reply whose fields are split at '|'.
QString portList(const std::array<int, 2>& basePorts, int offset)
{
    return QString::number(basePorts[0] + offset) + QLatin1Char(':') + QString::number(basePorts[1] + offset);
}

EndpointReply serverList(const ServiceRequest&, ServiceState& state)
{
    return EndpointReply::text(state.locked([](const ServiceData& data) {
        if (!data.site.serverList.isEmpty())
            return data.site.serverList;
        // Three hosts, all of them this service.
        return QStringList{data.host, data.host, data.host}.join(QLatin1Char('|'));
    }));
}

// Fields 1 to 15: balance, withdrawable, (unused), security question, contact QQ, holder's name,
// Alipay account, notice, service QQ, account type, number ports, code ports, (unused),
// (unused), account ports.
EndpointReply signIn(const ServiceRequest& request, ServiceState& state)
{
    return EndpointReply::text(state.locked([&](const ServiceData& data) {
        // at() throws for an unknown name instead of adding an account, and this handler makes no
        // check of its own. It therefore relies on the account existing by the time it is called,
        // which is why the path is registered with Access::SignedIn.
        const Account& a = data.accounts.at(request.userName());
        const int offset = data.portOffset;
        // The client can tell the fields apart by position alone, so the unused ones still send
        // "0". Dropping one would move every later field, and the port lists would be read from
        // the wrong places.
        return QStringList{formatCents(a.balanceCents),
                           formatCents(a.withdrawableCents),
                           QStringLiteral("0"),
                           a.securityQuestion,
                           a.contactQq,
                           a.realName,
                           a.alipayAccount,
                           data.site.signInNotice,
                           data.site.serviceQq,
                           a.accountType,
                           portList(ports::NumberServers, offset),
                           portList(ports::CodeServers, offset),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           portList(ports::AccountServers, offset)}
            .join(QLatin1Char('|'));
    }));
}

bool isUserNameCharacter(QChar c)
{
    // Lowering first lets one range cover both cases, so 'Q' is tested as 'q'. Comparing against
    // ranges, where isLetterOrNumber() would accept any script, keeps Chinese characters out of
    // names.
    const QChar lower = c.toLower();
    return (lower >= QLatin1Char('0') && lower <= QLatin1Char('9')) ||
           (lower >= QLatin1Char('a') && lower <= QLatin1Char('z')) || c == QLatin1Char('@') || c == QLatin1Char('.');
}

EndpointReply registerAccount(const ServiceRequest& request, ServiceState& state)
{
    // Several of these values are stored and later joined with '|' by signIn. A holder's name of
    // "a|b" would become two fields there and push the Alipay account and all that follows one
    // place on, so the whole registration is refused first.
    for (const auto& entry : request.keys)
        if (entry.second.contains(QLatin1Char('|')))
            return EndpointReply::text(QStringLiteral("注册资料不能包含字符|"));

    const QString user = request.userName();
    const QString password = request.value(QStringLiteral("password"));
    // Both limits are inclusive. An empty name already fails here, so the loop below need not
    // treat it specially, and once the flag is false no later character can set it back.
    bool nameValid = user.size() >= 6 && user.size() <= 16;
    for (const QChar c : user)
        nameValid = nameValid && isUserNameCharacter(c);
    if (!nameValid)
        return EndpointReply::text(QStringLiteral("用户名只能由6到16位字母、数字、@或.组成"));
    // Unlike the name, the password may hold any character except '|', so its length comes from
    // gbkLength and not from the number of QChars.
    const int passwordLength = gbkLength(password);
    if (passwordLength < 6 || passwordLength > 16)
        return EndpointReply::text(QStringLiteral("密码长度必须为6到16位"));
    if (password != request.value(QStringLiteral("password1")))
        return EndpointReply::text(QStringLiteral("两次输入的密码不一致"));

    // The test for an existing name and the insertion share one locked call. Split in two, they
    // would let two simultaneous registrations of one name both pass the test, and the second
    // would overwrite the first.
    return EndpointReply::text(state.locked([&](ServiceData& data) {
        if (data.accounts.count(user))
            return QStringLiteral("用户名已存在");
        const QString referee = request.value(QStringLiteral("Referee"));
        // The referee is optional, but a given one must already be registered. The new account is
        // not stored yet at this point, so a user who names himself as referee is refused too.
        if (!referee.isEmpty() && !data.accounts.count(referee))
            return QStringLiteral("推荐人不存在");
        Account account;
        account.userName = user;
        account.password = password;
        account.contactQq = request.value(QStringLiteral("QQ"));
        account.realName = request.value(QStringLiteral("Fullname"));
        account.alipayAccount = request.value(QStringLiteral("account"));
        account.referee = referee;
        account.securityQuestion = request.value(QStringLiteral("problem"));
        account.securityAnswer = request.value(QStringLiteral("Answer"));
        // This is the only change to the shared data and it comes after every check, so a refused
        // registration leaves nothing behind. Members not set above, such as the balance and the
        // account type, keep the defaults of Account.
        data.accounts[user] = account;
        return QStringLiteral("注册成功");
    }));
}

EndpointReply mainNotice(const ServiceRequest&, ServiceState& state)
{
    return EndpointReply::text(state.locked([](const ServiceData& data) { return data.site.mainNotice; }));
}

EndpointReply accountRefresh(const ServiceRequest& request, ServiceState& state)
{
    // The explicit return type matters when QStringBuilder is enabled: the + chain then yields an
    // expression object that refers to temporaries, and it has to become a real QString before the
    // lambda returns.
    return EndpointReply::text(state.locked([&](const ServiceData& data) -> QString {
        const Account& a = data.accounts.at(request.userName());
        return formatCents(a.balanceCents) + QLatin1Char('|') + formatCents(a.withdrawableCents);
    }));
}

} // namespace

void registerSignInEndpoints(Dispatcher& dispatcher)
{
    // These entries decide who may call a handler, so a handler that looks up the account must not
    // be registered as Open. Ports are given without the offset: 82 becomes 20082 under the
    // default offset of 20000.
    dispatcher.add({"/XL/", {82}, Access::Open, false, serverList});
    dispatcher.add({"/sign/", {82}, Access::SignedIn, false, signIn});
    dispatcher.add({"/ZC/", {82}, Access::Registration, false, registerAccount});
    dispatcher.add({"/xm_td1/", {82}, Access::Open, false, mainNotice});
    // The refresh is served on the account ports, the same ones signIn hands out in its last
    // field, and not on port 82 like the other four.
    dispatcher.add({"/yh_gx/",
                    {ports::AccountServers.begin(), ports::AccountServers.end()},
                    Access::SignedIn,
                    false,
                    accountRefresh});
}

} // namespace lanque::service
