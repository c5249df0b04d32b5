#pragma once
#include "core/Globals.h"
#include "core/service/ProjectItem.h"
#include "core/service/RequestUrl.h"

#include <QString>

namespace lanque {

struct RegistrationInput;
struct TakeOptions;

// The time-out of a service call, for each of name resolution, connection, sending and receiving.
constexpr int ServiceTimeoutMs = 15000;

// A field of ServerTable: &ServerTable::addr83, &ServerTable::numberServer, ...
using ServerAddress = QString ServerTable::*;

// One call of the service, as a value: the server it goes to, the path, and the keys that follow
// the user name and password, in the order the endpoint takes them. Windows say what they call
// with the makers of `calls` below and never write a path or a key themselves.
struct ServiceCall {
    ServerAddress server = nullptr;
    QString path;
    RequestKeys keys;
    // Whether the user name and password go first ("username=...&password=..."); the server list
    // and the channel notice take none.
    bool signedIn = true;
    // The per-phase time-out of the call.
    int timeoutMs = ServiceTimeoutMs;

    // The URL of the call on these servers, with these credentials (ignored unless signedIn).
    QString url(const ServerTable& servers, const Credentials& credentials = {}) const;
};

// A signed-in call of `path` on `server` with these further keys.
ServiceCall makeCall(ServerAddress server, const QString& path, RequestKeys keys = {});

namespace calls {

// Start-up and sign-in, on the 82 server.
ServiceCall serverList(); // "/XL/": the service's hosts
ServiceCall signIn();     // "/sign/": the credentials are the ones typed
ServiceCall registration(const RegistrationInput& input, const QString& securityQuestion); // "/ZC/"
ServiceCall mainChannelNotice();                                                           // "/xm_td1/"

// The account summary of the status bar, on the account server.
ServiceCall accountRefresh(); // "/yh_gx/"

// The catalogue and the project lists, on the 83 server.
ServiceCall catalogue();                               // "/liebiao_xm/" lx=0, every project
ServiceCall projectSearch(const QString& keyword);     // "/liebiao_xm/" lx=1, ss=keyword
ServiceCall favourites(ProjectListKind kind);          // "/xiangmu_ysc/", "&l=1" for sending projects
ServiceCall addFavourite(const QString& projectId);    // "/xiangmu_shouchan/"
ServiceCall removeFavourite(const QString& projectId); // "/xiangmu_qxsc/"
ServiceCall sendToNumbers(const QString& projectId);   // "/xiangmu__hmcx/"

// Numbers: takes on the number server, polls on the code server, the end of a number on the 107
// server.
ServiceCall take(const TakeOptions& options);        // "/yh_qh/" id operator region card loop filter
ServiceCall sendingTake(const TakeOptions& options); // "/yh_qh/" the same without filter (send page)
ServiceCall designatedTake(const QString& projectId, const QString& number); // "/yh_qh/" id phone
ServiceCall reuse(const QString& projectId, const QString& number);          // "/yh_qh/" id phone
ServiceCall codePoll(const QString& order);                                  // "/yh_qm/" order
ServiceCall sendResultPoll(const QString& order);                            // "/yh_qm/" order
ServiceCall release(const QString& projectId, const QString& number);        // "/yh_sf/" id phone
ServiceCall blacklist(const QString& projectId, const QString& number);      // "/yh_lh/" id phone

// Exclusive dockings, on the account server; the code goes with "&d=".
ServiceCall dockings();                          // "/yh_zs_lb/": the user's own dockings
ServiceCall publicDockings();                    // "/yh_zs_gk_lb/"
ServiceCall joinDocking(const QString& code);    // "/yh_zs_jr/"
ServiceCall deleteDocking(const QString& code);  // "/yh_zs_sc/"
ServiceCall restoreDocking(const QString& code); // "/yh_zs_fhzt/"

// Records, on the 130 server; the referral summary on the 82 server; the SMS records of an
// alternative channel at that channel's server.
ServiceCall smsRecords();                             // "/yh_mx/"
ServiceCall withdrawalRecords();                      // "/tx_mx/"
ServiceCall rechargeRecords();                        // "/cz_mx/"
ServiceCall referralRecords();                        // "/tj_mx/"
ServiceCall referralSummary();                        // "/tglj/"
ServiceCall channelSmsRecords(ServerAddress channel); // "/cxjl/"

// An SMS sent from the number held, on the 1780 server, with its own 5-second time-out.
constexpr int SendTimeoutMs = 5000;
ServiceCall send(const QString& projectId, const QString& sendTo, const QString& number, const QString& content);

// Files of the service's web site ("http://" + site host + path).
QString apiHelpUrl(const QString& siteHost);         // "/api.txt"
QString versionFileUrl(const QString& siteHost);     // "/xjkhd.txt"
QString backupAddressUrl(const QString& siteHost);   // "/xxb/xl.txt"
QString updatePackageUrl(const QString& siteHost);   // "/xjkhd.zip"
QString updateSignatureUrl(const QString& siteHost); // "/xjkhd.zip.sig"

// The referral registration page: "http://" + site host + "/app/zhuce.html?Referee=" + the user
// name, encoded as a request value so that a name can never add a parameter or cut the link.
QString referralLink(const QString& siteHost, const QString& userName);

// The phone-segment lookup: the configured address with "tel=" + number added to its query (as
// "&tel=" when the address has a query already).
QString regionLookupUrl(const QString& lookupAddress, const QString& number);

} // namespace calls
} // namespace lanque
