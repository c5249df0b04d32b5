#include "platform/base/ZipArchive.h"
#include "service/ZipBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using lanque::platform::ZipArchive;
using lanque::service::ZipBuilder;

namespace {

class ZipArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_folder = m_root.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkpath(m_folder));
    }

    QString writeArchive(const QByteArray& bytes)
    {
        const QString path = m_root.filePath(QStringLiteral("package.zip"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write the archive";
        return path;
    }

    // Everything below the temporary root except the archive itself, relative to the root.
    QStringList everything() const
    {
        QStringList found;
        QDir dir(m_root.path());
        for (const QFileInfo& info :
             dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden)) {
            if (info.fileName() == QStringLiteral("package.zip"))
                continue;
            found << info.fileName();
            if (info.isDir() && !info.isSymLink()) {
                for (const QString& inner :
                     QDir(info.filePath())
                         .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden))
                    found << info.fileName() + QLatin1Char('/') + inner;
            }
        }
        found.sort();
        return found;
    }

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_root;
    QString m_folder;
};

TEST_F(ZipArchiveTest, UnpacksFilesAndFoldersKeepingTheExecutableBit)
{
    const QByteArray script = "#!/bin/sh\necho new\n";
    // An older copy of the program is replaced, not written through.
    QFile old(QDir(m_folder).filePath(QStringLiteral("lanque-client")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old program");
    old.close();

    const QString archive = writeArchive(ZipBuilder()
                                             .add("lanque-client", script, true)
                                             .add("data/", {})
                                             .add("data/readme.txt", "read me")
                                             .add(QStringLiteral("说明/中文.txt").toUtf8(), "zh")
                                             .build());
    ZipArchive zip(archive);
    ASSERT_TRUE(zip.unpackTo(m_folder)) << zip.errorText().toStdString();

    const QDir folder(m_folder);
    EXPECT_EQ(read(folder.filePath(QStringLiteral("lanque-client"))), script);
    EXPECT_EQ(read(folder.filePath(QStringLiteral("data/readme.txt"))), QByteArray("read me"));
    EXPECT_EQ(read(folder.filePath(QStringLiteral("说明/中文.txt"))), QByteArray("zh"));
    const QFileInfo program(folder.filePath(QStringLiteral("lanque-client")));
    EXPECT_TRUE(program.permissions() & QFileDevice::ExeOwner);
    EXPECT_FALSE(QFileInfo(folder.filePath(QStringLiteral("data/readme.txt"))).permissions() & QFileDevice::ExeOwner);
    // No temporary file is left beside the unpacked ones.
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The update window unpacks the bytes it verified, from memory: the same archive, the same rules.
TEST_F(ZipArchiveTest, AnArchiveInMemoryIsUnpackedAndCheckedAsFromItsFile)
{
    const QByteArray good = ZipBuilder().add("lanque-client", "new", true).add("data/readme.txt", "read me").build();
    const QByteArray outside = ZipBuilder().add("lanque-client", "new", true).add("../x", "escaped").build();
    // Damaged: cut inside the central directory.
    const QByteArray damaged = good.left(good.size() - 10);
    for (const QByteArray& refused : {outside, damaged}) {
        ZipArchive zip(refused);
        EXPECT_FALSE(zip.unpackTo(m_folder));
        EXPECT_FALSE(zip.errorText().isEmpty());
        EXPECT_EQ(everything(), QStringList{QStringLiteral("program")});
    }
    ZipArchive zip(good);
    ASSERT_TRUE(zip.unpackTo(m_folder)) << zip.errorText().toStdString();
    const QDir folder(m_folder);
    EXPECT_EQ(read(folder.filePath(QStringLiteral("lanque-client"))), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("lanque-client"))).permissions() & QFileDevice::ExeOwner);
    EXPECT_EQ(read(folder.filePath(QStringLiteral("data/readme.txt"))), QByteArray("read me"));
}

TEST_F(ZipArchiveTest, RefusesAnyEntryOutsideTheFolderAndUnpacksNothing)
{
    const QList<QByteArray> names{"../x", "/abs",        "a/../../x", "..\\x", "a\\..\\..\\x",
                                  "C:/x", "sub/../../x", "..",        "./../x"};
    for (const QByteArray& bad : names) {
        SCOPED_TRACE(bad.toStdString());
        // A harmless entry comes first: the refusal must come before anything is written.
        const QString archive =
            writeArchive(ZipBuilder().add("lanque-client", "program", true).add(bad, "escaped").build());
        ZipArchive zip(archive);
        EXPECT_FALSE(zip.unpackTo(m_folder));
        EXPECT_FALSE(zip.errorText().isEmpty());
        EXPECT_EQ(everything(), QStringList{QStringLiteral("program")});
        EXPECT_FALSE(QFile::exists(QStringLiteral("/abs")));
    }
}

TEST_F(ZipArchiveTest, RefusesSymbolicLinksInTheArchiveAndInTheFolder)
{
    // A symbolic-link entry (Unix mode 0120777): made by patching the mode of a plain entry.
    QByteArray withLink = ZipBuilder().add("link", "/etc/passwd").build();
    const QByteArray plainMode("\x00\x00\xa4\x81", 4); // 0100644 << 16, little-endian
    ASSERT_EQ(withLink.count(plainMode), 1);
    withLink.replace(plainMode, QByteArray("\x00\x00\xff\xa1", 4));
    ZipArchive link(writeArchive(withLink));
    EXPECT_FALSE(link.unpackTo(m_folder));
    EXPECT_EQ(everything(), QStringList{QStringLiteral("program")});

    // A folder of the destination that is a link elsewhere is never written through.
    const QString outside = m_root.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QFile::link(outside, QDir(m_folder).filePath(QStringLiteral("data"))));
    ZipArchive through(writeArchive(ZipBuilder().add("data/x", "escaped").build()));
    EXPECT_FALSE(through.unpackTo(m_folder));
    EXPECT_TRUE(QDir(outside).isEmpty());
}

