/*
 * Stores each field value in a file of its own, under base folder, database, table and the folder
 * chain of the record identifier. createDatabase or openDatabase must set the base folder and
 * database name first; the table and field methods test for them through checkDatabase or
 * checkOpen. Fixed-size values pass through readFixed and writeFixed, while texts and byte blocks
 * go straight to readField and writeField. addTo is the exception: it reads and replaces the file
 * itself while holding the store lock. Failures return false, in many cases with a message in
 * `error`.
 */
#include "RecordStore.h"

#include "core/Timing.h"
#include "core/text/Gbk.h"
#include "data/FieldBytes.h"
#include "data/FieldFile.h"
#include "data/RecordChain.h"
#include "data/StoreLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <type_traits>

#include <unistd.h>

namespace lanque {
namespace {

// These texts reach the caller through `error`, so changing one changes what the caller gets.
const QString NotOpen = QStringLiteral("库没有打开");
const QString NoDatabase = QStringLiteral("库不存在");
const QString NoTable = QStringLiteral("表不存在");
const QString TableNameEmpty = QStringLiteral("表名长度不能低于1字节");
const QString TableNameSymbol = QStringLiteral("表名不能使用特殊符号");
const QString TableExists = QStringLiteral("表已存在");
const QString TableNotCreated = QStringLiteral("创建表失败");
const QString DatabaseNameEmpty = QStringLiteral("0001|数据库名必须1字节以上");
const QString BadIdentifier = QStringLiteral("标识无效");
const QString BadTableIdentifier = QStringLiteral("表标识无效");
const QString IdentifierError = QStringLiteral("标识错误");
const QString EmptyValue = QStringLiteral("禁止空数据");
const QString Missing = QStringLiteral("不存在");
const QString ReadFailed = QStringLiteral("读取失败");
const QString WriteFailed = QStringLiteral("写入失败");

const QString FieldSuffix = QStringLiteral(".数据");

const QString DatabaseNameSymbol = QStringLiteral("数据库名不能使用特殊符号");
const QString FieldNameSymbol = QStringLiteral("字段名不能使用特殊符号");

// A database or table name must be one folder name: a separator or a "."/".." would point the
// store (and its deletes) at another folder, and a NUL would cut the path short.
bool isFolderName(const QString& name)
{
    // An empty name is refused as well: the path would then be the parent folder itself, and a
    // delete would take everything in it.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(QChar(0)) && name != QStringLiteral(".") &&
           name != QStringLiteral("..");
}

// A field names one file in its record's folder: no separator, no NUL.
bool isFieldName(const QString& field)
{
    // "." and ".." need no test here, because the suffix is always appended and turns them into
    // ordinary file names.
    return !field.contains(u'/') && !field.contains(QChar(0));
}

} // namespace

bool RecordStore::createDatabase(const QString& baseFolder, const QString& name, QString& error)
{
    if (name.isEmpty()) {
        error = DatabaseNameEmpty;
        return false;
    }
    if (!isFolderName(name)) {
        error = DatabaseNameSymbol;
        return false;
    }
    // Set before the folder is made, since databaseFolder() is built from them. They stay set when
    // mkdir returns false, so a database that already exists is open after this call.
    m_baseFolder = baseFolder;
    m_databaseName = name;
    // Owner-only: the store may hold what a user wants remembered. A folder made by an earlier
    // client with a looser mode is tightened too.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // True means the folder is new. mkdir makes one level only, so the base folder must exist.
    if (QDir().mkdir(databaseFolder(), ownerOnly))
        return true;
    const QFileInfo existing(databaseFolder());
    // Changing the mode through a symbolic link would affect the link's target, and only the owner
    // may change it; hence both tests. The result stays false, with `error` untouched, since
    // nothing was created.
    if (existing.isDir() && !existing.isSymLink() && existing.ownerId() == ::getuid())
        QFile::setPermissions(databaseFolder(), ownerOnly);
    return false;
}

bool RecordStore::openDatabase(const QString& baseFolder, const QString& name)
{
    // All tests come before the assignments, so a failed call leaves the database opened earlier
    // in use.
    if (baseFolder.isEmpty() || !isFolderName(name) || !QFileInfo(baseFolder + u'/' + name).isDir())
        return false;
    m_baseFolder = baseFolder;
    m_databaseName = name;
    return true;
}

bool RecordStore::deleteDatabase(const QString& baseFolder, const QString& name) const
{
    // Works on the names given, not on the open database, and leaves the stored names as they are.
    // An empty base folder would make the path start at the file system root.
    if (baseFolder.isEmpty() || !isFolderName(name))
        return false;
    QDir folder(baseFolder + u'/' + name);
    return folder.exists() && folder.removeRecursively();
}

bool RecordStore::createTable(const QString& table, QString& error) const
{
    // The order of the tests decides which message the caller gets: database first, then the name,
    // then the folder.
    if (!checkDatabase(error))
        return false;
    if (table.isEmpty()) {
        error = TableNameEmpty;
        return false;
    }
    // "|" is refused in table names on top of the folder rules; database names may hold it.
    if (table.contains(u'|') || !isFolderName(table)) {
        error = TableNameSymbol;
        return false;
    }
    const QString folder = databaseFolder() + u'/' + table;
    // A plain file of that name counts as existing too.
    if (QFileInfo::exists(folder)) {
        error = TableExists;
        return false;
    }
    // Makes the last level only, so this fails when the database folder is gone.
    if (!QDir().mkdir(folder)) {
        error = TableNotCreated;
        return false;
    }
    return true;
}

bool RecordStore::deleteTable(const QString& table, QString& error) const
{
    if (!checkDatabase(error))
        return false;
    if (table.isEmpty()) {
        error = TableNameEmpty;
        return false;
    }
    if (table.contains(u'|') || !isFolderName(table)) {
        error = TableNameSymbol;
        return false;
    }
    QDir folder(databaseFolder() + u'/' + table);
    // Tested apart from the removal, so a table that is not there gets a message of its own.
    if (!folder.exists()) {
        error = NoTable;
        return false;
    }
    // Removes the records along with the table folder. When this fails, `error` keeps what it
    // held.
    return folder.removeRecursively();
}

bool RecordStore::deleteField(const QString& table, const QString& identifier, const QString& field,
                              QString& error) const
{
    // An empty identifier gives false without a message, unlike a bad table or field name.
    if (!checkOpen(table, error) || !checkField(field, error) || identifier.isEmpty())
        return false;
    const QString path = fieldFile(table, identifier, field);
    // A field that is not there also gives false without a message.
    if (!QFileInfo(path).isFile())
        return false;
    // The value is overwritten before the file goes.
    QFile file(path);
    // If the file cannot be opened for writing, its removal is still tried. The record's folders
    // stay even when this was their last field.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(gbkEncode(QStringLiteral("空")));
        file.close();
    }
    return QFile::remove(path);
}

