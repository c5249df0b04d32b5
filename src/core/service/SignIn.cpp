/*
 * Checks what the user typed before sign-in or registration, and spreads the bar-separated reply
 * over the user's values and the server table. The input checks return the first complaint found,
 * so their order decides which message appears. For replies, the field count has to be checked
 * before fields are copied: signInReplyAccepted() does this ahead of fillCurrentUser() and
 * fillDynamicServers(), while applyProbeReply() checks for itself. The table's host must be set
 * before the dynamic servers are filled in, because their addresses are built from it.
 */
#include "SignIn.h"

#include "core/text/Gbk.h"

namespace lanque {

bool userNameCharactersValid(const QString& userName)
{
    // An empty name passes this loop; the length checks of the callers turn it down.
    for (const char ch : gbkEncode(userName)) {
        // tolower() is defined only for unsigned char values and EOF, so the cast is needed for
        // GBK bytes from 0x80 up.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '@' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

QString signInInputError(const QString& userName, const QString& password)
{
    if (!userNameCharactersValid(userName))
        return QStringLiteral("用户名不支持中文或字符");
    // Lengths from 6 to 16 pass, both ends included. With a name and a password of 17 each, the
    // password complaint is the one shown.
    const int nameLength = gbkLength(userName);
    const int passwordLength = gbkLength(password);
    if (nameLength < 6)
        return QStringLiteral("用户名长度少于6位。");
    if (passwordLength < 6)
        return QStringLiteral("密码长度少于6位。");
    if (passwordLength > 16)
        return QStringLiteral("密码长度大于16位。");
    if (nameLength > 16)
        return QStringLiteral("用户长度大于16位。");
    return {};
}

QString registrationInputError(const RegistrationInput& in)
{
    if (!userNameCharactersValid(in.userName))
        return QStringLiteral("注册不支持中文或字符");
    const int name = gbkLength(in.userName);
    const int password = gbkLength(in.password);
    const int confirmation = gbkLength(in.confirmation);
    if (name < 6)
        return QStringLiteral("用户名长度必须大于6位。");
    if (password < 6)
        return QStringLiteral("密码长度必须大于6位。");
    if (confirmation < 6)
        return QStringLiteral("确认密码长度必须大于6位。");
    // Compared only after both have reached the minimum length, so a short entry is reported as
    // short and not as a mismatch.
    if (in.password != in.confirmation)
        return QStringLiteral("密码与确认密码不一致。");
    if (gbkLength(in.securityAnswer) < 3)
        return QStringLiteral("安全答案必须大于3位。");
    if (name > 16)
        return QStringLiteral("用户长度大于16位。");
    if (password > 16)
        return QStringLiteral("密码长度大于16位。");
    if (confirmation > 16)
        return QStringLiteral("确认密码长度大于16位。");
    if (gbkLength(in.contactQq) < 5)
        return QStringLiteral("QQ号位数必须大于6位");
    if (in.holderName.isEmpty())
        return QStringLiteral("请输入支付宝姓名[用于开发者提现]");
    if (in.alipayAccount.isEmpty())
        return QStringLiteral("请输入支付宝账号[用于开发者提现]");
    // The referrer is not checked, so it may be empty.
    return {};
}

bool signInReplyAccepted(const QString& reply)
{
    // Eleven fields means at least ten bars, so a short message from the service is not taken for
    // a sign-in.
    return reply.contains(QLatin1Char('|')) && Fields(reply).count() >= 11;
}

void fillCurrentUser(CurrentUser& user, const Fields& reply)
{
    user.balance = reply.at(1);
    user.withdrawable = reply.at(2);
    // Field 3 is passed over on purpose of the numbering: the values go on with field 4.
    user.securityQuestion = reply.at(4);
    user.contactQq = reply.at(5);
    user.holderName = reply.at(6);
    user.alipayAccount = reply.at(7);
    user.notice = reply.at(8);
    user.serviceQq = reply.at(9);
}

void fillDynamicServers(ServerTable& table, const Fields& reply, const RandomIndex& random)
{
    // The picked text is joined to the host with nothing in between. pickPort() is also handed the
    // table's port list, so the address and its list are updated together.
    table.numberServer = table.host + pickPort(reply.at(11), table.numberPorts, random);
    table.codeServer = table.host + pickPort(reply.at(12), table.codePorts, random);
    // With 14 fields or fewer, both the account server and its port list keep their earlier
    // values.
    if (reply.count() >= 15)
        table.accountServer = table.host + pickPort(reply.at(15), table.accountPorts, random);
}

bool applyProbeReply(ServerTable& table, CurrentUser& user, const QString& reply, const RandomIndex& random)
{
    const Fields fields(reply);
    // Leaves before anything is written, so a refused reply changes neither the table nor the
    // user.
    if (fields.count() < 11)
        return false;
    // Of the user's values only this one is taken; the balance and the rest stay until
    // fillCurrentUser() runs.
    user.serviceQq = fields.at(9);
    fillDynamicServers(table, fields, random);
    return true;
}

QStringList serverListHosts(const QString& reply)
{
    if (!reply.contains(QLatin1Char('|')))
        return {};
    QStringList hosts = reply.split(QLatin1Char('|'));
    // Hosts after the third are dropped: "a|b|c|d" gives a, b and c. The bar found above ensures
    // at least two entries, so the remainder below never divides by zero. Empty entries are kept,
    // so "a|" gives "a", "" and "a".
    while (hosts.size() > 3)
        hosts.removeLast();
    // "a|b" still names hosts only: the third candidate repeats the first.
    for (qsizetype i = hosts.size(); i < 3; ++i)
        hosts << hosts.at(i % hosts.size());
    return hosts;
}

QString noticeText(const QString& notice)
{
    QString text = notice;
    return text.replace(QStringLiteral("</br>"), QStringLiteral("\n"));
}

} // namespace lanque
