/*
 * Exercises a file-backed store through RecordStore and looks at the files it leaves on disk. A
 * value is addressed by table, identifier and field: the table is a folder in the database folder,
 * recordChain turns the identifier into nested folders, and the field names a file with the bare
 * bytes of the value. A store has to be opened by createDatabase or openDatabase before its data
 * calls work, and separate instances on one folder see each other's values. Data calls return
 * success and put a message, if they have one, into the error argument.
 */
#include "data/RecordStore.h"
#include "core/Timing.h"
#include "core/text/Gbk.h"
#include "data/FieldBytes.h"
#include "data/RecordChain.h"
#include "data/StoreFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <thread>
#include <vector>

using namespace lanque;

namespace {

const QString Database = QStringLiteral("岚雀用户端设置");
const QString Table = QStringLiteral("商户信息");

// A missing file yields a marker instead of nothing, so a comparison tells it from an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Gives each test a temporary base folder with the database and one table already made in it, and
// leaves m_store open on that database. The folder goes away with the fixture, so nothing carries
// over between tests.
class RecordStoreTest : public ::testing::Test {
  protected:
    // Uses ASSERT because a fatal failure here makes the framework skip the test body, which would
    // otherwise run without a database.
    void SetUp() override
    {
        ASSERT_TRUE(m_base.isValid());
        QString error;
        ASSERT_TRUE(m_store.createDatabase(m_base.path(), Database, error));
        ASSERT_TRUE(m_store.createTable(Table, error));
    }

    QString databaseFolder() const { return m_base.path() + u'/' + Database; }
    QString tableFolder() const { return databaseFolder() + u'/' + Table; }

    QTemporaryDir m_base;
    RecordStore m_store;
};

} // namespace

// The identifier is taken as GBK bytes, written in decimal without padding, two to a folder level.
// For abc that is 97 and 98 in 9798/, then 99 alone in 99/. Without padding, different identifiers
// can share a folder, as the rows with bytes 1, 23 and 12, 3 show; an empty identifier gives an
// empty chain.
TEST(RecordChain, PairsOfDecimalBytes)
{
    const struct {
        QString identifier, chain;
    } cases[] = {
        {QStringLiteral("A"), QStringLiteral("65/")},
        {QStringLiteral("abc"), QStringLiteral("9798/99/")},
        {QStringLiteral("用户"), QStringLiteral("211195/187167/")},
        {QStringLiteral("\x01\x17"), QStringLiteral("123/")}, // bytes 1, 23 ...
        {QStringLiteral("\x0c\x03"), QStringLiteral("123/")}, // ... and 12, 3 share a chain
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recordChain(c.identifier), c.chain) << c.identifier.toStdString();
}

TEST_F(RecordStoreTest, TheRememberedUserLivesWhereTheLayoutSays)
{
    QString error;
    // The four GBK bytes of the identifier, 211 195 187 167, make two folder levels, and the path
    // ends in a slash so that a file name can be appended.
    EXPECT_EQ(m_store.recordDirectory(Table, QStringLiteral("用户"), error),
              tableFolder() + QStringLiteral("/211195/187167/"));
    ASSERT_TRUE(
        m_store.writeText(Table, QStringLiteral("用户"), QStringLiteral("用户"), QStringLiteral("张三|pw"), error));
    // The file holds the GBK text alone, with no length, terminator or type mark.
    EXPECT_EQ(fileBytes(tableFolder() + QStringLiteral("/211195/187167/用户.数据")),
              gbkEncode(QStringLiteral("张三|pw")));
    QString value;
    ASSERT_TRUE(m_store.readText(Table, QStringLiteral("用户"), QStringLiteral("用户"), value, error));
    EXPECT_EQ(value, QStringLiteral("张三|pw"));
    EXPECT_TRUE(error.isEmpty());
    // A later write replaces the value and leaves no temporary file behind.
    ASSERT_TRUE(m_store.writeText(Table, QStringLiteral("用户"), QStringLiteral("用户"), QStringLiteral("李"), error));
    EXPECT_EQ(QDir(tableFolder() + QStringLiteral("/211195/187167")).entryList(QDir::Files),
              QStringList{QStringLiteral("用户.数据")});
    ASSERT_TRUE(m_store.readText(Table, QStringLiteral("用户"), QStringLiteral("用户"), value, error));
    EXPECT_EQ(value, QStringLiteral("李"));
}

