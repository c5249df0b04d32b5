#pragma once
#include <lanque/BuildConfig.h>

#include <QString>
#include <QStringList>

#include <array>

namespace lanque {

// Application values, set once while the sign-in window is created.
struct App {
    QString clientVersion = QString::fromLatin1(buildconfig::clientVersion);
    QString exeFileName;   // the program's own file name, without directory
    QString programFolder; // the folder the program runs from (where an update unpacks)
    QString storeFolder;   // base folder of the record store (the XDG data folder here)
    QString siteHost;      // the service's web site, host[:port]
    QString regionLookupUrl;
    QString updatePublicKey;  // hex of the Ed25519 key that signs update packages
    QStringList defaultHosts; // host candidates A and B
    int portOffset = 0;       // added to every fixed service port
};

// Every service address, as host:port texts.
struct ServerTable {
    static constexpr std::array<int, 16> FixedPorts{82,    83,    107,   130,   1780,  38123, 16888, 16899,
                                                    16877, 16866, 18902, 18903, 18905, 19001, 18906, 18907};

    QStringList candidates;
    QString host;
    QString addr82, addr83, addr107, addr130, addr1780, addr38123, addr16888, addr16899, addr16877, addr16866,
        addr18902, addr18903, addr18905, addr19001, addr18906, addr18907;
    QString numberServer, codeServer, accountServer;
    QStringList numberPorts, codePorts, accountPorts;

    // host + ":" + (port + offset) for the sixteen fixed ports.
    void formFixedAddresses(int portOffset);
    // host:port of one fixed port (82 ... 18907) as formed by formFixedAddresses.
    QString fixedAddress(int port) const;
};

// The signed-in user's values. The user name and password go into every request.
struct CurrentUser {
    QString userName;
    QString password;
    QString balance;
    QString withdrawable;
    QString securityQuestion;
    QString contactQq;
    QString holderName;
    QString alipayAccount;
    QString notice;
    QString serviceQq;
};

// The process-wide values. Written only on the window thread; workers read them once they run.
App& app();
ServerTable& serverTable();
CurrentUser& currentUser();

} // namespace lanque
