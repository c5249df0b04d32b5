/*
 * Unpacks a ZIP archive from memory into a folder in three passes: check the entries, stage them,
 * rename them into place. unpackTo() takes the bytes from readArchive() and opens them through
 * callbacks that serve minizip from a MemoryArchive. readEntries() turns the archive's directory
 * into a list of Entry values, and writeFile() unpacks each file into a temporary folder inside
 * the target. moveIntoPlace() then renames the staged files to their final paths. The first two
 * passes share one unzip handle and move its current entry, and the steps report failure through a
 * reason string that becomes errorText().
 */
#include "platform/base/ZipArchive.h"

#include "core/text/Gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <minizip/unzip.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace lanque::platform {
namespace {

// General purpose flag bits of an entry in the ZIP format: bit 11 declares the name to be UTF-8,
// bit 0 marks the data as encrypted.
constexpr unsigned long Utf8NamesFlag = 0x0800;
constexpr unsigned long EncryptedFlag = 0x0001;
// The directory bit of the DOS attributes, which sit in the low byte of external_fa; a Unix host
// puts its file mode in the upper 16 bits.
constexpr unsigned long MsDosDirectory = 0x10;
constexpr int UnixHost = 3;
constexpr unsigned TypeMask = 0170000;
constexpr unsigned TypeRegular = 0100000;
constexpr unsigned TypeDirectory = 0040000;
constexpr unsigned AnyExecute = 0111;
// Longest entry name accepted; readEntries() tests it before it allocates the buffer for the name.
constexpr uLong MaxNameBytes = 4096;
constexpr int ReadChunk = 64 * 1024;

// The archive is read into memory once and the unzip library reads it from there. Through the C
// library's streams every header field cost a seek and a read of the file, and a damaged
// directory (a long extra field at the end of the file, say) made that tens of thousands of
// system calls for one small archive.
struct MemoryArchive {
    QByteArray bytes;
    // The read position. It may lie past the end after a seek, so readMemory() must not assume
    // that it is inside the bytes.
    qint64 at = 0;
};

// The stream handed back is the MemoryArchive that unpackTo() put in the callback table, so the
// file name plays no part. Opening for writing is refused.
voidpf openMemory(voidpf opaque, const void*, int mode)
{
    return (mode & ZLIB_FILEFUNC_MODE_WRITE) ? nullptr : opaque;
}

uLong readMemory(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* archive = static_cast<MemoryArchive*>(stream);
    // With 100 bytes and the position at 90, a request for 20 copies 10. At position 120 the
    // difference is -20, which is raised to 0, so nothing is copied and the position stays.
    const qint64 left = std::max<qint64>(archive->bytes.size() - archive->at, 0);
    const qint64 n = std::min<qint64>(left, static_cast<qint64>(size));
    if (n > 0)
        std::memcpy(buffer, archive->bytes.constData() + archive->at, static_cast<std::size_t>(n));
    archive->at += n;
    return static_cast<uLong>(n);
}

// The bytes are only ever read; zero bytes written tells a caller that writing failed.
uLong writeMemory(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T tellMemory(voidpf, voidpf stream)
{
    return static_cast<ZPOS64_T>(static_cast<MemoryArchive*>(stream)->at);
}

// Like a file: a position past the end is allowed (reads there give nothing), one before the
// start is not.
long seekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* archive = static_cast<MemoryArchive*>(stream);
    qint64 base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = archive->at;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = archive->bytes.size();
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    // Compared with the room left above the base, so the addition below cannot overflow. The
    // offset is unsigned: a negative one arrives as a huge number and is refused here too.
    if (offset > static_cast<ZPOS64_T>(std::numeric_limits<qint64>::max() - base))
        return -1;
    archive->at = base + static_cast<qint64>(offset);
    return 0;
}

// Nothing to release: the MemoryArchive is a local of unpackTo(), which owns it.
int closeMemory(voidpf, voidpf)
{
    return 0;
}

int errorMemory(voidpf, voidpf)
{
    return 0;
}

// Lets unique_ptr close the unzip handle on each return path of unpackTo().
struct ZipClose {
    void operator()(void* zip) const { unzClose(static_cast<unzFile>(zip)); }
};
using Zip = std::unique_ptr<void, ZipClose>;

// One entry that passed the checks of readEntries(). The later passes work from this list and do
// not look at the names in the archive again.
struct Entry {
    QString relative; // cleaned, '/'-separated, inside the folder
    bool directory = false;
    bool executable = false;
    // The unpacked size the archive declares. The size limit is summed from it, so writeFile()
    // refuses data that does not match it exactly.
    ZPOS64_T size = 0;
    // Where the entry stands in the archive's directory, so that writeFile() can return to it
    // after the listing has moved on.
    unz64_file_pos position{};
};

// Entry names are UTF-8 when the archive says so (or when they are valid UTF-8); otherwise they
// come from a Chinese Windows archiver, in GBK.
QString decodeName(const QByteArray& raw, unsigned long flags)
{
    // Stateless makes a name that breaks off inside a character count as an error, where a
    // stateful decoder would wait for the rest.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The call returns a lazy result; storing it as a QString runs the decoder, so hasError()
    // below has its answer.
    const QString text = utf8(raw);
    // A name that claims UTF-8 but is not gives an empty string, which checkedRelativePath()
    // refuses. Only an unmarked name falls through to GBK.
    if ((flags & Utf8NamesFlag) || !utf8.hasError())
        return utf8.hasError() ? QString() : text;
    return gbkDecode(raw);
}

// The entry's path below the folder, or "" with the reason when it may not be unpacked.
QString checkedRelativePath(const QString& name, QString& reason)
{
    if (name.isEmpty() || name.contains(QChar(0xFFFD))) {
        reason = QStringLiteral("an entry name is not readable text");
        return {};
    }
    // Windows takes a backslash as a separator, but the split below knows only '/': "a\..\b" would
    // pass as one harmless-looking part.
    if (name.contains(QLatin1Char('\\'))) {
        reason = QStringLiteral("entry \"%1\" contains a backslash").arg(name);
        return {};
    }
    if (name.startsWith(QLatin1Char('/')) ||
        (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())) {
        reason = QStringLiteral("entry \"%1\" is an absolute path").arg(name);
        return {};
    }
    QStringList kept;
    // "./a//b/" is kept as "a/b". A ".." is refused and not resolved, so "a/../b" fails although
    // it would end up inside the folder.
    for (const QString& part : name.split(QLatin1Char('/'))) {
        if (part == QStringLiteral("..")) {
            reason = QStringLiteral("entry \"%1\" leads out of the folder").arg(name);
            return {};
        }
        if (part.isEmpty() || part == QStringLiteral("."))
            continue;
        for (const QChar c : part) {
            if (c.unicode() < 0x20) {
                reason = QStringLiteral("entry \"%1\" contains a control character").arg(name);
                return {};
            }
        }
        kept << part;
    }
    // A name such as "./" has no part left. The caller takes an empty result as a refusal, so it
    // must come with a reason.
    if (kept.isEmpty()) {
        reason = QStringLiteral("entry \"%1\" names no file").arg(name);
        return {};
    }
    return kept.join(QLatin1Char('/'));
}

// False when a folder on the way to `relative` (inside `root`) is a symbolic link: writing
// through it would land wherever the link points.
bool pathStaysInside(const QString& root, const QString& relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    QString path = root;
    // The last part is left out: for "a/b/c" the loop tests "a" and "a/b". Folders that do not
    // exist yet are no links and pass.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path += QLatin1Char('/') + parts.at(i);
        if (QFileInfo(path).isSymLink())
            return false;
    }
    return true;
}

