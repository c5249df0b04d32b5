#include "platform/base/Module.h"
#include "platform/Desktop.h"
#include "platform/base/Keyring.h"
#include "platform/modules/ModuleEntries.h"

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
    EXPECT_FALSE(keyring::writePassword(QStringLiteral("user"), QStringLiteral("secret")));
    EXPECT_EQ(keyring::readPassword(QStringLiteral("user")), std::nullopt);
    EXPECT_FALSE(keyring::deletePassword(QStringLiteral("user")));
    // No sound: a code still arrives quietly.
    playAlert();
    QCoreApplication::processEvents();
}

} // namespace
} // namespace lanque::platform