TEST_F(RecordStoreTest, AnExistingDatabaseIsOpenedAllTheSame)
{
    RecordStore again;
    QString error;
    // False only says that the database was not newly made; the error stays empty and the store is
    // open, as the createTable below needs.
    EXPECT_FALSE(again.createDatabase(m_base.path(), Database, error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(again.createTable(QStringLiteral("用户"), error));
    EXPECT_TRUE(
        again.writeText(QStringLiteral("用户"), QStringLiteral("A"), QStringLiteral("f"), QStringLiteral("v"), error));

    RecordStore unnamed;
    EXPECT_FALSE(unnamed.createDatabase(m_base.path(), QString(), error));
    EXPECT_EQ(error, QStringLiteral("0001|数据库名必须1字节以上"));
    EXPECT_TRUE(unnamed.baseFolder().isEmpty());

    RecordStore opened;
    EXPECT_FALSE(opened.openDatabase(m_base.path(), QStringLiteral("没有")));
    EXPECT_TRUE(opened.baseFolder().isEmpty());
    ASSERT_TRUE(opened.openDatabase(m_base.path(), Database));
    QString value;
    // The value was written through the instance above, so the two share it by way of the folder.
    EXPECT_TRUE(opened.readText(QStringLiteral("用户"), QStringLiteral("A"), QStringLiteral("f"), value, error));
    EXPECT_EQ(value, QStringLiteral("v"));
}

TEST_F(RecordStoreTest, TableNames)
{
    // Dots, hyphens and full-width brackets are allowed inside a name, yet two dots alone or a
    // slash are refused, since either would lead to another folder. Each kind of refusal has its
    // own message, and success leaves error empty.
    const struct {
        QString table;
        bool created;
        QString error;
    } cases[] = {
        {QStringLiteral("a|b"), false, QStringLiteral("表名不能使用特殊符号")},
        {Table, false, QStringLiteral("表已存在")},
        {QString(), false, QStringLiteral("表名长度不能低于1字节")},
        {QStringLiteral("a-b.c_（甲）#!"), true, QString()},
        {QStringLiteral(".."), false, QStringLiteral("表名不能使用特殊符号")}, // one folder name only
        {QStringLiteral("x/y"), false, QStringLiteral("表名不能使用特殊符号")},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(m_store.createTable(c.table, error), c.created) << c.table.toStdString();
        EXPECT_EQ(error, c.error) << c.table.toStdString();
    }
    EXPECT_TRUE(QFileInfo(databaseFolder() + QStringLiteral("/a-b.c_（甲）#!")).isDir());

    QString error;
    EXPECT_TRUE(m_store.deleteTable(QStringLiteral("a-b.c_（甲）#!"), error));
    // The second deletion finds no folder and says so, where deleteField on a missing field just
    // returns false.
    EXPECT_FALSE(m_store.deleteTable(QStringLiteral("a-b.c_（甲）#!"), error));
    EXPECT_EQ(error, QStringLiteral("表不存在"));
    // Joined to the database folder, this name would be its parent, so a deletion let through
    // would take the table checked below with it.
    EXPECT_FALSE(m_store.deleteTable(QStringLiteral(".."), error));
    EXPECT_TRUE(QFileInfo(tableFolder()).isDir());
}

TEST_F(RecordStoreTest, ReadFailures)
{
    QString error;
    QString value = QStringLiteral("unchanged");
    EXPECT_FALSE(m_store.readText(Table, QStringLiteral("A"), QStringLiteral("never"), value, error));
    EXPECT_EQ(error, QStringLiteral("不存在"));

    // A zero-byte field file is taken for one being written: read again and again, then given up.
    ASSERT_TRUE(QDir().mkpath(tableFolder() + QStringLiteral("/65")));
    QFile empty(tableFolder() + QStringLiteral("/65/empty.数据"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(m_store.readText(Table, QStringLiteral("A"), QStringLiteral("empty"), value, error));
    EXPECT_EQ(error, QStringLiteral("读取失败"));
    EXPECT_GE(timer.elapsed(), RecordStore::ReadAttempts - 1); // 99 pauses of at least 1 ms
    EXPECT_EQ(value, QStringLiteral("unchanged"));
}

TEST_F(RecordStoreTest, WriteFailures)
{
    QString error;
    // Refused before the disk is touched: the table folder stays empty, with not even the chain
    // folder 65 made for A.
    EXPECT_FALSE(m_store.writeText(Table, QStringLiteral("A"), QStringLiteral("f"), QString(), error));
    EXPECT_EQ(error, QStringLiteral("禁止空数据"));
    EXPECT_TRUE(QDir(tableFolder()).isEmpty()); // no record folder, no file

    // Pairs each call with the message it leaves for an empty identifier. The wording differs by
    // operation; where a row says untouched, the call returns false and leaves error as it came.
    const struct {
        std::function<bool(QString&)> call;
        QString error;
    } emptyIdentifier[] = {
        {[&](QString& e) { return m_store.writeText(Table, QString(), QStringLiteral("f"), QStringLiteral("v"), e); },
         QStringLiteral("表标识无效")},
        {[&](QString& e) { return m_store.writeInt(Table, QString(), QStringLiteral("f"), 1, e); },
         QStringLiteral("标识无效")},
        {[&](QString& e) { return m_store.writeDouble(Table, QString(), QStringLiteral("f"), 1, e); },
         QStringLiteral("标识无效")},
        {[&](QString& e) { return m_store.addToInt(Table, QString(), QStringLiteral("f"), 1, e); },
         QStringLiteral("标识无效")},
        {[&](QString& e) {
             QString v;
             return m_store.readText(Table, QString(), QStringLiteral("f"), v, e);
         },
         QStringLiteral("标识无效")},
        {[&](QString& e) { return m_store.writeBytes(Table, QString(), QStringLiteral("f"), "x", e); },
         QStringLiteral("untouched")},
        {[&](QString& e) {
             qint32 v = 0;
             return m_store.readInt(Table, QString(), QStringLiteral("f"), v, e);
         },
         QStringLiteral("untouched")},
        {[&](QString& e) { return m_store.deleteField(Table, QString(), QStringLiteral("f"), e); },
         QStringLiteral("untouched")},
    };
    for (const auto& c : emptyIdentifier) {
        // Set anew for each call, so a message from the previous row cannot pass for this one.
        QString e = QStringLiteral("untouched");
        EXPECT_FALSE(c.call(e));
        EXPECT_EQ(e, c.error);
    }

    // The table folder is never made by a write.
    EXPECT_FALSE(m_store.writeText(QStringLiteral("没有的表"), QStringLiteral("A"), QStringLiteral("f"),
                                   QStringLiteral("v"), error));
    EXPECT_EQ(error, QStringLiteral("写入失败"));
    EXPECT_FALSE(QFileInfo::exists(databaseFolder() + QStringLiteral("/没有的表")));
}

TEST_F(RecordStoreTest, ReadDateTimeOnAnEmptyIdentifierGivesNow)
{
    QDateTime value;
    QString error;
    const QDateTime before = timing::now();
    // Returns false yet still fills value, so a caller that ignores the result gets the current
    // time.
    EXPECT_FALSE(m_store.readDateTime(Table, QString(), QStringLiteral("f"), value, error));
    EXPECT_EQ(error, QStringLiteral("标识错误"));
    EXPECT_GE(value, before);
    EXPECT_LE(value, timing::now());

    double d = 5;
    error.clear();
    EXPECT_FALSE(m_store.readDouble(Table, QString(), QStringLiteral("f"), d, error));
    // The 5 is overwritten: readDouble sets 0 on an empty identifier.
    EXPECT_EQ(d, 0);
    EXPECT_TRUE(error.isEmpty());
}

namespace {

// Every operation of the store on one table, identifier and field (createTable, deleteTable and
// recordDirectory use the table only), with out values of its own.
struct EveryOperation {
    qint16 s = 0;
    bool b = false;
    QDateTime dt;
    double d = 0;
    QString text;
    float fl = 0;
    qint64 l = 0;
    qint32 i = 0;
    quint8 by = 0;
    QByteArray bytes;

    // Builds one callable per operation, each of which takes just the error text and returns
    // success. The names are copied into the calls, but the store and the out values of this
    // object are held by reference, so both must outlive the vector.
    std::vector<std::function<bool(QString&)>> on(const RecordStore& store, const QString& t, const QString& id,
                                                  const QString& f)
    {
        return {
            [&store, t](QString& e) { return store.createTable(t, e); },
            [&store, t](QString& e) { return store.deleteTable(t, e); },
            [&store, t, id, f](QString& e) { return store.deleteField(t, id, f, e); },
            [&store, t, id](QString& e) { return !store.recordDirectory(t, id, e).isEmpty(); },
            [&, t, id, f](QString& e) { return store.readShort(t, id, f, s, e); },
            [&, t, id, f](QString& e) { return store.readBool(t, id, f, b, e); },
            [&, t, f](QString& e) { return store.readDateTime(t, QString(), f, dt, e); },
            [&, t, id, f](QString& e) { return store.readDouble(t, id, f, d, e); },
            [&, t, id, f](QString& e) { return store.readText(t, id, f, text, e); },
            [&, t, id, f](QString& e) { return store.readFloat(t, id, f, fl, e); },
            [&, t, id, f](QString& e) { return store.readLong(t, id, f, l, e); },
            [&, t, id, f](QString& e) { return store.readInt(t, id, f, i, e); },
            [&, t, id, f](QString& e) { return store.readByte(t, id, f, by, e); },
            [&, t, id, f](QString& e) { return store.readBytes(t, id, f, bytes, e); },
            [&store, t, id, f](QString& e) { return store.writeShort(t, id, f, 1, e); },
            [&store, t, id, f](QString& e) { return store.writeByte(t, id, f, 1, e); },
            [&store, t, id, f](QString& e) { return store.writeInt(t, id, f, 1, e); },
            [&store, t, id, f](QString& e) { return store.writeFloat(t, id, f, 1, e); },
            [&store, t, id, f](QString& e) { return store.writeBool(t, id, f, true, e); },
            [&store, t, id, f](QString& e) { return store.writeText(t, id, f, QStringLiteral("v"), e); },
            [&store, t, id, f](QString& e) { return store.writeBytes(t, id, f, "v", e); },
            [&store, t, id, f](QString& e) { return store.writeLong(t, id, f, 1, e); },
            [&store, t, id, f](QString& e) { return store.writeDateTime(t, id, f, QDateTime::currentDateTime(), e); },
            [&store, t, id, f](QString& e) { return store.writeDouble(t, id, f, 1, e); },
            [&store, t, id, f](QString& e) { return store.addToDouble(t, id, f, 1, e); },
            [&store, t, id, f](QString& e) { return store.addToInt(t, id, f, 1, e); },
        };
    }
};

} // namespace

// A default-constructed store has no database open, and this has to be noticed before the
// identifier is looked at: the date read passes an empty one and still expects the same message as
// the rest.
TEST(RecordStore, EveryDataOperationOnAClosedStoreSaysNotOpen)
{
    const RecordStore store;
    EveryOperation every;
    int n = 0;
    for (const auto& call : every.on(store, QStringLiteral("t"), QStringLiteral("id"), QStringLiteral("f"))) {
        QString error;
        EXPECT_FALSE(call(error)) << "operation " << n;
        EXPECT_EQ(error, QStringLiteral("库没有打开")) << "operation " << n;
        ++n;
    }
}

TEST_F(RecordStoreTest, EveryOperationRefusesNamesThatLeaveTheDatabase)
{
    // A file outside the database that a way out would read, overwrite or delete.
    const QString outside = m_base.filePath(QStringLiteral("outside.数据"));
    QFile bait(outside);
    ASSERT_TRUE(bait.open(QIODevice::WriteOnly));
    bait.write("keep");
    bait.close();
    const QString id = QStringLiteral("A");
    const QString up = QStringLiteral("../../../outside"); // from the record folder "65/" to the base
    // Three table names that are no single folder name, then two field names with a slash under
    // the valid table. The zero character matters because a C path ends there, which would cut the
    // name short.
    const struct {
        QString table, field;
    } cases[] = {
        {QStringLiteral(".."), QStringLiteral("f")},
        {QStringLiteral("x/y"), QStringLiteral("f")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("f")},
        {Table, up},
        {Table, QStringLiteral("a/b")},
    };
    for (const auto& c : cases) {
        EveryOperation every;
        for (const auto& call : every.on(m_store, c.table, id, c.field)) {
            QString error;
            // The result is ignored because operations that use only the table may succeed when
            // just the field is bad; what counts is the state of the disk below.
            call(error);
        }
        EXPECT_EQ(fileBytes(outside), QByteArray("keep")) << c.table.toStdString() << c.field.toStdString();
        EXPECT_EQ(QDir(m_base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("outside.数据"), Database}));
        // Only the one real table, which the table operations of a case with a bad field may
        // have deleted and made again.
        for (const QString& entry : QDir(databaseFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            EXPECT_EQ(entry, Table);
    }
    QString error;
    EXPECT_FALSE(m_store.writeText(Table, id, up, QStringLiteral("x"), error));
    EXPECT_EQ(error, QStringLiteral("字段名不能使用特殊符号"));
    EXPECT_EQ(fileBytes(outside), QByteArray("keep"));

    RecordStore escaped;
    EXPECT_FALSE(escaped.createDatabase(m_base.path(), QStringLiteral("../escaped"), error));
    // The parent folder does exist, so this fails because of the name and not because nothing was
    // found.
    EXPECT_FALSE(escaped.openDatabase(m_base.path(), QStringLiteral("..")));
    EXPECT_FALSE(QFileInfo::exists(m_base.filePath(QStringLiteral("../escaped"))));
}

TEST_F(RecordStoreTest, AWriteReplacesTheFieldFileNeverWritesIntoIt)
{
    QString error;
    ASSERT_TRUE(
        m_store.writeText(Table, QStringLiteral("用户"), QStringLiteral("用户"), QStringLiteral("old|"), error));
    const QString field = m_store.recordDirectory(Table, QStringLiteral("用户"), error) + QStringLiteral("用户.数据");
    // A second name for the file as it is now: a write in place would change what it shows.
    const QString before = m_base.filePath(QStringLiteral("before"));
    // A hard link, so both names share one inode; this needs a single file system, which the
    // common base folder gives.
    ASSERT_EQ(::link(QFile::encodeName(field).constData(), QFile::encodeName(before).constData()), 0);
    ASSERT_TRUE(
        m_store.writeText(Table, QStringLiteral("用户"), QStringLiteral("用户"), QStringLiteral("new|"), error));
    // The field name leads to the new content while the old file lives on under its other name. A
    // reader that already has the old file open therefore keeps a whole old value instead of
    // seeing a half-written one.
    EXPECT_EQ(fileBytes(field), QByteArray("new|"));
    EXPECT_EQ(fileBytes(before), QByteArray("old|"));
    // Nothing but the field file is left in the record's folder.
    EXPECT_EQ(QDir(QFileInfo(field).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("用户.数据")});
}

TEST_F(RecordStoreTest, AnExistingDatabaseFolderIsMadeOwnerOnly)
{
    // Gives others read and search rights, which the next createDatabase has to take away although
    // it returns false for a folder that exists.
    ASSERT_TRUE(QFile::setPermissions(databaseFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                            QFile::ReadOther | QFile::ExeOther));
    RecordStore again;
    QString error;
    EXPECT_FALSE(again.createDatabase(m_base.path(), Database, error));
    EXPECT_EQ(QFileInfo(databaseFolder()).permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup),
              QFile::Permissions());
}

// Writes one field of each type under one identifier, compares the raw files, then reads the
// fields back. The byte checks pin the format on disk: if they have to change, databases already
// written will read differently.
TEST_F(RecordStoreTest, EveryTypeRoundTrips)
{
    const QString id = QStringLiteral("abc");
    const QString folder = tableFolder() + QStringLiteral("/9798/99/");
    QString error;
    const QDateTime when(QDate(2020, 7, 20), QTime(20, 0, 0, 250));

    ASSERT_TRUE(m_store.writeShort(Table, id, QStringLiteral("short"), -2, error));
    ASSERT_TRUE(m_store.writeByte(Table, id, QStringLiteral("byte"), 200, error));
    ASSERT_TRUE(m_store.writeInt(Table, id, QStringLiteral("int"), -123456789, error));
    ASSERT_TRUE(m_store.writeFloat(Table, id, QStringLiteral("float"), 1.5f, error));
    ASSERT_TRUE(m_store.writeBool(Table, id, QStringLiteral("bool"), true, error));
    ASSERT_TRUE(m_store.writeText(Table, id, QStringLiteral("text"),
                                  QStringLiteral("甲") + QChar(0) + QStringLiteral("乙"), error));
    // The explicit length is needed because the first byte is zero and would end a C string at
    // once.
    ASSERT_TRUE(m_store.writeBytes(Table, id, QStringLiteral("bytes"), QByteArray("\x00\xff\x01", 3), error));
    ASSERT_TRUE(m_store.writeLong(Table, id, QStringLiteral("long"), -(qint64(1) << 40), error));
    ASSERT_TRUE(m_store.writeDateTime(Table, id, QStringLiteral("when"), when, error));
    ASSERT_TRUE(m_store.writeDouble(Table, id, QStringLiteral("double"), -0.1, error));
    EXPECT_TRUE(error.isEmpty());

    // Exactly the value's bytes, little-endian.
    EXPECT_EQ(fileBytes(folder + QStringLiteral("short.数据")), QByteArray("\xfe\xff", 2));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("byte.数据")), QByteArray("\xc8", 1));
    // 123456789 is 0x075bcd15; negated in two's complement it is 0xf8a432eb, stored lowest byte
    // first.
    EXPECT_EQ(fileBytes(folder + QStringLiteral("int.数据")), QByteArray("\xeb\x32\xa4\xf8", 4));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("float.数据")), QByteArray("\x00\x00\xc0\x3f", 4));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("bool.数据")), QByteArray("\x01\x00\x00\x00", 4));
    // Five bytes: bc d7, the zero, d2 d2. The write keeps the whole string; only the read stops at
    // the zero.
    EXPECT_EQ(fileBytes(folder + QStringLiteral("text.数据")), QByteArray("\xbc\xd7\x00\xd2\xd2", 5));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("long.数据")), QByteArray("\x00\x00\x00\x00\x00\xff\xff\xff", 8));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("when.数据")).size(), 8);

    qint16 s = 0;
    quint8 by = 0;
    qint32 i = 0;
    float f = 0;
    bool b = false;
    QString text;
    QByteArray bytes;
    qint64 l = 0;
    QDateTime dt;
    double d = 0;
    EXPECT_TRUE(m_store.readShort(Table, id, QStringLiteral("short"), s, error) && s == -2);
    EXPECT_TRUE(m_store.readByte(Table, id, QStringLiteral("byte"), by, error) && by == 200);
    EXPECT_TRUE(m_store.readInt(Table, id, QStringLiteral("int"), i, error) && i == -123456789);
    EXPECT_TRUE(m_store.readFloat(Table, id, QStringLiteral("float"), f, error) && f == 1.5f);
    EXPECT_TRUE(m_store.readBool(Table, id, QStringLiteral("bool"), b, error) && b);
    EXPECT_TRUE(m_store.readText(Table, id, QStringLiteral("text"), text, error));
    EXPECT_EQ(text, QStringLiteral("甲")); // up to the zero byte
    EXPECT_TRUE(m_store.readBytes(Table, id, QStringLiteral("bytes"), bytes, error));
    EXPECT_EQ(bytes, QByteArray("\x00\xff\x01", 3));
    EXPECT_TRUE(m_store.readLong(Table, id, QStringLiteral("long"), l, error) && l == -(qint64(1) << 40));
    EXPECT_TRUE(m_store.readDateTime(Table, id, QStringLiteral("when"), dt, error));
    EXPECT_EQ(dt, when);
    EXPECT_TRUE(m_store.readDouble(Table, id, QStringLiteral("double"), d, error) && d == -0.1);
    EXPECT_TRUE(error.isEmpty());

    // A value stored as 0 reads as false; a short file reads as if padded with zeros.
    ASSERT_TRUE(m_store.writeBool(Table, id, QStringLiteral("bool"), false, error));
    EXPECT_TRUE(m_store.readBool(Table, id, QStringLiteral("bool"), b, error) && !b);
    EXPECT_TRUE(m_store.readLong(Table, id, QStringLiteral("short"), l, error));
    // The two bytes fe ff are filled up with six zero bytes, which gives 65534: the sign of the
    // stored -2 is not extended.
    EXPECT_EQ(l, 0xfffe);
}

