// The update package reader over any bytes: the zip entries are checked and unpacked into a
// scratch folder (never outside it), and the signature file is checked as it came.
#include "FuzzInput.h"

#include "core/service/AnnouncedVersion.h"
#include "platform/base/UpdateSignature.h"
#include "platform/base/ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

using namespace lanque;

namespace {
const QString Key = QStringLiteral("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");

// Every input unpacks into the folder and clears it again: on a disk folder the file system's
// journal, not the reader, made up most of each run. Memory-backed when there is such a folder.
QString scratchTemplate()
{
    const QString shm = QStringLiteral("/dev/shm");
    const QFileInfo info(shm);
    const QString base = info.isDir() && info.isWritable() ? shm : QDir::tempPath();
    return base + QStringLiteral("/lanque-fuzz-update-XXXXXX");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    // The signature file: its last 64 bytes taken as the signature of the rest.
    (void)platform::verifyUpdateSignature(updateSignedBytes(QStringLiteral("4.11"), bytes), bytes.right(64), Key);
    (void)platform::publicKeyFromHex(QString::fromLatin1(bytes.left(80)));

    static QTemporaryDir scratch(scratchTemplate());
    const QString program = scratch.filePath(QStringLiteral("program"));
    QDir(program).removeRecursively();
    QDir().mkpath(program);
    // As the update window unpacks a verified package: from memory.
    platform::ZipArchive archive(bytes);
    archive.unpackTo(program);
    // Nothing lands beside the program's folder.
    const QStringList around = QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (around != QStringList({QStringLiteral("program")}))
        std::abort();
    return 0;
}