QString RecordStore::recordDirectory(const QString& table, const QString& identifier, QString& error) const
{
    if (!checkOpen(table, error) || identifier.isEmpty())
        return {};
    // The path ends with "/", as the chain does. It is only computed: the folder need not exist
    // and is not created.
    return recordFolder(table, identifier);
}

// Common path of the readers for fixed-size values. T follows from the caller's variable and
// selects the decoding, and `value` is assigned only after a successful read.
template <typename T>
bool RecordStore::readFixed(const QString& table, const QString& identifier, const QString& field, T& value,
                            QString& error) const
{
    QByteArray bytes;
    // The tests must run before the path is built: an empty identifier has no folder levels, so
    // its file would lie in the table folder itself.
    if (!checkOpen(table, error) || identifier.isEmpty() || !readField(table, identifier, field, bytes, error))
        return false;
    value = fieldBytes::decode<T>(bytes);
    return true;
}

bool RecordStore::readShort(const QString& table, const QString& identifier, const QString& field, qint16& value,
                            QString& error) const
{
    // T becomes qint16 here. A field should be read with the method that matches its writer,
    // because the type of `value` alone picks the decoding.
    return readFixed(table, identifier, field, value, error);
}

bool RecordStore::readBool(const QString& table, const QString& identifier, const QString& field, bool& value,
                           QString& error) const
{
    // Truth values are stored as 32-bit integers, the form writeBool uses. Any number other than 0
    // reads as true.
    qint32 stored = 0;
    if (!readFixed(table, identifier, field, stored, error))
        return false;
    value = stored != 0;
    return true;
}