// Whole days count from 30 December 1899 and the fraction is the time of day. Before that date the
// fraction still counts forward from midnight: 29 December at 06:00 is -1 with a quarter appended,
// -1.25, and not -0.75. Quarters are exact in binary, so the doubles can be compared for equality.
TEST(FieldBytes, DateTimesAreOleAutomationDates)
{
    const struct {
        QDateTime when;
        double days;
    } cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(6, 0)), 2.25},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(2020, 7, 20), QTime(18, 0)), 44032.75},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fieldBytes::oleDateFromDateTime(c.when), c.days) << c.days;
        EXPECT_EQ(fieldBytes::dateTimeFromOleDate(c.days), c.when) << c.days;
    }
    // Neither a NaN nor a number of days far beyond the calendar can become a date, so the result
    // is an invalid QDateTime rather than some arbitrary day.
    EXPECT_FALSE(fieldBytes::dateTimeFromOleDate(std::nan("")).isValid());
    EXPECT_FALSE(fieldBytes::dateTimeFromOleDate(1e300).isValid());
}

TEST_F(RecordStoreTest, AddToAMissingFieldFailsAndWritesNothing)
{
    QString error;
    EXPECT_FALSE(m_store.addToInt(Table, QStringLiteral("A"), QStringLiteral("n"), 1, error));
    // The addition has its own message here, where readText reports a missing field as 不存在. An
    // absent number is not taken for 0, so no file appears.
    EXPECT_EQ(error, QStringLiteral("读取失败"));
    EXPECT_FALSE(QFileInfo::exists(tableFolder() + QStringLiteral("/65/n.数据")));
}

