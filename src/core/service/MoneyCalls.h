#pragma once
#include "core/service/ServiceCalls.h"

#include <QString>

namespace lanque::calls {

// Recharge. The card-key shops and card keys on the 16866 server, the payee on the 16888 server,
// the Alipay transaction number on the code server, a payment QR code on the server of its page.
ServiceCall cardKeyShops();                                        // "/kamidizhi/"
ServiceCall fixedCardKeyShop();                                    // "/kamigudingdizhi/"
ServiceCall payee();                                               // "/cx/"
ServiceCall submitTransaction(const QString& transactionNumber);   // "/cz_tj/" d
ServiceCall qrCode(ServerAddress qrServer, const QString& amount); // "/sc/" j
ServiceCall redeemCardKey(const QString& cardKey);                 // "/key/" key

// Referral rewards: the withdrawal on the 38123 server, the card keys made from the withdrawable
// balance on the 16866 server.
ServiceCall withdraw(const QString& amount); // "/tj/" j
ServiceCall convertToCardKey(const QString& amount, const QString& question,
                             const QString& answer); // "/jezh/" je problem answer
ServiceCall generatedCardKeys();                     // "/cxjl/"

} // namespace lanque::calls