bool RecordStore::readDateTime(const QString& table, const QString& identifier, const QString& field, QDateTime& value,
                               QString& error) const
{
    if (!checkOpen(table, error))
        return false;
    // Handled before readFixed, which would return false without a message: here the caller gets
    // the current time and an error text, still with false.
    if (identifier.isEmpty()) {
        value = timing::now();
        error = IdentifierError;
        return false;
    }
    double days = 0;
    if (!readFixed(table, identifier, field, days, error))
        return false;
    const QDateTime when = fieldBytes::dateTimeFromOleDate(days);
    // Bytes that were read but give no valid date count as a failed read, and `value` keeps its
    // old content.
    if (!when.isValid()) {
        error = ReadFailed;
        return false;
    }
    value = when;
    return true;
}

bool RecordStore::readDouble(const QString& table, const QString& identifier, const QString& field, double& value,
                             QString& error) const
{
    // Tested before the identifier, so `value` is not touched while no database is open.
    if (!checkOpen(table, error))
        return false;
    if (identifier.isEmpty()) {
        // An empty identifier sets the value to 0, which readFixed would not do; no message is
        // given.
        value = 0;
        return false;
    }
    return readFixed(table, identifier, field, value, error);
}

bool RecordStore::readText(const QString& table, const QString& identifier, const QString& field, QString& value,
                           QString& error) const
{
    if (!checkOpen(table, error))
        return false;
    // Unlike most of the number readers, this one reports an empty identifier with a message.
    if (identifier.isEmpty()) {
        error = BadIdentifier;
        return false;
    }
    QByteArray bytes;
    if (!readField(table, identifier, field, bytes, error))
        return false;
    // The text ends at the first zero byte: "ab", a zero and "cd" read as "ab". The cut is made on
    // the bytes, before decoding, so what follows the zero is never decoded.
    const qsizetype zero = bytes.indexOf('\0');
    value = gbkDecode(zero >= 0 ? bytes.left(zero) : bytes);
    return true;
}

bool RecordStore::readFloat(const QString& table, const QString& identifier, const QString& field, float& value,
                            QString& error) const
{
    return readFixed(table, identifier, field, value, error);
}

bool RecordStore::readLong(const QString& table, const QString& identifier, const QString& field, qint64& value,
                           QString& error) const
{
    return readFixed(table, identifier, field, value, error);
}

bool RecordStore::readInt(const QString& table, const QString& identifier, const QString& field, qint32& value,
                          QString& error) const
{
    // Reads the same 32-bit form that writeBool stores, so a truth value comes back as 1 or 0.
    return readFixed(table, identifier, field, value, error);
}

bool RecordStore::readByte(const QString& table, const QString& identifier, const QString& field, quint8& value,
                           QString& error) const
{
    return readFixed(table, identifier, field, value, error);
}

bool RecordStore::readBytes(const QString& table, const QString& identifier, const QString& field, QByteArray& value,
                            QString& error) const
{
    // An empty identifier gives false without a message.
    if (!checkOpen(table, error) || identifier.isEmpty())
        return false;
    // The bytes come back whole, with no cut at a zero byte as in readText.
    return readField(table, identifier, field, value, error);
}

// Common path of the writers for fixed-size values. T comes from the argument, so each public
// method fixes the stored type through its parameter type alone; changing that parameter changes
// the file format.
template <typename T>
bool RecordStore::writeFixed(const QString& table, const QString& identifier, const QString& field, T value,
                             QString& error) const
{
    if (!checkOpen(table, error))
        return false;
    // Refused before any folder is made.
    if (identifier.isEmpty()) {
        error = BadIdentifier;
        return false;
    }
    // Fixed-size values and byte blocks ask for the Yield way of retrying, texts for Sleep.
    return writeField(table, identifier, field, fieldBytes::encode(value), fieldFile::Retry::Yield, error);
}

bool RecordStore::writeShort(const QString& table, const QString& identifier, const QString& field, qint16 value,
                             QString& error) const
{
    // T is qint16, the type readShort decodes.
    return writeFixed(table, identifier, field, value, error);
}

bool RecordStore::writeByte(const QString& table, const QString& identifier, const QString& field, quint8 value,
                            QString& error) const
{
    // T is quint8, the type readByte decodes.
    return writeFixed(table, identifier, field, value, error);
}

