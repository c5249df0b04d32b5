#pragma once
#include <QString>
#include <QStringList>

#include <chrono>
#include <map>
#include <vector>

namespace lanque::service {

// A project of the alternative channels. The price is kept as the JSON text the search sends
// (a number bare, a text quoted), since the client shows it as it comes.
struct ChannelProject {
    QString id;
    QString name; // may hold double quotes and blanks
    QString priceJson;
    QString sms; // the SMS a number of the project receives
};

// A card type of the keyword channels: the numbers it hands out begin with its prefix (a dialling
// code for foreign numbers, a mobile prefix at home).
struct ChannelCardType {
    QString name;
    QString prefix;
    int digits = 11; // the whole number's length
};

// The exclusive projects a sharing provider offers under a channel project.
struct ExclusiveProject {
    QString id;
    QString ownerProjectId;
    QString name;
    QString sharerUid;
};

// A number taken on a channel. Its SMS arrives at `arrivesAt` (or when a test makes it arrive).
struct ChannelOrder {
    using Clock = std::chrono::steady_clock;
    QString id;
    QString user;
    int basePort = 0;
    QString pollProjectId;
    QString number;
    Clock::time_point arrivesAt = Clock::time_point::max();
    QString sms;
    QString keyword; // the SMS keyword the keyword channels take with
    bool released = false;
};

struct ChannelData {
    std::vector<ChannelProject> projects;
    std::vector<ChannelProject> exclusiveKeywordProjects; // what the exclusive search finds
    std::vector<ExclusiveProject> exclusiveProjects;
    std::vector<ExclusiveProject> sharedProjects;          // channel 4's exclusive projects, under `projects`
    std::map<int, std::vector<ChannelCardType>> cardTypes; // of the keyword channels, by base port
    // The item a card-type list begins with where it names no card type (the foreign list, which
    // the rental window reads as its country list too), by base port.
    std::map<int, QString> cardTypePrompts;
    std::map<QString, ChannelOrder> orders; // by order id
    qint64 nextOrderNumber = 77010000001;
    std::map<QString, QString> notices; // by notice path ("/xm_td2/")
    qint64 nextCode = 204817;           // the codes of the keyword channels' SMS
};

} // namespace lanque::service
