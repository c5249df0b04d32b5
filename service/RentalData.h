#pragma once
#include <QDateTime>
#include <QString>

#include <vector>

namespace lanque::service {

// Foreign-number rental as the service keeps it. Times are wall-clock times: a rented number
// expires at its expiry, an SMS reaches it at `arrivesAt`, a rental order and a project
// application leave review at `reviewedAt` (null: only when a test says so).

struct RentalCountry {
    QString name;   // as the country list shows it ("英国号")
    QString prefix; // the dialling code its numbers begin with
    int digits = 0; // digits after the prefix
};

struct RentalDuration {
    QString name; // "一个月"
    int days = 0;
    qint64 priceCents = 0; // per number
};

struct RentalSms {
    QString text;
    QDateTime arrivesAt;
};

struct RentedNumber {
    QString user;
    QString country;
    QString number;
    QDateTime expiry;
    std::vector<RentalSms> sms;
};

struct RentalOrder {
    QString id;
    QString user;
    QString country;
    QString duration;
    int count = 0;
    qint64 amountCents = 0;
    QDateTime placed;
    QDateTime reviewedAt;
};

struct RentalRenewal {
    QString user;
    QString orderId; // not shown by the client
    QString country;
    QString number;
    QString duration;
    QDateTime renewed;
};

struct ProjectApplication {
    QString user;
    QString name;
    QString detail; // the SMS template or the sending numbers
    int kind = 1;   // 1 receiving, 2 sending
    QDateTime reviewedAt;
};

struct RentalData {
    // The country list begins with its prompt item, which names no country.
    static inline const QString CountryPrompt = QStringLiteral("点我选择国家代号");
    static constexpr int MaxCountPerRent = 10;

    QString notice; // "/xm_gwzy/"
    std::vector<RentalCountry> countries;
    std::vector<RentalDuration> durations;
    std::vector<RentedNumber> numbers; // in the order rented
    std::vector<RentalOrder> orders;
    std::vector<RentalRenewal> renewals;
    std::vector<ProjectApplication> applications;
    qint64 nextOrderNumber = 5026041500001;
};

} // namespace lanque::service