bool RecordStore::writeInt(const QString& table, const QString& identifier, const QString& field, qint32 value,
                           QString& error) const
{
    return writeFixed(table, identifier, field, value, error);
}

bool RecordStore::writeFloat(const QString& table, const QString& identifier, const QString& field, float value,
                             QString& error) const
{
    return writeFixed(table, identifier, field, value, error);
}

bool RecordStore::writeBool(const QString& table, const QString& identifier, const QString& field, bool value,
                            QString& error) const
{
    // The explicit qint32 keeps T from becoming bool; readBool decodes a qint32 and both must
    // agree.
    return writeFixed(table, identifier, field, qint32(value ? 1 : 0), error);
}

bool RecordStore::writeText(const QString& table, const QString& identifier, const QString& field, const QString& value,
                            QString& error) const
{
    if (!checkOpen(table, error))
        return false;
    if (identifier.isEmpty()) {
        // This message differs from the one the other writers give for an empty identifier.
        error = BadTableIdentifier;
        return false;
    }
    // An empty text cannot be stored, so a caller who wants a field emptied has to use
    // deleteField.
    if (value.isEmpty()) {
        error = EmptyValue;
        return false;
    }
    // No terminator is added here; readText takes the whole file when it finds no zero byte.
    return writeField(table, identifier, field, gbkEncode(value), fieldFile::Retry::Sleep, error);
}

bool RecordStore::writeBytes(const QString& table, const QString& identifier, const QString& field,
                             const QByteArray& value, QString& error) const
{
    if (!checkOpen(table, error) || identifier.isEmpty())
        return false;
    // Empty data is refused as in writeText, but an empty identifier returns earlier and without a
    // message.
    if (value.isEmpty()) {
        error = EmptyValue;
        return false;
    }
    return writeField(table, identifier, field, value, fieldFile::Retry::Yield, error);
}

bool RecordStore::writeLong(const QString& table, const QString& identifier, const QString& field, qint64 value,
                            QString& error) const
{
    return writeFixed(table, identifier, field, value, error);
}

bool RecordStore::writeDateTime(const QString& table, const QString& identifier, const QString& field,
                                const QDateTime& value, QString& error) const
{
    if (!checkOpen(table, error))
        return false;
    // writeFixed makes these two tests again. They stand here so that a bad table or identifier is
    // reported before an invalid date.
    if (identifier.isEmpty()) {
        error = BadIdentifier;
        return false;
    }
    // Tested before the conversion, which would otherwise turn an invalid date into some number
    // and store it.
    if (!value.isValid()) {
        error = EmptyValue;
        return false;
    }
    // Stored as a double of days, which readDateTime turns back into a date.
    return writeFixed(table, identifier, field, fieldBytes::oleDateFromDateTime(value), error);
}

bool RecordStore::writeDouble(const QString& table, const QString& identifier, const QString& field, double value,
                              QString& error) const
{
    return writeFixed(table, identifier, field, value, error);
}

// Adds to a stored number in one locked step. It calls the file helpers directly instead of
// readField and writeField, and therefore repeats their field check and folder creation.
template <typename T>
bool RecordStore::addTo(const QString& table, const QString& identifier, const QString& field, T addend,
                        QString& error) const
{
    if (!checkOpen(table, error))
        return false;
    if (identifier.isEmpty()) {
        error = BadIdentifier;
        return false;
    }
    if (!checkField(field, error))
        return false;
    // The folder levels must exist before the replacement file can be written. They are made
    // before the lock is taken, which keeps the locked part short.
    createRecordFolder(table, identifier);
    const QString path = fieldFile(table, identifier, field);

    // Held from the read to the replacement: otherwise two calls adding 1 to a stored 5 could both
    // read 5 and both store 6. It is released on every return below.
    QMutexLocker lock(&storeLock());
    QByteArray bytes;
    // There is no separate existence test as in readField; the result of this read alone decides
    // whether the addition goes on.
    if (!fieldFile::readRetrying(path, bytes)) {
        error = ReadFailed;
        return false;
    }
    T sum;
    // Signed overflow is undefined in C++, so the sum is formed in the unsigned type: 2147483647
    // plus 1 gives -2147483648. `if constexpr` also keeps make_unsigned_t from being formed for
    // double, where it would not compile.
    if constexpr (std::is_integral_v<T>) // wraps around like the platform's integers
        sum = static_cast<T>(static_cast<std::make_unsigned_t<T>>(fieldBytes::decode<T>(bytes)) +
                             static_cast<std::make_unsigned_t<T>>(addend));
    else
        sum = fieldBytes::decode<T>(bytes) + addend;
    // The sum is encoded with the same T it was decoded with, so the stored form does not change.
    if (!fieldFile::replaceRetrying(path, fieldBytes::encode(sum), fieldFile::Retry::Yield)) {
        error = WriteFailed;
        return false;
    }
    return true;
}

