#pragma once
#include <QString>

namespace lanque::service {

// One account of the service. Amounts in cents.
struct Account {
    static inline const QString NormalType = QStringLiteral("普通用户");
    // The client refuses to sign in a merchant account.
    static inline const QString MerchantType = QStringLiteral("商户");

    QString userName;
    QString password;
    qint64 balanceCents = 0;
    qint64 withdrawableCents = 0;
    QString securityQuestion;
    QString securityAnswer;
    QString contactQq;
    QString realName;
    QString alipayAccount;
    QString referee;
    QString accountType = NormalType;
};

} // namespace lanque::service