// Two threads add to the same two fields at once. An addition has to read the old value and write
// back the sum, so two that overlapped without a lock could start from the same value, and one
// step would vanish from the total.
TEST_F(RecordStoreTest, ConcurrentAdditionsLoseNothing)
{
    QString error;
    ASSERT_TRUE(m_store.writeInt(Table, QStringLiteral("A"), QStringLiteral("n"), 10, error));
    ASSERT_TRUE(m_store.writeDouble(Table, QStringLiteral("A"), QStringLiteral("d"), 0.5, error));
    constexpr int Adds = 60;
    auto adder = [this](int step) {
        RecordStore own; // each user has its own instance; only the lock is shared
        QString e;
        ASSERT_TRUE(own.openDatabase(m_base.path(), Database));
        for (int k = 0; k < Adds; ++k) {
            ASSERT_TRUE(own.addToInt(Table, QStringLiteral("A"), QStringLiteral("n"), step, e)) << e.toStdString();
            ASSERT_TRUE(own.addToDouble(Table, QStringLiteral("A"), QStringLiteral("d"), 0.25, e)) << e.toStdString();
        }
    };
    std::thread first(adder, 1);
    std::thread second(adder, 2);
    first.join();
    second.join();
    qint32 n = 0;
    double d = 0;
    ASSERT_TRUE(m_store.readInt(Table, QStringLiteral("A"), QStringLiteral("n"), n, error));
    ASSERT_TRUE(m_store.readDouble(Table, QStringLiteral("A"), QStringLiteral("d"), d, error));
    EXPECT_EQ(n, 10 + 3 * Adds);
    // 0.5 + 120 * 0.25 = 30.5. Multiples of 0.25 this small are exact, so the order in which the
    // threads add cannot change the sum.
    EXPECT_EQ(d, 0.5 + 2 * Adds * 0.25);

    // An integer sum wraps around like the platform's integers.
    ASSERT_TRUE(m_store.writeInt(Table, QStringLiteral("A"), QStringLiteral("n"), 2147483647, error));
    ASSERT_TRUE(m_store.addToInt(Table, QStringLiteral("A"), QStringLiteral("n"), 1, error));
    ASSERT_TRUE(m_store.readInt(Table, QStringLiteral("A"), QStringLiteral("n"), n, error));
    EXPECT_EQ(n, -2147483647 - 1);
}

