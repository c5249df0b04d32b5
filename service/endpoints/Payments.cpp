// Recharges (the service's Alipay account, transaction numbers, QR codes, card keys and their
// shops) and the referral rewards (withdrawals, card keys made from the withdrawable balance).
#include "Endpoints.h"

#include "core/text/DateTimeText.h"
#include "core/text/Gbk.h"
#include "service/Dispatcher.h"
#include "service/Money.h"
#include "service/QrPicture.h"
#include "service/ServicePorts.h"
#include "service/ServiceState.h"

#include <QDateTime>
#include <QStringList>

namespace lanque::service {
namespace {

// Only the length of a transaction number is checked for its format; whether it is real is decided
// by the lookup in transfers.
constexpr int TransactionNumberLength = 32;
// Counts the leading "LQ", so 14 characters of a new key are random.
constexpr int CardKeyLength = 16;
// Precedes a text sent where a picture is expected. A PNG starts with the byte 0x89, so a body
// with this marker cannot be taken for one.
const QByteArray QrMessageMarker("\xFF\x7B\xE7", 3);

QString now()
{
    return dateTimeText(QDateTime::currentDateTime());
}

// The path must bring its own leading slash, since the pattern puts nothing between port and path.
// The offset shifts the site's port: with an offset of 1000 the address names ports::Site + 1000.
QString siteAddress(const ServiceData& data, const QString& pathAndQuery)
{
    return QStringLiteral("http://%1:%2%3").arg(data.host).arg(ports::Site + data.portOffset).arg(pathAndQuery);
}

// Configured addresses replace the built-in ones as a whole. Otherwise three pages of the own site
// are named, shop=1 to shop=3, which all show the same keys because shopPage does not read the
// parameter.
QStringList shopAddresses(const ServiceData& data)
{
    if (!data.payments.shopAddresses.isEmpty())
        return data.payments.shopAddresses;
    QStringList addresses;
    for (int shop = 1; shop <= 3; ++shop)
        addresses << siteAddress(data, QStringLiteral("/kami/shop.html?shop=%1").arg(shop));
    return addresses;
}

// The title stands before the first address, and each address is wrapped in its own "<tr><tb>" and
// "</tb>".
EndpointReply cardKeyShops(const ServiceRequest&, ServiceState& state)
{
    return EndpointReply::text(state.locked([](const ServiceData& data) -> QString {
        QString reply = QStringLiteral("卡密购买地址");
        for (const QString& address : shopAddresses(data))
            reply += QStringLiteral("<tr><tb>") + address + QStringLiteral("</tb>");
        return reply;
    }));
}

// A single address without markup, unlike the list of cardKeyShops.
EndpointReply fixedCardKeyShop(const ServiceRequest&, ServiceState& state)
{
    return EndpointReply::text(state.locked([](const ServiceData& data) -> QString {
        return data.payments.fixedShopAddress.isEmpty() ? siteAddress(data, QStringLiteral("/kami/shop.html?shop=vip"))
                                                        : data.payments.fixedShopAddress;
    }));
}

EndpointReply payee(const ServiceRequest&, ServiceState& state)
{
    return EndpointReply::text(state.locked([](const ServiceData& data) -> QString {
        return data.payments.payeeName + QLatin1Char('|') + data.payments.payeeAccount;
    }));
}

// Books a recharge on the account and in its recharge records ("/cz_mx/": card key or number,
// amount, way, time, result).
QString bookRecharge(ServiceData& data, const QString& user, const QString& reference, qint64 cents, int way)
{
    // Credits without any check, so the caller must hold the lock and have marked the transfer or
    // card key as used beforehand. The way is 2 for a transaction number and 1 for a card key.
    data.accounts.at(user).balanceCents += cents;
    // Fields are joined with "," because "/cz_mx/" separates whole records with "|"; a field
    // containing either would break the list apart.
    data.records[user].recharges.append(
        QStringList{reference, formatCents(cents), QString::number(way), now(), QStringLiteral("充值成功")}.join(
            QLatin1Char(',')));
    return QStringLiteral("充值成功，到账%1元").arg(formatCents(cents));
}

EndpointReply submitTransaction(const ServiceRequest& request, ServiceState& state)
{
    const QString number = request.value(QStringLiteral("d"));
    if (number.size() != TransactionNumberLength)
        return EndpointReply::text(QStringLiteral("支付宝交易号格式错误"));
    return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
        Payments& payments = data.payments;
        // Tested before the lookup, since a booked transfer is no longer in transfers and would
        // otherwise be reported as not found.
        if (payments.bookedTransfers.count(number))
            return QStringLiteral("该交易号已充值");
        const auto transfer = payments.transfers.find(number);
        if (transfer == payments.transfers.end())
            return QStringLiteral("未查询到该交易号的转账，请确认转账已完成");
        // The amount is copied first because erase invalidates the iterator.
        const qint64 cents = transfer->second;
        // Moving the number from transfers to bookedTransfers under one lock means that a transfer
        // is credited once, even when two requests send it together.
        payments.transfers.erase(transfer);
        payments.bookedTransfers.insert(number);
        return bookRecharge(data, request.userName(), number, cents, 2);
    }));
}