// Lists and checks all entries without writing to disk. The first entry refused ends the walk with
// its reason, and `entries` may then hold a partial list that must not be used.
bool readEntries(unzFile zip, const QString& root, std::vector<Entry>& entries, QString& reason)
{
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        reason = QStringLiteral("the archive cannot be read");
        return false;
    }
    qint64 total = 0;
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        // The first call only asks for the length of the name; the second one fills a buffer of
        // exactly that size, which leaves no room for a terminator.
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename == 0 || info.size_filename > MaxNameBytes) {
            reason = QStringLiteral("an entry of the archive cannot be read");
            return false;
        }
        QByteArray raw(static_cast<qsizetype>(info.size_filename), '\0');
        if (unzGetCurrentFileInfo64(zip, &info, raw.data(), static_cast<uLong>(raw.size()), nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            reason = QStringLiteral("an entry of the archive cannot be read");
            return false;
        }
        if (raw.contains('\0')) {
            reason = QStringLiteral("an entry name contains a NUL byte");
            return false;
        }
        const QString name = decodeName(raw, info.flag);
        Entry entry;
        entry.relative = checkedRelativePath(name, reason);
        if (entry.relative.isEmpty())
            return false;
        if (info.flag & EncryptedFlag) {
            reason = QStringLiteral("entry \"%1\" is encrypted").arg(name);
            return false;
        }
        // Tested on the original name, because the cleaned path has lost its trailing slash.
        entry.directory = name.endsWith(QLatin1Char('/')) || (info.external_fa & MsDosDirectory);
        // The high byte of the version field names the system that made the entry. For example,
        // version 0x031E gives 3, and external_fa 0x81ED0000 gives mode 0100755: a regular file
        // with execute bits.
        if ((info.version >> 8) == UnixHost) {
            const auto mode = static_cast<unsigned>(info.external_fa >> 16);
            const unsigned type = mode & TypeMask;
            // A type of 0 means that the archiver recorded no file type; such an entry keeps the
            // kind found above.
            if (type == TypeDirectory)
                entry.directory = true;
            else if (type != 0 && type != TypeRegular) {
                // Symbolic links (and devices, pipes) could point anywhere: never made.
                reason = QStringLiteral("entry \"%1\" is not a plain file or folder").arg(name);
                return false;
            }
            entry.executable = !entry.directory && (mode & AnyExecute);
        }
        // A second check on the final path. The slash after the root matters: "/opt/app2/x" starts
        // with "/opt/app" but not with "/opt/app/".
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + entry.relative);
        if (!target.startsWith(root + QLatin1Char('/')) || !pathStaysInside(root, entry.relative)) {
            reason = QStringLiteral("entry \"%1\" leads out of the folder or through a symbolic link").arg(name);
            return false;
        }
        entry.size = info.uncompressed_size;
        // A ZIP64 size can exceed what qint64 holds and would turn negative in the cast. Cut to
        // one byte over the limit, it still fails the test below, and the sum cannot overflow.
        total += static_cast<qint64>(std::min<ZPOS64_T>(info.uncompressed_size, ZipArchive::MaxUnpackedBytes + 1));
        if (total > ZipArchive::MaxUnpackedBytes) {
            reason = QStringLiteral("the archive unpacks to more than %1 bytes").arg(ZipArchive::MaxUnpackedBytes);
            return false;
        }
        if (unzGetFilePos64(zip, &entry.position) != UNZ_OK) {
            reason = QStringLiteral("an entry of the archive cannot be read");
            return false;
        }
        entries.push_back(entry);
        status = unzGoToNextFile(zip);
    }
    // The loop also ends on a read error; only the end-of-list status means that the whole
    // directory was seen.
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        reason = QStringLiteral("the archive is damaged");
        return false;
    }
    if (entries.size() != global.number_entry) {
        reason = QStringLiteral("the archive's directory does not match its entries");
        return false;
    }
    return true;
}