TEST_F(RecordStoreTest, DeletingFieldsTablesAndDatabases)
{
    QString error;
    ASSERT_TRUE(m_store.writeText(Table, QStringLiteral("A"), QStringLiteral("f"), QStringLiteral("v"), error));
    EXPECT_TRUE(m_store.deleteField(Table, QStringLiteral("A"), QStringLiteral("f"), error));
    EXPECT_FALSE(QFileInfo::exists(tableFolder() + QStringLiteral("/65/f.数据")));
    EXPECT_FALSE(m_store.deleteField(Table, QStringLiteral("A"), QStringLiteral("f"), error));
    EXPECT_FALSE(m_store.deleteField(Table, QStringLiteral("B"), QStringLiteral("f"), error)); // no record folder
    EXPECT_TRUE(error.isEmpty());

    // Not opened: deleteDatabase takes the base and the name as arguments, so it works on a closed
    // store.
    const RecordStore other;
    EXPECT_FALSE(other.deleteDatabase(m_base.path(), QString()));
    EXPECT_FALSE(other.deleteDatabase(m_base.path(), QStringLiteral("没有")));
    // From inside the database folder, two dots lead back to the base; the name is refused
    // although that folder exists.
    EXPECT_FALSE(other.deleteDatabase(m_base.path() + QStringLiteral("/") + Database, QStringLiteral("..")));
    EXPECT_TRUE(QFileInfo(databaseFolder()).isDir());
    EXPECT_TRUE(other.deleteDatabase(m_base.path(), Database));
    EXPECT_FALSE(QFileInfo::exists(databaseFolder()));
    EXPECT_EQ(m_store.databaseName(), Database); // the store keeps its fields
}

TEST(StoreFolder, IsTheXdgDataFolder)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // The environment belongs to the whole process, so the old value is kept and put back for
    // later tests.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // Not made beforehand, so that the isDir check shows that defaultStoreFolder creates it.
    const QString folder = scratch.path() + QStringLiteral("/data");
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
    EXPECT_EQ(defaultStoreFolder(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    qputenv("XDG_DATA_HOME", saved);
}
