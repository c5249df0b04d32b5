/*
 * Checks what the service's web site hands to the client: the announced version, the update
 * package with its detached signature, some text files and the region lookup. The tests change
 * service.state() and fetch again, as the new content is served without a restart. Signatures are
 * checked here with OpenSSL and archives read with minizip, so the result does not rest on the
 * service's own word.
 */
#include "ServiceFixture.h"

#include "core/service/AnnouncedVersion.h"
#include "core/text/Gbk.h"
#include "service/ServicePorts.h"
#include "service/ZipBuilder.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <minizip/unzip.h>
#include <openssl/evp.h>

#include <fstream>
#include <map>

using namespace lanque;
using namespace lanque::service;

namespace {

// A key that OpenSSL cannot load, such as one that is not 32 bytes long, gives false just like a
// wrong signature. The && chain stops before a null key or context is used.
bool verifies(const QByteArray& publicKey, const QByteArray& data, const QByteArray& signature)
{
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                                static_cast<size_t>(publicKey.size()));
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 does its own hashing, so the digest argument stays null and the message is passed
    // whole in a single call.
    const bool ok = key && ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
                    EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.constData()),
                                     static_cast<size_t>(signature.size()),
                                     reinterpret_cast<const unsigned char*>(data.constData()),
                                     static_cast<size_t>(data.size())) == 1;
    // Both free functions accept null, so this cleanup fits the failed cases too.
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

// Every entry of a ZIP archive, read back with minizip as the client's updater reads it.
std::map<QByteArray, QByteArray> unzipAll(const QByteArray& archive)
{
    std::map<QByteArray, QByteArray> entries;
    QTemporaryDir dir;
    const std::string path = QString(dir.path() + QStringLiteral("/p.zip")).toStdString();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before minizip opens it.
    std::ofstream(path, std::ios::binary).write(archive.constData(), archive.size());
    unzFile zip = unzOpen(path.c_str());
    if (!zip)
        return entries;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        // Names must stay shorter than 256 bytes: minizip adds the closing zero, up to which
        // QByteArray(name) reads, only when the name leaves room for it.
        char name[256] = {};
        unz_file_info info{};
        unzGetCurrentFileInfo(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
        QByteArray data(static_cast<qsizetype>(info.uncompressed_size), '\0');
        unzOpenCurrentFile(zip);
        const int read = unzReadCurrentFile(zip, data.data(), static_cast<unsigned>(data.size()));
        unzCloseCurrentFile(zip);
        // An entry that could not be read in full is left out of the map, so a test sees it as
        // missing.
        if (read == data.size())
            entries[QByteArray(name)] = data;
    }
    unzClose(zip);
    return entries;
}

} // namespace

using Site = ServiceFixture;

TEST_F(Site, AnnouncementEndsWithTheVersion)
{
    const auto announced = [&] {
        const QString text = open(ports::Site, QStringLiteral("/xjkhd.txt")).text();
        const qsizetype at = text.lastIndexOf(QStringLiteral("版本号:"));
        return at < 0 ? QStringLiteral("<none>") : text.mid(at + 4);
    };
    EXPECT_EQ(announced(), QStringLiteral("4.10"));
    service.state().setAnnouncedVersion(QStringLiteral("4.11"));
    EXPECT_EQ(announced(), QStringLiteral("4.11"));
    // A test may serve any file, byte for byte.
    service.state().setAnnouncementBytes(gbkEncode(QStringLiteral("版本号:4.10\r\n")));
    // The line break survives because the bytes are served as set and the lambda keeps everything
    // after the marker.
    EXPECT_EQ(announced(), QStringLiteral("4.10\r\n"));
}