// Writes the entry to `staged`, a new file in the staging folder.
bool writeFile(unzFile zip, const Entry& entry, const QString& staged, QString& reason)
{
    const QFileInfo info(staged);
    // The archive need not hold an entry for the parent folder, or may list it later.
    if (!QDir().mkpath(info.absolutePath())) {
        reason = QStringLiteral("cannot create the folder of \"%1\"").arg(entry.relative);
        return false;
    }
    QFile file(staged);
    // NewOnly makes a second entry with the same path fail here, while the files in the target
    // folder are still untouched.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        reason = QStringLiteral("cannot write \"%1\"").arg(entry.relative);
        return false;
    }
    if (unzGoToFilePos64(zip, &entry.position) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) {
        reason = QStringLiteral("cannot read entry \"%1\"").arg(entry.relative);
        return false;
    }
    QByteArray buffer(ReadChunk, '\0');
    ZPOS64_T written = 0;
    bool ok = true;
    while (true) {
        const int read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (read == 0)
            break;
        written += static_cast<ZPOS64_T>(read);
        // A negative count is an error of the library; it is tested first, so the wrapped value of
        // `written` is not relied on. An entry of 100000 bytes could arrive as 65536, then 34464,
        // then 0.
        if (read < 0 || written > entry.size || file.write(buffer.constData(), read) != read) {
            ok = false;
            break;
        }
    }
    // Closing is where minizip compares the checksum of a fully read entry, so its result counts
    // as much as the reads.
    const int closed = unzCloseCurrentFile(zip);
    if (!ok || closed != UNZ_OK || written != entry.size) {
        reason = QStringLiteral("entry \"%1\" is damaged or cannot be written").arg(entry.relative);
        return false;
    }
    QFileDevice::Permissions permissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (entry.executable)
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // Buffered data may fail to reach the disk only now, for instance when it is full, and the
    // destructor of QFile would not report that.
    if (!file.flush() || !file.setPermissions(permissions)) {
        reason = QStringLiteral("cannot write \"%1\"").arg(entry.relative);
        return false;
    }
    return true;
}

