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
    bool released = false;
};

struct ChannelData {
    std::vector<ChannelProject> projects;
    std::vector<ChannelProject> exclusiveKeywordProjects; // what the exclusive search finds
    std::vector<ExclusiveProject> exclusiveProjects;
    std::map<QString, ChannelOrder> orders; // by order id
    qint64 nextOrderNumber = 77010000001;
    std::map<QString, QString> notices; // by notice path ("/xm_td2/")
};

} // namespace lanque::service
