/*
 * Writes each entry in two places: a local header with name and data into the archive, and a
 * matching record into the central directory. The directory and the end record, which readers use
 * to find the entries, follow after the last entry. The time stamp is fixed, so the same entries
 * give the same bytes on each build.
 */
#include "ZipBuilder.h"

#include <zlib.h>

namespace lanque::service {
namespace {

// Writes the low byte first, as ZIP wants, whatever the machine's own order: 0x1234 becomes 34 12.
// Higher bits are dropped.
void put16(QByteArray& out, quint32 value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(QByteArray& out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// 2026-01-01 00:00 in DOS form.
constexpr quint32 DosTime = 0;
// Year since 1980, month and day share 16 bits: 46 * 512 + 1 * 32 + 1 = 23585.
constexpr quint32 DosDate = ((2026 - 1980) << 9) | (1 << 5) | 1;
// Flag bit 11 tells readers that the names are UTF-8.
constexpr quint32 Utf8Names = 0x0800;

} // namespace

ZipBuilder& ZipBuilder::add(const QByteArray& name, const QByteArray& data, bool executable)
{
    m_entries.push_back({name, data, executable});
    return *this;
}

QByteArray ZipBuilder::build() const
{
    QByteArray archive;
    QByteArray directory;
    for (const Entry& entry : m_entries) {
        const auto crc =
            static_cast<quint32>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(entry.data.constData()),
                                       static_cast<uInt>(entry.data.size())));
        const auto size = static_cast<quint32>(entry.data.size());
        const auto nameSize = static_cast<quint32>(entry.name.size());
        // Must be taken before the header is written, as the directory points to the header's
        // start. After a first entry with a 10-byte name and 5 data bytes it is 30 + 10 + 5 = 45.
        const auto offset = static_cast<quint32>(archive.size());

        put32(archive, 0x04034b50);
        put16(archive, 20);
        put16(archive, Utf8Names);
        put16(archive, 0); // stored
        put16(archive, DosTime);
        put16(archive, DosDate);
        put32(archive, crc);
        // Compressed and plain size are equal because the data is stored as it is.
        put32(archive, size);
        put32(archive, size);
        put16(archive, nameSize);
        put16(archive, 0);
        archive += entry.name;
        archive += entry.data;

        put32(directory, 0x02014b50);
        put16(directory, (3 << 8) | 20); // made on Unix, so the mode below counts
        put16(directory, 20);
        put16(directory, Utf8Names);
        put16(directory, 0);
        put16(directory, DosTime);
        put16(directory, DosDate);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, nameSize);
        put16(directory, 0); // extra
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        // The upper 16 bits hold the Unix mode; the leading 0100000 marks a regular file.
        put32(directory, (entry.executable ? 0100755u : 0100644u) << 16);
        put32(directory, offset);
        directory += entry.name;
    }
    // Read before the directory is appended, since the end record must name the place where it
    // starts.
    const auto directoryOffset = static_cast<quint32>(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    // Entries on this disk, then entries in total; the same, as there is only one disk.
    put16(archive, static_cast<quint32>(m_entries.size()));
    put16(archive, static_cast<quint32>(m_entries.size()));
    put32(archive, static_cast<quint32>(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

} // namespace lanque::service