TEST_F(Site, PackageAndItsDetachedSignature)
{
    const QByteArray key = service.state().updatePublicKey();
    ASSERT_EQ(key.size(), 32);
    const auto fetch = [&] {
        return std::pair{open(ports::Site, QStringLiteral("/xjkhd.zip")).body,
                         open(ports::Site, QStringLiteral("/xjkhd.zip.sig")).body};
    };
    // The signature covers the announced version together with the package.
    const auto signedBytes = [&](const QByteArray& package) {
        // The version is read from the state at each call, so this follows every
        // setAnnouncedVersion() before it.
        return updateSignedBytes(service.state().site().announcedVersion, package);
    };
    auto [package, signature] = fetch();
    EXPECT_EQ(signature.size(), 64);
    EXPECT_TRUE(verifies(key, signedBytes(package), signature));
    // The package alone must not verify, or the signature would say nothing about the version.
    EXPECT_FALSE(verifies(key, package, signature));
    service.state().setAnnouncedVersion(QStringLiteral("4.11"));
    const QByteArray signatureOf411 = fetch().second;
    // The package is still the one fetched before the version changed. That it verifies shows that
    // only the signature was made anew.
    EXPECT_TRUE(verifies(key, updateSignedBytes(QStringLiteral("4.11"), package), signatureOf411));
    EXPECT_FALSE(verifies(key, updateSignedBytes(QStringLiteral("4.12"), package), signatureOf411));
    EXPECT_FALSE(unzipAll(package).empty());

    // A package that tries to leave its folder, still well signed.
    service.state().setUpdatePackage(
        ZipBuilder().add("lanque-client", "#!/bin/sh\n", true).add("../outside.txt", "escaped").build());
    std::tie(package, signature) = fetch();
    EXPECT_TRUE(verifies(key, signedBytes(package), signature));
    const auto entries = unzipAll(package);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("lanque-client"), QByteArray("#!/bin/sh\n"));
    // The name comes back unchanged, "../" included. unzipAll() uses it only as a map key and
    // writes no entry to disk, so nothing leaves the temporary folder.
    EXPECT_EQ(entries.at("../outside.txt"), QByteArray("escaped"));

    // A bad signature, and a key of the test's own choosing.
    QByteArray bad = signature;
    // One flipped bit is enough, and the length stays at 64 bytes, so the check fails on the
    // content and not on the size.
    bad[0] = static_cast<char>(bad[0] ^ 1);
    service.state().setUpdateSignature(bad);
    EXPECT_FALSE(verifies(key, signedBytes(fetch().first), fetch().second));
    ASSERT_TRUE(service.state().setSigningSeed(QByteArray(32, '\x11')));
    const QByteArray newKey = service.state().updatePublicKey();
    EXPECT_NE(newKey, key);
    // A new seed also ends the use of the bad signature set above: the next fetch has to verify
    // with the new key.
    EXPECT_TRUE(verifies(newKey, signedBytes(fetch().first), fetch().second));
}

TEST_F(Site, TextsBackupHostAndRegionLookup)
{
    EXPECT_TRUE(open(ports::Site, QStringLiteral("/api.txt")).text().contains(QStringLiteral("/yh_qh/")));
    EXPECT_EQ(open(ports::Site, QStringLiteral("/xxb/xl.txt")).text(), service.host());
    EXPECT_FALSE(open(82, QStringLiteral("/xm_td1/")).text().isEmpty());

    // A number the service never handed out still has a province; a malformed one has none.
    const QRegularExpression province(QStringLiteral("province:'(.*?)',"));
    const QString known =
        province.match(open(ports::Site, QStringLiteral("/region?tel=13800138000")).text()).captured(1);
    EXPECT_FALSE(known.isEmpty());
    // Asking again for the same number must give the same province.
    EXPECT_EQ(province.match(open(ports::Site, QStringLiteral("/region?tel=13800138000")).text()).captured(1), known);
    EXPECT_EQ(province.match(open(ports::Site, QStringLiteral("/region?tel=123")).text()).captured(1), QString());
    // The newest entry in the log is the last of the three lookups, the one with the malformed
    // number.
    EXPECT_EQ(service.requestsTo("/region").back().value(QStringLiteral("tel")), QStringLiteral("123"));
}
