#pragma once
#include <QString>
#include <QStringList>

#include <map>

namespace lanque::service {

// The records the service keeps of an account, each as the record text its endpoint sends.
struct AccountRecords {
    QStringList sms;         // "/yh_mx/": fields separated by "#c-"
    QStringList withdrawals; // "/tx_mx/": fields separated by "|"
    QStringList recharges;   // "/cz_mx/": fields separated by ","
    QStringList rewards;     // "/tj_mx/": fields separated by "#c-"
    // "/tglj/": level, invited users and total reward (the withdrawable balance is the account's).
    QString level = QStringLiteral("1");
    int invited = 0;
    QString totalReward = QStringLiteral("0.00");
    // "/cxjl/" of the 16866 server: the card keys made from the withdrawable balance, one line each.
    QStringList generatedKeys;
    // "/cxjl/" of each alternative channel, by the base port of its server: one line per SMS.
    std::map<int, QStringList> channelSms;
};

} // namespace lanque::service
