/*
 * Checks the catalogue, the per-user favourites and the send-to numbers by sending requests to
 * port 83 and reading the replies the way a client would. A reply goes through records(), which
 * turns it into a list of field lists, and ids() reduces that to the first fields for comparison.
 * The expected ids, names and counts are those of the demo data, so a change there has to be
 * carried over here.
 */
#include "ServiceFixture.h"

#include <QSet>

using namespace lanque;
using namespace lanque::service;

namespace {

// The client's reading of a catalogue reply: spaces removed, records at "#c+", fields at "#c-".
QList<QStringList> records(const QString& reply)
{
    // Blanks go before the split, so expected names are written without spaces; the separators
    // contain none and survive.
    QList<QStringList> out;
    for (const QString& r : splitRecords(removeBlanks(reply), QStringLiteral("#c+")))
        out.append(r.split(QStringLiteral("#c-")));
    return out;
}

// Kind "0" goes with an empty text for the whole list and "1" with a text to look for; the tests
// below also show that "2" is refused.
RequestKeys search(const QString& kind, const QString& text)
{
    return {{QStringLiteral("lx"), kind}, {QStringLiteral("ss"), text}};
}

QStringList ids(const QList<QStringList>& list)
{
    QStringList out;
    // value(0) gives an empty string for a record without fields, where operator[] would assert.
    for (const QStringList& r : list)
        out.append(r.value(0));
    return out;
}

} // namespace

using Catalogue = ServiceFixture;

TEST_F(Catalogue, WholeListHasSixFieldRecordsOfBothKinds)
{
    const QString reply = text(83, QStringLiteral("/liebiao_xm/"), search(QStringLiteral("0"), QString()));
    const auto list = records(reply);
    ASSERT_GE(list.size(), 30);
    QSet<QString> kinds;
    for (const QStringList& r : list) {
        // Must be an ASSERT: it ends the test before r[4] and r[5] are read from a short record.
        ASSERT_EQ(r.size(), 6) << r.join(QLatin1Char('|')).toStdString();
        EXPECT_GE(r[0].size(), 4);
        // toInt() gives 0 for text that is no number, so the lower bound rejects such ids too.
        EXPECT_GE(r[0].toInt(), 1000);
        EXPECT_FALSE(r[1].isEmpty());
        EXPECT_TRUE(r[2].contains(QLatin1Char('.')));
        EXPECT_EQ(r[5], QStringLiteral("0"));
        kinds.insert(r[4]);
    }
    // The set drops duplicates, so equality means that both kinds occur and that there is no
    // third.
    EXPECT_EQ(kinds, (QSet<QString>{QStringLiteral("短信"), QStringLiteral("发短信")}));
    // Names with inner spaces come as they are; the client removes the spaces.
    EXPECT_TRUE(reply.contains(QStringLiteral("#c-云朵 网盘#c-")));
}

TEST_F(Catalogue, SearchByNamePartOrId)
{
    const auto found = [&](const QString& text) {
        // The lambda's parameter hides the fixture's text(), hence the this->.
        return ids(records(this->text(83, QStringLiteral("/liebiao_xm/"), search(QStringLiteral("1"), text))));
    };
    EXPECT_EQ(found(QStringLiteral("某")), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
    EXPECT_EQ(found(QStringLiteral("1003")), QStringList{QStringLiteral("1003")});
    // The stored name has an inner space, "云朵 网盘", yet is found without it.
    EXPECT_EQ(found(QStringLiteral("云朵网盘")), QStringList{QStringLiteral("1003")});
    EXPECT_EQ(found(QStringLiteral("银行")), QStringList{QStringLiteral("2001")});
    // No match reads as one record with an empty id, not as an empty list. A text of blanks alone
    // gives the same and does not bring the whole list.
    EXPECT_EQ(found(QStringLiteral("没有这个项目")), QStringList{QString()});
    EXPECT_EQ(found(QStringLiteral("  ")), QStringList{QString()});
    EXPECT_EQ(text(83, QStringLiteral("/liebiao_xm/"), search(QStringLiteral("2"), QString())),
              QStringLiteral("参数错误"));
}

TEST_F(Catalogue, FavouritesAreKeptPerUserInTheOrderAdded)
{
    const auto favourite = [&](const char* path, const char* id) {
        return text(83, QString::fromLatin1(path), {{QStringLiteral("id"), QString::fromLatin1(id)}});
    };
    EXPECT_TRUE(favourite("/xiangmu_shouchan/", "1003").contains(QStringLiteral("成功")));
    EXPECT_TRUE(favourite("/xiangmu_shouchan/", "2001").contains(QStringLiteral("成功")));
    EXPECT_TRUE(favourite("/xiangmu_shouchan/", "1001").contains(QStringLiteral("成功")));
    // A second add of the same id and an unknown id are both refused, and neither may disturb the
    // order checked next.
    EXPECT_FALSE(favourite("/xiangmu_shouchan/", "1003").contains(QStringLiteral("成功")));
    EXPECT_FALSE(favourite("/xiangmu_shouchan/", "9999").contains(QStringLiteral("成功")));

    const auto all = records(text(83, QStringLiteral("/xiangmu_ysc/")));
    // This order is neither ascending nor descending, so a sorted list would fail.
    EXPECT_EQ(ids(all), (QStringList{QStringLiteral("1003"), QStringLiteral("2001"), QStringLiteral("1001")}));
    for (const QStringList& r : all)
        EXPECT_EQ(r.value(5), QStringLiteral("1"));
    EXPECT_EQ(ids(records(text(83, QStringLiteral("/xiangmu_ysc/"), {{QStringLiteral("l"), QStringLiteral("1")}}))),
              QStringList{QStringLiteral("2001")});

    // The catalogue marks them too, for this user only.
    const auto flagOf = [&](const Credentials& user) {
        // Returns at the first record. Without one the result is an empty string, which equals
        // neither "1" nor "0", so the expectations below fail.
        for (const QStringList& r : records(
                 text(83, QStringLiteral("/liebiao_xm/"), search(QStringLiteral("1"), QStringLiteral("1003")), user)))
            return r.value(5);
        return QString();
    };
    EXPECT_EQ(flagOf(demo()), QStringLiteral("1"));
    EXPECT_EQ(flagOf({DemoData::MerchantUser, DemoData::MerchantPassword}), QStringLiteral("0"));

    EXPECT_TRUE(favourite("/xiangmu_qxsc/", "2001").contains(QStringLiteral("成功")));
    EXPECT_FALSE(favourite("/xiangmu_qxsc/", "2001").contains(QStringLiteral("成功")));
    // Read from the service's state, not from a reply: removing the middle entry leaves the other
    // two in order.
    EXPECT_EQ(service.state().favourites(DemoData::DemoUser),
              (QStringList{QStringLiteral("1003"), QStringLiteral("1001")}));
}

TEST_F(Catalogue, SendToNumbersOfASendingProject)
{
    EXPECT_EQ(text(83, QStringLiteral("/xiangmu__hmcx/"), {{QStringLiteral("id"), QStringLiteral("2001")}}),
              QStringLiteral("10690000123,10690000456"));
    EXPECT_EQ(text(83, QStringLiteral("/xiangmu__hmcx/"), {{QStringLiteral("id"), QStringLiteral("2002")}}),
              QStringLiteral("10086001"));
    // Both numbers of project 2001 begin with 1, so the absence of that digit shows that no such
    // number is given, without fixing the wording of the answer.
    EXPECT_FALSE(text(83, QStringLiteral("/xiangmu__hmcx/"), {{QStringLiteral("id"), QStringLiteral("1001")}})
                     .contains(QLatin1Char('1')));
}
