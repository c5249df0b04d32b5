#include "platform/base/Module.h"
#include "platform/Desktop.h"
#include "platform/base/Keyring.h"
#include "platform/base/UpdateSignature.h"
#include "platform/modules/ModuleEntries.h"
#include "service/UpdateSigner.h"

#include <QCoro/QCoroTask>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanque::platform {
namespace {

// Points the module folder elsewhere for one test and back afterwards.
class ModuleFolder {
  public:
    explicit ModuleFolder(const QString& folder) { setModuleFolder(folder); }
    ~ModuleFolder() { setModuleFolder({}); }
    ModuleFolder(const ModuleFolder&) = delete;
    ModuleFolder& operator=(const ModuleFolder&) = delete;
};

TEST(Module, TheBuiltModulesAreFoundBesideTheProgram)
{
    EXPECT_NE(moduleEntry(modules::SoundModule, modules::PlaySoundEntry), nullptr);
    EXPECT_NE(moduleEntry(modules::KeyringModule, modules::KeyringEntry), nullptr);
    EXPECT_NE(moduleEntry(modules::SignatureModule, modules::VerifySignatureEntry), nullptr);
    // Only the exported entry points are reachable.
    EXPECT_EQ(moduleEntry(modules::SoundModule, "lanqueNoSuchEntry"), nullptr);
    EXPECT_EQ(moduleEntry("lanque-no-such-module", modules::PlaySoundEntry), nullptr);
}

TEST(Module, AMissingOrBrokenModuleLeavesTheClientAsWithoutThatService)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A file of the sound module's name that is no library at all.
    QFile broken(folder.filePath(QStringLiteral("liblanque-sound.so")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();
    const ModuleFolder moved(folder.path());

    EXPECT_EQ(moduleEntry(modules::SoundModule, modules::PlaySoundEntry), nullptr);
    EXPECT_EQ(moduleEntry(modules::KeyringModule, modules::KeyringEntry), nullptr);
    // No secret store: nothing is remembered, nothing read, and nothing crashes.
    // Each call answers at once, without waiting for anything.
    const Lifeline line;
    const auto write = QCoro::waitFor(keyring::writePassword(line, QStringLiteral("user"), QStringLiteral("secret")));
    ASSERT_TRUE(write.has_value());
    EXPECT_FALSE(write->succeeded);
    const auto read = QCoro::waitFor(keyring::readPassword(line, QStringLiteral("user")));
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->succeeded);
    EXPECT_TRUE(read->secret.isEmpty());
    const auto removed = QCoro::waitFor(keyring::deletePassword(line, QStringLiteral("user")));
    ASSERT_TRUE(removed.has_value());
    EXPECT_FALSE(removed->succeeded);
    // No sound: a code still arrives quietly.
    playAlert();
    QCoreApplication::processEvents();
    // No signature check: no update package passes, not even a well signed one.
    const service::UpdateSigner signer;
    const QByteArray package = "PK\x03\x04 the update package";
    EXPECT_FALSE(verifyUpdateSignature(package, signer.sign(package), QString::fromLatin1(signer.publicKey().toHex())));
}

} // namespace
} // namespace lanque::platform
