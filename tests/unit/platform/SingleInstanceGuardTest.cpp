/*
 * Checks where the single-instance lock goes when no runtime folder is set, and how that place is
 * protected. The fixture redirects the temporary folder into a private one for each test, so the
 * claims do not touch the real shared folder. The tests then prepare the lock folder as absent,
 * too open or replaced by a link before asking for the path or the claim.
 */
#include "platform/base/SingleInstanceGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using lanque::platform::SingleInstanceGuard;

namespace {

// Without a runtime folder the claim falls back to the temporary folder that every user shares.
class FallbackLockFolder : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The old values are read before they are changed, since TearDown puts them back. The
        // private folder already exists by then, as members are made before SetUp runs.
        ASSERT_TRUE(m_temp.isValid());
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        m_tmpdir = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        m_folder = m_temp.filePath(QStringLiteral("lanque-%1").arg(::getuid()));
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        qputenv("TMPDIR", m_tmpdir);
    }

    // Looks at the entry itself and not at a link's target. The mask drops the file type, and 0
    // stands for an entry that cannot be read.
    static unsigned modeOf(const QString& path)
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
    }

    QTemporaryDir m_temp;
    QByteArray m_runtime;
    QByteArray m_tmpdir;
    QString m_folder;
};

TEST_F(FallbackLockFolder, IsMadePrivateAndHoldsTheClaim)
{
    SingleInstanceGuard first;
    SingleInstanceGuard second;
    ASSERT_TRUE(first.claim(QStringLiteral("guard-test")));
    EXPECT_TRUE(first.held());
    EXPECT_EQ(SingleInstanceGuard::lockFilePath(QStringLiteral("guard-test")),
              m_folder + QStringLiteral("/guard-test.lock"));
    EXPECT_EQ(modeOf(m_folder), 0700u);
    EXPECT_FALSE(second.claim(QStringLiteral("guard-test")));
}

TEST_F(FallbackLockFolder, AnOpenFolderIsTightenedFirst)
{
    ASSERT_TRUE(QDir().mkdir(m_folder));
    // Set explicitly because the mode given by mkdir depends on the process's umask.
    ASSERT_EQ(::chmod(QFile::encodeName(m_folder).constData(), 0777), 0);
    EXPECT_FALSE(SingleInstanceGuard::lockFilePath(QStringLiteral("guard-test")).isEmpty());
    EXPECT_EQ(modeOf(m_folder), 0700u);
}

TEST_F(FallbackLockFolder, SymbolicLinksAreNeverFollowed)
{
    // A link in the folder's place (someone else's folder, say) gives no lock file at all.
    const QString elsewhere = m_temp.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, m_folder));
    EXPECT_TRUE(SingleInstanceGuard::lockFilePath(QStringLiteral("guard-test")).isEmpty());
    SingleInstanceGuard guard;
    // The two answers differ on purpose: the claim lets the program run, while held tells that no
    // lock backs it.
    EXPECT_TRUE(guard.claim(QStringLiteral("guard-test"))); // the user is never kept out
    EXPECT_FALSE(guard.held());
    EXPECT_TRUE(QDir(elsewhere).isEmpty());

    // A link in the lock file's place is not followed to its target.
    ASSERT_TRUE(QFile::remove(m_folder));
    ASSERT_TRUE(QDir().mkdir(m_folder));
    const QString target = m_temp.filePath(QStringLiteral("target"));
    // The target does not exist, so opening the lock through the link would create it; its absence
    // below shows that this did not happen.
    ASSERT_TRUE(QFile::link(target, m_folder + QStringLiteral("/guard-test.lock")));
    EXPECT_TRUE(guard.claim(QStringLiteral("guard-test")));
    EXPECT_FALSE(guard.held());
    EXPECT_FALSE(QFileInfo::exists(target));
}

} // namespace