bool RecordStore::addToDouble(const QString& table, const QString& identifier, const QString& field, double addend,
                              QString& error) const
{
    // T is double, so this belongs to fields kept by writeDouble and readDouble.
    return addTo(table, identifier, field, addend, error);
}

bool RecordStore::addToInt(const QString& table, const QString& identifier, const QString& field, qint32 addend,
                           QString& error) const
{
    // T is qint32, so this belongs to fields kept by writeInt and readInt.
    return addTo(table, identifier, field, addend, error);
}

bool RecordStore::checkDatabase(QString& error) const
{
    // Tests the stored names only, not the folders on disk. `error` is left alone on success, so
    // callers can chain this with further checks.
    if (m_baseFolder.isEmpty())
        error = NotOpen;
    else if (m_databaseName.isEmpty())
        error = NoDatabase;
    else
        return true;
    return false;
}

bool RecordStore::checkOpen(const QString& table, QString& error) const
{
    if (!checkDatabase(error))
        return false;
    if (table.isEmpty()) {
        error = NoTable; // reads and writes never look for the table folder itself
        return false;
    }
    // Repeats the name rules of createTable, because the name goes into a path here too and may
    // never have passed through createTable.
    if (table.contains(u'|') || !isFolderName(table)) {
        error = TableNameSymbol;
        return false;
    }
    return true;
}

bool RecordStore::checkField(const QString& field, QString& error) const
{
    // Must run before fieldFile() is used, since the field name goes into the path unchanged.
    if (!isFieldName(field)) {
        error = FieldNameSymbol;
        return false;
    }
    return true;
}

QString RecordStore::databaseFolder() const
{
    return m_baseFolder + u'/' + m_databaseName;
}

QString RecordStore::recordFolder(const QString& table, const QString& identifier) const
{
    // The chain already ends with "/", so the result does too.
    return databaseFolder() + u'/' + table + u'/' + recordChain(identifier);
}

QString RecordStore::fieldFile(const QString& table, const QString& identifier, const QString& field) const
{
    // For table "t", identifier "A" and field "x" this gives "t/65/x.数据" below the database
    // folder. The file name can follow directly because recordFolder() ends with "/".
    return recordFolder(table, identifier) + field + FieldSuffix;
}

void RecordStore::createRecordFolder(const QString& table, const QString& identifier) const
{
    // Nothing is reported from here; a folder that could not be made shows when the file in it is
    // written.
    fieldFile::createLevels(databaseFolder() + u'/' + table, recordChain(identifier));
}

bool RecordStore::readField(const QString& table, const QString& identifier, const QString& field, QByteArray& bytes,
                            QString& error) const
{
    if (!checkField(field, error))
        return false;
    const QString path = fieldFile(table, identifier, field);
    // Tested apart from the read, so the caller can tell a field that was never written from one
    // that could not be read.
    if (!QFileInfo::exists(path)) {
        error = Missing;
        return false;
    }
    if (!fieldFile::readRetrying(path, bytes)) {
        error = ReadFailed;
        return false;
    }
    return true;
}

bool RecordStore::writeField(const QString& table, const QString& identifier, const QString& field,
                             const QByteArray& bytes, fieldFile::Retry retry, QString& error) const
{
    // Comes first, so a bad field name leaves no empty record folders behind.
    if (!checkField(field, error))
        return false;
    // The first write to a record creates its folder chain; without it the file below would have
    // no place.
    createRecordFolder(table, identifier);
    // The caller chooses the way of retrying; a failure here means the replacement did not succeed
    // with it.
    if (!fieldFile::replaceRetrying(fieldFile(table, identifier, field), bytes, retry)) {
        error = WriteFailed;
        return false;
    }
    return true;
}

} // namespace lanque
