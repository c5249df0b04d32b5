#pragma once
#include "ServiceData.h"

#include <QString>

namespace lanque::service {

// What the service holds when it starts: the catalogue, its fixed texts and, for the demo and
// the window tests, two accounts.
class DemoData {
  public:
    // The client takes user names of 6 to 16 characters.
    static inline const QString DemoUser = QStringLiteral("demo2026");
    static inline const QString DemoPassword = QStringLiteral("lanque2026");
    // A merchant account, which the client refuses to sign in.
    static inline const QString MerchantUser = QStringLiteral("merchant01");
    static inline const QString MerchantPassword = QStringLiteral("lanque2026");

    // Receiving projects with a plain code SMS, with a code after another number, and with
    // inner spaces in the name; sending projects whose sends go through or fail.
    static inline const QString PlainProjectId = QStringLiteral("1001");
    static inline const QString NumberFirstProjectId = QStringLiteral("1002");
    static inline const QString SpacedProjectId = QStringLiteral("1003");
    static inline const QString SendingProjectId = QStringLiteral("2001");
    static inline const QString FailingSendProjectId = QStringLiteral("2003");

    // The public dockings (more than the client lists without a keyword) and a private one.
    static constexpr int PublicDockingCount = 60;
    static inline const QString PrivateDockingCode = QStringLiteral("ZS2026PRIVATE0001");
    static inline const QString PausedDockingCode = QStringLiteral("ZS2026PAUSED00001");

    static void seedCatalogue(ServiceData& data);
    static void seedDockings(ServiceData& data);
    // The demo user's joined dockings and records of every kind, every channel included.
    static void seedRecords(ServiceData& data);
    static void seedTexts(SiteContent& site);
    // The alternative channels' projects, exclusive projects and notices. The first channel
    // project's name holds double quotes and a blank.
    static inline const QString ChannelProjectId = QStringLiteral("5001");
    static inline const QString ExclusiveProjectId = QStringLiteral("7001");
    static void seedChannels(ChannelData& channels);
    static void seedAccounts(ServiceData& data);
    // Foreign-number rental: the countries, durations and notice, and the demo user's rented
    // numbers: one running with an SMS received and another on its way, one expired.
    static inline const QString DemoRentedNumber = QStringLiteral("447700900123");
    static inline const QString DemoExpiredNumber = QStringLiteral("48500100200");
    static void seedRentalOffer(RentalData& rental);
    static void seedRentedNumbers(RentalData& rental);

    // The service's Alipay account, card keys on sale in the demo shops (10, 50 and 100 yuan) and
    // one Alipay transfer of 20 yuan waiting for its transaction number.
    static inline const QString PayeeName = QStringLiteral("岚雀科技");
    static inline const QString PayeeAccount = QStringLiteral("pay@lanque.example");
    static inline const QString CardKey10 = QStringLiteral("LQDEMO0000001000");
    static inline const QString CardKey50 = QStringLiteral("LQDEMO0000005000");
    static inline const QString CardKey100 = QStringLiteral("LQDEMO0000010000");
    static inline const QString TransferNumber = QStringLiteral("20260415220014550000000000000001");
    static void seedPayments(Payments& payments);
};

} // namespace lanque::service