TEST_F(ZipArchiveTest, DamagedArchivesFailWithoutWriting)
{
    const QByteArray good = ZipBuilder().add("lanque-client", QByteArray(1000, 'p'), true).build();
    QByteArray badCrc = good;
    badCrc[100] = 'q'; // inside the stored data: the CRC no longer matches
    const QList<QByteArray> archives{{}, "not a zip at all", good.left(good.size() / 2), badCrc};
    for (const QByteArray& bytes : archives) {
        SCOPED_TRACE(bytes.size());
        ZipArchive zip(writeArchive(bytes));
        EXPECT_FALSE(zip.unpackTo(m_folder));
        EXPECT_FALSE(QFile::exists(QDir(m_folder).filePath(QStringLiteral("lanque-client"))));
    }
    EXPECT_FALSE(ZipArchive(m_root.filePath(QStringLiteral("missing.zip"))).unpackTo(m_folder));
}

TEST_F(ZipArchiveTest, ReadsPastTheEndOfTheArchiveFindNothing)
{
    // The directory's extra field claims 14 KB more than the archive holds. The unzip library
    // reads on past the end as it would in a file, finds nothing there and still takes the entry,
    // whose data and CRC are whole.
    QByteArray package = ZipBuilder().add("lanque-client", "new program", true).build();
    const qsizetype directory = package.indexOf("PK\x01\x02");
    ASSERT_GT(directory, 0);
    package[directory + 30] = '\x00';
    package[directory + 31] = '\x38';
    ZipArchive zip(writeArchive(package));
    EXPECT_TRUE(zip.unpackTo(m_folder)) << zip.errorText().toStdString();
    EXPECT_EQ(read(QDir(m_folder).filePath(QStringLiteral("lanque-client"))), QByteArray("new program"));
}

TEST_F(ZipArchiveTest, EntryDamagedHalfWayLeavesTheOldProgramWhole)
{
    const QDir folder(m_folder);
    QFile old(folder.filePath(QStringLiteral("lanque-client")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old program");
    old.close();
    // The new program comes first and is good; the last entry's data no longer match its CRC.
    QByteArray package =
        ZipBuilder().add("lanque-client", "new program", true).add("data/readme.txt", QByteArray(200, 'r')).build();
    const qsizetype data = package.indexOf(QByteArray(200, 'r'));
    ASSERT_GT(data, 0);
    package[data + 100] = 's';
    ZipArchive zip(writeArchive(package));
    EXPECT_FALSE(zip.unpackTo(m_folder));
    EXPECT_EQ(read(folder.filePath(QStringLiteral("lanque-client"))), QByteArray("old program"));
    // Nothing new and nothing of the staging is left beside it.
    EXPECT_EQ(everything(), (QStringList{QStringLiteral("program"), QStringLiteral("program/lanque-client")}));
}

} // namespace
