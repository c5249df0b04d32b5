#pragma once
#include <QString>
#include <QStringList>

#include <map>
#include <set>

namespace lanque::service {

// A prepaid card key: its amount in cents and whether an account has redeemed it.
struct CardKey {
    qint64 cents = 0;
    bool redeemed = false;
};

// What the service keeps for recharges: its Alipay account, the card-key shops, the card keys
// sold (or made from withdrawable balance) and the Alipay transfers it has received.
struct Payments {
    QString payeeName;
    QString payeeAccount;
    // The shop addresses of "/kamidizhi/" and the fixed address of "/kamigudingdizhi/"; the site's
    // own pages when empty.
    QStringList shopAddresses;
    QString fixedShopAddress;
    std::map<QString, CardKey> cardKeys;
    // Transfers to the service's Alipay account by transaction number, in cents; a booked one
    // moves to bookedTransfers.
    std::map<QString, qint64> transfers;
    std::set<QString> bookedTransfers;
    // The lowest QR recharge and the lowest withdrawal, in cents.
    qint64 minimumQrCents = 1000;
    qint64 minimumWithdrawalCents = 1000;
};

} // namespace lanque::service
