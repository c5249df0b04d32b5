#pragma once
#include <lanque/BuildConfig.h>

#include <QByteArray>
#include <QString>

namespace lanque::service {

// The files of the service's web site and the fixed texts of the service. Texts are encoded to
// GBK when served; the update files are served as the bytes they are.
struct SiteContent {
    // "/xjkhd.txt": when `announcementBytes` is set it is served as it stands (a test can serve a
    // file without "版本号" or with a trailing line break); otherwise the file announces
    // `announcedVersion`.
    QString announcedVersion = QString::fromLatin1(buildconfig::clientVersion);
    QByteArray announcementBytes;
    QByteArray updatePackage; // "/xjkhd.zip"
    // "/xjkhd.zip.sig": the raw 64-byte Ed25519 signature of updateSignedBytes() of the announced
    // version and the package.
    QByteArray updateSignature;
    QString apiText;      // "/api.txt"
    QString backupHost;   // "/xxb/xl.txt"; empty: the service's own host
    QString serverList;   // "/XL/"; empty: the service's own host three times
    QString mainNotice;   // "/xm_td1/"
    QString signInNotice; // sign-in reply field 8, lines separated by "</br>"
    QString serviceQq;    // sign-in reply field 9
};

} // namespace lanque::service