// On POSIX systems rename() cannot cross file systems, so staging folder and target must share
// one; unpackTo() makes the staging folder inside the root for this to hold.
bool renamePath(const QString& from, const QString& to)
{
    // rename() replaces the directory entry itself: a symbolic link at the target is replaced,
    // never followed, and a running program (the client itself) can be replaced.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Moves the staged files into the folder. A file already there is first moved aside into the
// staging folder; when any step fails, every file moved so far is put back, so the folder holds
// the old program whole.
bool moveIntoPlace(const std::vector<Entry>& entries, const QString& root, const QString& stage, QString& reason)
{
    struct Moved {
        QString target;
        QString aside; // empty: nothing was there
    };
    std::vector<Moved> moved;
    const auto undo = [&] {
        // Newest step first, so the changes are taken back in the reverse of the order they were
        // made.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            QFile::remove(it->target);
            if (!it->aside.isEmpty())
                renamePath(it->aside, it->target);
        }
    };
    // Part of the staging folder, so the replaced files are deleted with it when unpackTo()
    // returns.
    const QString asideFolder = stage + QStringLiteral("/.replaced");
    if (!QDir().mkpath(asideFolder)) {
        reason = QStringLiteral("cannot prepare the update");
        return false;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const QString target = root + QLatin1Char('/') + entry.relative;
        // Folders are merged, not replaced: files in them that the archive does not name stay.
        if (entry.directory) {
            if (!QDir().mkpath(target)) {
                reason = QStringLiteral("cannot create the folder \"%1\"").arg(entry.relative);
                undo();
                return false;
            }
            continue;
        }
        Moved step{target, {}};
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            reason = QStringLiteral("cannot create the folder of \"%1\"").arg(entry.relative);
            undo();
            return false;
        }
        // exists() follows links and is false for one whose target is missing; isSymLink() finds
        // that case.
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
            // Named by entry index, so "a/x" and "b/x" cannot collide in the one flat folder.
            step.aside = asideFolder + QLatin1Char('/') + QString::number(i);
            if (!renamePath(target, step.aside)) {
                reason = QStringLiteral("cannot replace \"%1\"").arg(entry.relative);
                undo();
                return false;
            }
        }
        // Recorded before the second rename: if that one fails, undo() must already know about the
        // file moved aside.
        moved.push_back(step);
        if (!renamePath(stage + QLatin1Char('/') + entry.relative, target)) {
            reason = QStringLiteral("cannot put \"%1\" in place").arg(entry.relative);
            undo();
            return false;
        }
    }
    return true;
}

} // namespace

