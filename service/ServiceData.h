#pragma once
#include "Account.h"
#include "AccountRecords.h"
#include "ChannelData.h"
#include "Docking.h"
#include "Order.h"
#include "Payments.h"
#include "Project.h"
#include "RentalData.h"
#include "SiteContent.h"

#include <QString>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace lanque::service {

// Everything the service keeps. Only ServiceState touches it, under its lock.
struct ServiceData {
    // The address the service answers on, for the replies that name it ("/XL/", "/sign/").
    QString host;
    int portOffset = 0;

    std::map<QString, Account> accounts;       // by user name
    std::vector<Project> projects;             // in catalogue order
    std::map<QString, QStringList> favourites; // user -> project ids, in the order added
    std::map<QString, Order> orders;           // by order id
    qint64 nextOrderNumber = 26041500001;
    // Numbers each user has had per project ("loop" 1 does not hand them out again) and
    // numbers blacklisted per user and project.
    std::map<QString, std::set<std::pair<QString, QString>>> history;
    std::map<QString, std::set<std::pair<QString, QString>>> blacklist;
    // Province of every number the service has handed out, for the region lookup.
    std::map<QString, QString> provinces;

    // How long after a take (or a send) the SMS (or the send result) arrives; negative: only
    // when a test makes it arrive.
    std::chrono::milliseconds smsDelay{10000};
    // How many numbers one user may hold at once.
    int maxHeldNumbers = 20;

    // Every docking the merchants made, by code, and the dockings each user joined, in the order
    // joined.
    std::map<QString, Docking> dockings;
    std::vector<QString> publicDockingOrder; // the public list's order
    std::map<QString, std::vector<JoinedDocking>> joinedDockings;
    std::map<QString, AccountRecords> records; // by user name

    // Recharges, card keys and the service's Alipay account.
    Payments payments;

    // The referral explanation of "/tglj/".
    QString referralExplanation;
    // The alternative channels: their projects, exclusive projects and taken numbers, whose
    // SMS arrive after the same SMS delay.
    ChannelData channels;
    // Foreign-number rental and the project applications; its SMS and reviews come after the same
    // SMS delay.
    RentalData rental;

    SiteContent site;
    std::mt19937 random{std::random_device{}()};
};

} // namespace lanque::service
