#include "AccountSummary.h"

#include "core/text/Text.h"

namespace lanque::accountSummary {

QStringList statusTexts(const CurrentUser& user, const App& application)
{
    return {QStringLiteral("用户:") + user.userName, balanceText(user.balance), withdrawableText(user.withdrawable),
            QStringLiteral("版本:") + application.clientVersion, QStringLiteral("客服QQ:") + user.serviceQq};
}

QString balanceText(const QString& balance)
{
    return QStringLiteral("余额:") + balance;
}

QString withdrawableText(const QString& withdrawable)
{
    return QStringLiteral("可提现:") + withdrawable;
}

std::optional<Refresh> parseRefresh(const QString& reply)
{
    const Fields fields(reply);
    if (fields.count() < 2)
        return std::nullopt;
    return Refresh{fields.at(1), fields.at(2)};
}

} // namespace lanque::accountSummary
