#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace lanque::platform {

// The ZIP archive control of the update window: unpacks an archive into a folder.
//
// Every entry is checked before anything is written. When any entry would land outside the
// folder ("../", an absolute path, a drive letter, a backslash, a directory of the folder that is
// a symbolic link), is a symbolic link or a device, is encrypted, or the archive is damaged or
// too large, nothing at all is unpacked and unpackTo() returns false with the reason in
// errorText(). Everything is first unpacked into a staging folder inside the folder and then
// renamed into place (so a running program can be replaced); a failure at any point, also one
// found half-way through the entries, leaves the folder as it was. A Unix entry with an
// executable mode is unpacked executable.
class ZipArchive {
  public:
    // More than this, unpacked, is refused (a package that inflates without end).
    static constexpr qint64 MaxUnpackedBytes = qint64(1) << 30;

    explicit ZipArchive(QString archiveFile);
    // An archive already in memory (the bytes of a package just verified): nothing is read from
    // a file, so nobody can change the archive between its check and its unpacking.
    explicit ZipArchive(QByteArray archiveBytes);

    bool unpackTo(const QString& folder);
    QString errorText() const { return m_error; }
    // The files and folders written by the last unpackTo(), relative to the folder.
    QStringList unpackedEntries() const { return m_unpacked; }

  private:
    // The archive's bytes, read from its file when it has one; false (errorText() set) when they
    // cannot be had.
    bool readArchive(QByteArray& bytes);

    QString m_archiveFile;
    std::optional<QByteArray> m_bytes;
    QString m_error;
    QStringList m_unpacked;
};

} // namespace lanque::platform