ZipArchive::ZipArchive(QString archiveFile) : m_archiveFile(std::move(archiveFile)) {}

// Even an empty array sets m_bytes, and that alone makes readArchive() skip the file.
ZipArchive::ZipArchive(QByteArray archiveBytes) : m_bytes(std::move(archiveBytes)) {}

bool ZipArchive::readArchive(QByteArray& bytes)
{
    const auto tooLarge = [this] {
        m_error = QStringLiteral("the archive is larger than %1 bytes").arg(MaxUnpackedBytes);
        return false;
    };
    if (m_bytes) {
        if (m_bytes->size() > MaxUnpackedBytes)
            return tooLarge();
        bytes = *m_bytes;
        return true;
    }
    QFile file(m_archiveFile);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("the archive cannot be opened");
        return false;
    }
    // Tested before readAll(), so an oversized file is not loaded into memory.
    if (file.size() > MaxUnpackedBytes)
        return tooLarge();
    bytes = file.readAll();
    return true;
}

// Both results are reset first, and the entry list is filled only after the last step, so a failed
// call leaves unpackedEntries() empty.
bool ZipArchive::unpackTo(const QString& folder)
{
    m_error.clear();
    m_unpacked.clear();
    if (folder.isEmpty()) {
        m_error = QStringLiteral("no folder to unpack into");
        return false;
    }
    // Absolute and without a trailing slash, the form the prefix test in readEntries() builds on.
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    MemoryArchive archive;
    if (!readArchive(archive.bytes))
        return false;
    zlib_filefunc64_def memory{openMemory, readMemory,  writeMemory, tellMemory,
                               seekMemory, closeMemory, errorMemory, &archive};
    // The handle reads from `archive` through the callbacks. It is declared later and therefore
    // closed first, while the bytes still exist.
    const Zip zip(unzOpen2_64(m_archiveFile.utf16(), &memory));
    if (!zip) {
        m_error = QStringLiteral("the archive cannot be opened");
        return false;
    }
    std::vector<Entry> entries;
    // Runs before the folder is created, so a refused archive leaves no new folder behind.
    if (!readEntries(zip.get(), root, entries, m_error))
        return false;
    if (!QDir().mkpath(root)) {
        m_error = QStringLiteral("cannot create the folder");
        return false;
    }
    // Everything is unpacked beside the program first and moved into place only when all of it
    // is there: a damaged entry found half-way leaves the old program whole.
    QTemporaryDir stage(root + QStringLiteral("/.update-XXXXXX"));
    if (!stage.isValid()) {
        m_error = QStringLiteral("cannot prepare the update");
        return false;
    }
    for (const Entry& entry : entries) {
        const QString staged = stage.path() + QLatin1Char('/') + entry.relative;
        // writeFile() gives its own reason but mkpath() gives none, so an empty m_error below
        // means that a folder could not be made.
        if (entry.directory ? !QDir().mkpath(staged) : !writeFile(zip.get(), entry, staged, m_error)) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("cannot create the folder \"%1\"").arg(entry.relative);
            return false;
        }
    }
    if (!moveIntoPlace(entries, root, stage.path(), m_error))
        return false;
    for (const Entry& entry : entries)
        m_unpacked << entry.relative;
    return true;
}

} // namespace lanque::platform