// Encodes the text as GBK by hand because the marker bytes in front must go out unchanged.
EndpointReply qrMessage(const QString& text)
{
    return EndpointReply::bytes(QrMessageMarker + gbkEncode(text), EndpointReply::GbkText);
}

EndpointReply qrCode(const ServiceRequest& request, ServiceState& state)
{
    const auto cents = parseCents(request.value(QStringLiteral("j")));
    // Only the minimum is read under the lock; the picture is drawn after it is released, so other
    // requests do not wait for it.
    const qint64 minimum = state.locked([](const ServiceData& data) -> qint64 { return data.payments.minimumQrCents; });
    // An amount that cannot be parsed gets the same answer as one that is too low.
    if (!cents || *cents < minimum)
        return qrMessage(QStringLiteral("充值金额最低%1元").arg(formatCents(minimum)));
    // Holds user, amount, port and the time in milliseconds, so two codes for the same amount made
    // at different moments differ. Creating a code books nothing.
    const QString payload = QStringLiteral("lanque-pay|%1|%2|%3|%4")
                                .arg(request.userName(), formatCents(*cents))
                                .arg(request.basePort)
                                .arg(QDateTime::currentMSecsSinceEpoch());
    return EndpointReply::bytes(qrPicturePng(payload), "image/png");
}

EndpointReply redeemCardKey(const ServiceRequest& request, ServiceState& state)
{
    const QString key = request.value(QStringLiteral("key"));
    return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
        const auto it = data.payments.cardKeys.find(key);
        // An empty key is refused even if the table were to hold one.
        if (key.isEmpty() || it == data.payments.cardKeys.end())
            return QStringLiteral("卡密不存在");
        if (it->second.redeemed)
            return QStringLiteral("卡密已被使用");
        // The key is marked, not erased: a second attempt is told that it was used, and newCardKey
        // cannot hand out the same key again.
        it->second.redeemed = true;
        // The two parts read as one sentence, "卡密充值成功，到账…元".
        return QStringLiteral("卡密") + bookRecharge(data, request.userName(), key, it->second.cents, 1);
    }));
}

EndpointReply withdraw(const ServiceRequest& request, ServiceState& state)
{
    const auto cents = parseCents(request.value(QStringLiteral("j")));
    if (!cents)
        return EndpointReply::text(QStringLiteral("提现金额格式错误"));
    return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
        Account& account = data.accounts.at(request.userName());
        if (*cents < data.payments.minimumWithdrawalCents)
            return QStringLiteral("最低提现%1元").arg(formatCents(data.payments.minimumWithdrawalCents));
        // The whole withdrawable balance may be taken, as an equal amount passes.
        if (*cents > account.withdrawableCents)
            return QStringLiteral("可提现余额不足");
        // Deducted on request and not on payment, so the same money cannot be requested twice.
        account.withdrawableCents -= *cents;
        QStringList& withdrawals = data.records[account.userName].withdrawals;
        // The running number is computed before the append: with two withdrawals on record the new
        // one gets 3. Fields use "|" here because "/tx_mx/" joins the records with ",", the
        // reverse of recharges.
        withdrawals.append(QStringList{account.realName, account.alipayAccount, formatCents(*cents), now(),
                                       QStringLiteral("处理中"), QString::number(withdrawals.size() + 1)}
                               .join(QLatin1Char('|')));
        return QStringLiteral("提现申请已提交，处理中");
    }));
}

QString newCardKey(ServiceData& data)
{
    // 32 characters without I, O, 0 and 1, which are easily misread. Having no O, a generated key
    // can never start with "LQDEMO", so it does not turn up on the shop page.
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString key;
    // Draws again while the key exists, redeemed ones included. The caller must insert the key
    // under the same lock, or the check is worthless.
    do {
        key = QStringLiteral("LQ");
        std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
        while (key.size() < CardKeyLength)
            key += alphabet[pick(data.random)];
    } while (data.payments.cardKeys.count(key));
    return key;
}

