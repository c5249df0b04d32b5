#pragma once
#include "data/FieldFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace lanque {

// A small file-based store of typed values. A database is a folder below a base folder, a table
// a folder in it, a record a chain of folders made from its identifier's GBK bytes (see
// recordChain), and each field of a record one file "<field>.数据" holding exactly the value's
// bytes: fixed sizes little-endian, a truth value as a 4-byte integer, a date-time as an OLE
// automation date (8-byte double), a text as its GBK bytes.
//
// Failures come back as false (or an empty text) with a message in `error`; on success `error`
// is left as it was. Reads retry a field file found empty (someone may be writing it) 100 times
// 1 ms apart; writes retry 99 times. A write replaces the field file atomically (a temporary file
// in the same folder renamed over it), so a reader never sees a half-written value.
class RecordStore {
  public:
    static constexpr int ReadAttempts = fieldFile::ReadAttempts;
    static constexpr int WriteAttempts = fieldFile::WriteAttempts;

    // Opens the store on base folder + "/" + name and creates that one folder (the base folder
    // must exist). The result is whether the folder was created, so it is false for a database
    // that already exists, which is open all the same.
    bool createDatabase(const QString& baseFolder, const QString& name, QString& error);
    // Opens the store on an existing database folder; false (and nothing changed) when missing.
    bool openDatabase(const QString& baseFolder, const QString& name);
    // Deletes a database folder with everything in it. Leaves this store as it is.
    bool deleteDatabase(const QString& baseFolder, const QString& name) const;

    bool createTable(const QString& table, QString& error) const;
    bool deleteTable(const QString& table, QString& error) const;
    bool deleteField(const QString& table, const QString& identifier, const QString& field, QString& error) const;
    // The record's folder (ending in "/"); "" for an empty identifier.
    QString recordDirectory(const QString& table, const QString& identifier, QString& error) const;

    bool readShort(const QString& table, const QString& identifier, const QString& field, qint16& value,
                   QString& error) const;
    bool readBool(const QString& table, const QString& identifier, const QString& field, bool& value,
                  QString& error) const;
    // On an empty identifier the value becomes the current date and time (and the result false).
    bool readDateTime(const QString& table, const QString& identifier, const QString& field, QDateTime& value,
                      QString& error) const;
    // On an empty identifier the value becomes 0 (and the result false).
    bool readDouble(const QString& table, const QString& identifier, const QString& field, double& value,
                    QString& error) const;
    // The text up to the first zero byte.
    bool readText(const QString& table, const QString& identifier, const QString& field, QString& value,
                  QString& error) const;
    bool readFloat(const QString& table, const QString& identifier, const QString& field, float& value,
                   QString& error) const;
    bool readLong(const QString& table, const QString& identifier, const QString& field, qint64& value,
                  QString& error) const;
    bool readInt(const QString& table, const QString& identifier, const QString& field, qint32& value,
                 QString& error) const;
    bool readByte(const QString& table, const QString& identifier, const QString& field, quint8& value,
                  QString& error) const;
    bool readBytes(const QString& table, const QString& identifier, const QString& field, QByteArray& value,
                   QString& error) const;

    bool writeShort(const QString& table, const QString& identifier, const QString& field, qint16 value,
                    QString& error) const;
    bool writeByte(const QString& table, const QString& identifier, const QString& field, quint8 value,
                   QString& error) const;
    bool writeInt(const QString& table, const QString& identifier, const QString& field, qint32 value,
                  QString& error) const;
    bool writeFloat(const QString& table, const QString& identifier, const QString& field, float value,
                    QString& error) const;
    bool writeBool(const QString& table, const QString& identifier, const QString& field, bool value,
                   QString& error) const;
    bool writeText(const QString& table, const QString& identifier, const QString& field, const QString& value,
                   QString& error) const;
    bool writeBytes(const QString& table, const QString& identifier, const QString& field, const QByteArray& value,
                    QString& error) const;
    bool writeLong(const QString& table, const QString& identifier, const QString& field, qint64 value,
                   QString& error) const;
    // An invalid date-time is refused like an empty value.
    bool writeDateTime(const QString& table, const QString& identifier, const QString& field, const QDateTime& value,
                       QString& error) const;
    bool writeDouble(const QString& table, const QString& identifier, const QString& field, double value,
                     QString& error) const;

    // Read, add and write back under storeLock(), so that additions in one process never lose one
    // another. A missing field fails like an empty one ("读取失败").
    bool addToDouble(const QString& table, const QString& identifier, const QString& field, double addend,
                     QString& error) const;
    bool addToInt(const QString& table, const QString& identifier, const QString& field, qint32 addend,
                  QString& error) const;

    QString baseFolder() const { return m_baseFolder; }
    QString databaseName() const { return m_databaseName; }

  private:
    bool checkDatabase(QString& error) const;
    // The table must be one folder name and the field one file name in every operation: a name
    // with "/" or ".." would reach outside the database.
    bool checkOpen(const QString& table, QString& error) const;
    bool checkField(const QString& field, QString& error) const;
    QString databaseFolder() const;
    QString recordFolder(const QString& table, const QString& identifier) const;
    QString fieldFile(const QString& table, const QString& identifier, const QString& field) const;
    void createRecordFolder(const QString& table, const QString& identifier) const;
    bool readField(const QString& table, const QString& identifier, const QString& field, QByteArray& bytes,
                   QString& error) const;
    bool writeField(const QString& table, const QString& identifier, const QString& field, const QByteArray& bytes,
                    fieldFile::Retry retry, QString& error) const;
    template <typename T>
    bool readFixed(const QString& table, const QString& identifier, const QString& field, T& value,
                   QString& error) const;
    template <typename T>
    bool writeFixed(const QString& table, const QString& identifier, const QString& field, T value,
                    QString& error) const;
    template <typename T>
    bool addTo(const QString& table, const QString& identifier, const QString& field, T addend, QString& error) const;

    QString m_baseFolder;
    QString m_databaseName;
};

} // namespace lanque
