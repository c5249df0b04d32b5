/*
 * Describes the requests of the recharge and referral windows without sending them. Each function
 * hands makeCall a ServerTable member, a path and, where needed, key and value pairs, so the
 * choice of server is fixed here for nearly every call.
 */
#include "core/service/MoneyCalls.h"

namespace lanque::calls {

ServiceCall cardKeyShops()
{
    return makeCall(&ServerTable::addr16866, QStringLiteral("/kamidizhi/"));
}

ServiceCall fixedCardKeyShop()
{
    return makeCall(&ServerTable::addr16866, QStringLiteral("/kamigudingdizhi/"));
}

ServiceCall payee()
{
    return makeCall(&ServerTable::addr16888, QStringLiteral("/cx/"));
}

ServiceCall submitTransaction(const QString& transactionNumber)
{
    return makeCall(&ServerTable::codeServer, QStringLiteral("/cz_tj/"), {{QStringLiteral("d"), transactionNumber}});
}

ServiceCall qrCode(ServerAddress qrServer, const QString& amount)
{
    // The one call whose server comes from the caller, because each payment page has its own.
    return makeCall(qrServer, QStringLiteral("/sc/"), {{QStringLiteral("j"), amount}});
}

ServiceCall redeemCardKey(const QString& cardKey)
{
    return makeCall(&ServerTable::addr16866, QStringLiteral("/key/"), {{QStringLiteral("key"), cardKey}});
}

ServiceCall withdraw(const QString& amount)
{
    return makeCall(&ServerTable::addr38123, QStringLiteral("/tj/"), {{QStringLiteral("j"), amount}});
}

ServiceCall convertToCardKey(const QString& amount, const QString& question, const QString& answer)
{
    // Nothing is checked here; withdrawal::conversionError judges the answer and amount
    // beforehand.
    return makeCall(
        &ServerTable::addr16866, QStringLiteral("/jezh/"),
        {{QStringLiteral("je"), amount}, {QStringLiteral("problem"), question}, {QStringLiteral("answer"), answer}});
}

ServiceCall generatedCardKeys()
{
    return makeCall(&ServerTable::addr16866, QStringLiteral("/cxjl/"));
}

} // namespace lanque::calls