EndpointReply convertToCardKey(const ServiceRequest& request, ServiceState& state)
{
    const auto cents = parseCents(request.value(QStringLiteral("je")));
    return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
        Account& account = data.accounts.at(request.userName());
        // Checked before the amount, so a wrong question or answer is reported first even when the
        // amount is invalid too.
        if (request.value(QStringLiteral("problem")) != account.securityQuestion ||
            request.value(QStringLiteral("answer")) != account.securityAnswer)
            return QStringLiteral("安全问题或安全答案错误");
        // 100 cents are 1元; 99 are refused.
        if (!cents || *cents < 100)
            return QStringLiteral("转换金额不能少于1元");
        if (*cents > account.withdrawableCents)
            return QStringLiteral("可提现余额不足");
        // Moves the amount from the withdrawable balance into an unused card key. redeemCardKey
        // does not ask who made a key, so any signed-in user who has it can turn it into ordinary
        // balance.
        account.withdrawableCents -= *cents;
        const QString key = newCardKey(data);
        data.payments.cardKeys[key] = CardKey{*cents, false};
        // Keeps the key readable for generatedKeys, in case the user loses the reply.
        data.records[account.userName].generatedKeys.append(
            QStringLiteral("卡密:%1--金额:%2--时间:%3").arg(key, formatCents(*cents), now()));
        return QStringLiteral("生成成功，卡密:%1--金额:%2元").arg(key, formatCents(*cents));
    }));
}

EndpointReply generatedKeys(const ServiceRequest& request, ServiceState& state)
{
    return EndpointReply::text(state.locked([&](const ServiceData& data) -> QString {
        const auto it = data.records.find(request.userName());
        // No records entry and an empty list give the same message; otherwise "<tr>" stands
        // between the entries and not after the last.
        if (it == data.records.end() || it->second.generatedKeys.isEmpty())
            return QStringLiteral("暂无生成记录");
        return it->second.generatedKeys.join(QStringLiteral("<tr>"));
    }));
}

// The card-key shops on the web site: the demo's card keys on sale.
EndpointReply shopPage(const ServiceRequest&, ServiceState& state)
{
    // Rows are collected under the lock and the page is put together outside it. Redeemed keys
    // disappear from the page on the next request.
    const QString keys = state.locked([](const ServiceData& data) -> QString {
        QStringList rows;
        for (const auto& [key, card] : data.payments.cardKeys)
            if (!card.redeemed && key.startsWith(QStringLiteral("LQDEMO")))
                rows << QStringLiteral("<li>%1 —— %2元</li>").arg(key, formatCents(card.cents));
        return rows.join(QString());
    });
    EndpointReply reply = EndpointReply::text(
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"GBK\"><title>卡密购买</title></head><body>"
                       "<h1>卡密购买</h1><p>付款成功后显示卡密：</p><ul>%1</ul></body></html>")
            .arg(keys));
    // Replaces the type set by text(), so that a browser renders the page instead of showing its
    // source.
    reply.contentType = "text/html; charset=GBK";
    return reply;
}

} // namespace

// The handlers that look up the account with at() need a user who exists, so they are registered
// for signed-in access; shopPage reads no user and is open.
void registerPaymentEndpoints(Dispatcher& dispatcher)
{
    dispatcher.add({"/kamidizhi/", {16866}, Access::SignedIn, false, cardKeyShops});
    dispatcher.add({"/kamigudingdizhi/", {16866}, Access::SignedIn, false, fixedCardKeyShop});
    dispatcher.add({"/cx/", {16888}, Access::SignedIn, false, payee});
    dispatcher.add({"/cz_tj/",
                    {ports::CodeServers.begin(), ports::CodeServers.end()},
                    Access::SignedIn,
                    false,
                    submitTransaction});
    dispatcher.add({"/sc/", {16899, 16888, 16877}, Access::SignedIn, false, qrCode});
    dispatcher.add({"/key/", {16866}, Access::SignedIn, false, redeemCardKey});
    dispatcher.add({"/tj/", {38123}, Access::SignedIn, false, withdraw});
    dispatcher.add({"/jezh/", {16866}, Access::SignedIn, false, convertToCardKey});
    dispatcher.add({"/cxjl/", {16866}, Access::SignedIn, false, generatedKeys});
    dispatcher.add({"/kami/shop.html", {ports::Site}, Access::Open, false, shopPage});
}

} // namespace lanque::service
