/*
 * Builds service calls from fixed inputs and compares the whole URL each one forms, so that
 * server, path, key order and percent-encoding are checked in one comparison. A ServiceCall is
 * made without an address or credentials; url() joins it with the ServerTable from servers() and
 * the credentials in user. The other tests compare time-outs, site and referral links, the choice
 * of a records server, and the announced version: cutting it from a file, comparing it with
 * another and binding it to the bytes that are signed.
 */
#include "core/service/ServiceCalls.h"
#include "core/numbers/TakeOptions.h"
#include "core/service/AccountCalls.h"
#include "core/service/AnnouncedVersion.h"
#include "core/service/ChannelChoice.h"
#include "core/service/MoneyCalls.h"
#include "core/service/SignIn.h"

#include <gtest/gtest.h>

using namespace lanque;

namespace {

// Every server of the table on a port of its own, so that a call to the wrong server shows.
ServerTable servers()
{
    ServerTable table;
    table.host = QStringLiteral("h");
    table.formFixedAddresses(0);
    table.numberServer = QStringLiteral("h:8001");
    table.codeServer = QStringLiteral("h:8101");
    table.accountServer = QStringLiteral("h:8201");
    return table;
}

// The ampersand in the password shows the encoding: it has to become %26, or the value would end
// at "pw" and "1" would read as a key of its own.
const Credentials user{QStringLiteral("demo2026"), QStringLiteral("pw&1")};
// Written out by hand instead of being formed from user, so the encoding is compared with a fixed
// text. A change to user has to be made here too.
const QString signedIn = QStringLiteral("username=demo2026&password=pw%261");

TakeOptions takeOptions()
{
    TakeOptions options;
    // A whole list line, of which the take calls put just the number in brackets into the URL: it
    // gives id=1001, and the name and price do not appear.
    options.projectItem = QStringLiteral("[1001]微信 - {价格}：0.50");
    options.operatorValue = QStringLiteral("1");
    options.region = QStringLiteral("辽宁");
    options.card = QStringLiteral("2");
    options.loop = QStringLiteral("1");
    // take() sends this as its last key, with the dot unencoded, while sendingTake() leaves the
    // key out although it gets the same options.
    options.filter = QStringLiteral("170.171");
    return options;
}

} // namespace

// Pins calls that are easy to mix up. catalogue() and projectSearch() share a path and differ in
// lx=0 or lx=1; favourites() adds l=1 for the sending list; designatedTake() and reuse() form the
// same URL, as do the two polls apart from the order number.
TEST(ServiceCalls, EachCallGoesToItsServerPathAndKeysInOrder)
{
    // The user name and password at the start of the registration URL come from the credentials
    // given to url(), so "newuser1" does not appear in the expected text. The password set here
    // travels separately as password1.
    RegistrationInput registering;
    registering.userName = QStringLiteral("newuser1");
    registering.password = QStringLiteral("secret1");
    registering.contactQq = QStringLiteral("12345");
    registering.holderName = QStringLiteral("张三");
    registering.alipayAccount = QStringLiteral("a@b.c");
    registering.securityAnswer = QStringLiteral("猫");
    // A missing referrer keeps its key: the URL still contains "&Referee=" with nothing after it.
    registering.referrer = QString();

    // The calls are built while the array is initialised, before the server table exists. Spaces
    // have to come out as %20, not as a plus sign, and "ZS 0001&x=1" as ZS%200001%26x%3D1, so that
    // it stays one value.
    struct Case {
        const char* name;
        ServiceCall call;
        QString url;
    } cases[] = {
        {"server list", calls::serverList(), QStringLiteral("http://h:82/XL/")},
        {"sign-in", calls::signIn(), QStringLiteral("http://h:82/sign/") + signedIn},
        {"registration", calls::registration(registering, QStringLiteral("宠物")),
         QStringLiteral("http://h:82/ZC/") + signedIn +
             QStringLiteral("&password1=secret1&QQ=12345&Fullname=%E5%BC%A0%E4%B8%89&account=a%40b.c&Referee="
                            "&problem=%E5%AE%A0%E7%89%A9&Answer=%E7%8C%AB&type=1")},
        {"channel notice", calls::mainChannelNotice(), QStringLiteral("http://h:82/xm_td1/")},
        {"account", calls::accountRefresh(), QStringLiteral("http://h:8201/yh_gx/") + signedIn},
        {"catalogue", calls::catalogue(),
         QStringLiteral("http://h:83/liebiao_xm/") + signedIn + QStringLiteral("&lx=0&ss=")},
        {"search", calls::projectSearch(QStringLiteral("微 信")),
         QStringLiteral("http://h:83/liebiao_xm/") + signedIn + QStringLiteral("&lx=1&ss=%E5%BE%AE%20%E4%BF%A1")},
        {"favourites", calls::favourites(ProjectListKind::Take), QStringLiteral("http://h:83/xiangmu_ysc/") + signedIn},
        {"sending favourites", calls::favourites(ProjectListKind::Send),
         QStringLiteral("http://h:83/xiangmu_ysc/") + signedIn + QStringLiteral("&l=1")},
        {"add favourite", calls::addFavourite(QStringLiteral("1001")),
         QStringLiteral("http://h:83/xiangmu_shouchan/") + signedIn + QStringLiteral("&id=1001")},
        {"remove favourite", calls::removeFavourite(QStringLiteral("1001")),
         QStringLiteral("http://h:83/xiangmu_qxsc/") + signedIn + QStringLiteral("&id=1001")},
        {"send-to numbers", calls::sendToNumbers(QStringLiteral("2001")),
         QStringLiteral("http://h:83/xiangmu__hmcx/") + signedIn + QStringLiteral("&id=2001")},
        {"take", calls::take(takeOptions()),
         QStringLiteral("http://h:8001/yh_qh/") + signedIn +
             QStringLiteral("&id=1001&operator=1&region=%E8%BE%BD%E5%AE%81&card=2&loop=1&filter=170.171")},
        {"sending take", calls::sendingTake(takeOptions()),
         QStringLiteral("http://h:8001/yh_qh/") + signedIn +
             QStringLiteral("&id=1001&operator=1&region=%E8%BE%BD%E5%AE%81&card=2&loop=1")},
        {"designated take", calls::designatedTake(QStringLiteral("1001"), QStringLiteral("13800001111")),
         QStringLiteral("http://h:8001/yh_qh/") + signedIn + QStringLiteral("&id=1001&phone=13800001111")},
        {"re-use", calls::reuse(QStringLiteral("1001"), QStringLiteral("13800001111")),
         QStringLiteral("http://h:8001/yh_qh/") + signedIn + QStringLiteral("&id=1001&phone=13800001111")},
        {"code poll", calls::codePoll(QStringLiteral("77")),
         QStringLiteral("http://h:8101/yh_qm/") + signedIn + QStringLiteral("&order=77")},
        {"send-result poll", calls::sendResultPoll(QStringLiteral("78")),
         QStringLiteral("http://h:8101/yh_qm/") + signedIn + QStringLiteral("&order=78")},
        {"release", calls::release(QStringLiteral("1001"), QStringLiteral("13800001111")),
         QStringLiteral("http://h:107/yh_sf/") + signedIn + QStringLiteral("&id=1001&phone=13800001111")},
        {"blacklist", calls::blacklist(QStringLiteral("1001"), QStringLiteral("13800001111")),
         QStringLiteral("http://h:107/yh_lh/") + signedIn + QStringLiteral("&id=1001&phone=13800001111")},
        {"own dockings", calls::dockings(), QStringLiteral("http://h:8201/yh_zs_lb/") + signedIn},
        {"public dockings", calls::publicDockings(), QStringLiteral("http://h:8201/yh_zs_gk_lb/") + signedIn},
        {"join docking", calls::joinDocking(QStringLiteral("ZS 0001&x=1")),
         QStringLiteral("http://h:8201/yh_zs_jr/") + signedIn + QStringLiteral("&d=ZS%200001%26x%3D1")},
        {"delete docking", calls::deleteDocking(QStringLiteral("ZS0001")),
         QStringLiteral("http://h:8201/yh_zs_sc/") + signedIn + QStringLiteral("&d=ZS0001")},
        {"restore docking", calls::restoreDocking(QStringLiteral("ZS0001")),
         QStringLiteral("http://h:8201/yh_zs_fhzt/") + signedIn + QStringLiteral("&d=ZS0001")},
        {"SMS records", calls::smsRecords(), QStringLiteral("http://h:130/yh_mx/") + signedIn},
        {"withdrawal records", calls::withdrawalRecords(), QStringLiteral("http://h:130/tx_mx/") + signedIn},
        {"recharge records", calls::rechargeRecords(), QStringLiteral("http://h:130/cz_mx/") + signedIn},
        {"referral records", calls::referralRecords(), QStringLiteral("http://h:130/tj_mx/") + signedIn},
        {"referral summary", calls::referralSummary(), QStringLiteral("http://h:82/tglj/") + signedIn},
        {"channel SMS records", calls::channelSmsRecords(channelChoice::recordsChannelServer(QStringLiteral("国外号"))),
         QStringLiteral("http://h:19001/cxjl/") + signedIn},
        {"send",
         calls::send(QStringLiteral("2001"), QStringLiteral("10690000"), QStringLiteral("13800001111"),
                     QStringLiteral("DL 123")),
         QStringLiteral("http://h:1780/fdx_tj/") + signedIn +
             QStringLiteral("&id=2001&send=10690000&phone=13800001111&content=DL%20123")},
    };
    const ServerTable table = servers();
    for (const Case& c : cases)
        EXPECT_EQ(c.call.url(table, user), c.url) << c.name;
}

// Values go out exactly as given: the card key " K1 " becomes %20K1%20 and is not trimmed. An
// empty argument leaves its key in place, as "&xt=" and "&j=" show.
TEST(ServiceCalls, AccountAndMoneyCallsGoToTheirServersPathsAndKeysInOrder)
{
    // qrCode() takes its server as a pointer to a ServerTable member, so the caller picks the
    // address, yet it is read from the table when url() runs.
    struct Case {
        const char* name;
        ServiceCall call;
        QString url;
    } cases[] = {
        {"password", calls::changePassword(QStringLiteral("蓝 色"), QStringLiteral("new&pw")),
         QStringLiteral("http://h:82/xg_mm/") + signedIn + QStringLiteral("&w=%E8%93%9D%20%E8%89%B2&p=new%26pw")},
        {"personal info",
         calls::changePersonalInfo(QStringLiteral("a"), QStringLiteral("123456"), QStringLiteral("z"),
                                   QStringLiteral("x@y")),
         QStringLiteral("http://h:82/xg_zl/") + signedIn + QStringLiteral("&w=a&q=123456&z=z&f=x%40y")},
        {"security question", calls::changeSecurityQuestion(QStringLiteral("a"), QString(), QStringLiteral("b")),
         QStringLiteral("http://h:82/xg_aq/") + signedIn + QStringLiteral("&w=a&xt=&w1=b")},
        {"shops", calls::cardKeyShops(), QStringLiteral("http://h:16866/kamidizhi/") + signedIn},
        {"fixed shop", calls::fixedCardKeyShop(), QStringLiteral("http://h:16866/kamigudingdizhi/") + signedIn},
        {"payee", calls::payee(), QStringLiteral("http://h:16888/cx/") + signedIn},
        {"transaction", calls::submitTransaction(QStringLiteral("2018")),
         QStringLiteral("http://h:8101/cz_tj/") + signedIn + QStringLiteral("&d=2018")},
        {"QR page 3", calls::qrCode(&ServerTable::addr16877, QStringLiteral("1")),
         QStringLiteral("http://h:16877/sc/") + signedIn + QStringLiteral("&j=1")},
        {"card key", calls::redeemCardKey(QStringLiteral(" K1 ")),
         QStringLiteral("http://h:16866/key/") + signedIn + QStringLiteral("&key=%20K1%20")},
        {"withdrawal", calls::withdraw(QString()),
         QStringLiteral("http://h:38123/tj/") + signedIn + QStringLiteral("&j=")},
        {"conversion",
         calls::convertToCardKey(QStringLiteral("1"), QStringLiteral("你喜欢的颜色？"), QStringLiteral("a")),
         QStringLiteral("http://h:16866/jezh/") + signedIn +
             QStringLiteral("&je=1&problem=%E4%BD%A0%E5%96%9C%E6%AC%A2%E7%9A%84%E9%A2%9C%E8%89%B2%EF%BC%9F&answer=a")},
        {"generated keys", calls::generatedCardKeys(), QStringLiteral("http://h:16866/cxjl/") + signedIn},
    };
    const ServerTable table = servers();
    for (const Case& c : cases)
        EXPECT_EQ(c.call.url(table, user), c.url) << c.name;
}

// Reads timeoutMs without forming a URL, so null arguments are enough. The limits are in
// milliseconds: send() has 5 seconds, while codePoll() and take() are the samples for the
// 15-second service value.
TEST(ServiceCalls, SendHasItsOwnTimeOutEveryOtherCallTheServiceTimeOut)
{
    EXPECT_EQ(calls::send({}, {}, {}, {}).timeoutMs, 5000);
    EXPECT_EQ(calls::codePoll({}).timeoutMs, 15000);
    EXPECT_EQ(calls::take(takeOptions()).timeoutMs, 15000);
}

TEST(ServiceCalls, SiteFilesAndRegionLookup)
{
    const QString site = QStringLiteral("site:8080");
    EXPECT_EQ(calls::apiHelpUrl(site), QStringLiteral("http://site:8080/api.txt"));
    EXPECT_EQ(calls::versionFileUrl(site), QStringLiteral("http://site:8080/xjkhd.txt"));
    EXPECT_EQ(calls::backupAddressUrl(site), QStringLiteral("http://site:8080/xxb/xl.txt"));
    EXPECT_EQ(calls::updatePackageUrl(site), QStringLiteral("http://site:8080/xjkhd.zip"));
    EXPECT_EQ(calls::updateSignatureUrl(site), QStringLiteral("http://site:8080/xjkhd.zip.sig"));

    // An address with a query of its own gets "&tel=", never a second "?".
    EXPECT_EQ(calls::regionLookupUrl(QStringLiteral("http://r/region"), QStringLiteral("138 0000")),
              QStringLiteral("http://r/region?tel=138%200000"));
    EXPECT_EQ(calls::regionLookupUrl(QStringLiteral("http://r/q?key=abc"), QStringLiteral("13800001111")),
              QStringLiteral("http://r/q?key=abc&tel=13800001111"));
}

TEST(ServiceCalls, RecordsChannelsAndTheirServers)
{
    const ServerTable table = servers();
    struct Case {
        const char* item;
        const char* port; // "" : no "/cxjl/" server
    } cases[] = {{"通道1", ""},      {"通道2", "18906"}, {"通道3", "18902"},  {"通道4", "18903"},
                 {"通道5", "18905"}, {"通道6", "18907"}, {"国外号", "19001"}, {"默认", ""}};
    for (const Case& c : cases) {
        // The result is a pointer to a ServerTable member, null for an item without a records
        // server, such as 通道1 or 默认. It is tested before table.*server, since reading through a
        // null member pointer is undefined behaviour.
        const ServerAddress server = channelChoice::recordsChannelServer(QString::fromUtf8(c.item));
        const QString port = QString::fromLatin1(c.port);
        EXPECT_EQ(server ? table.*server : QString(), port.isEmpty() ? QString() : QStringLiteral("h:") + port)
            << c.item;
    }
}

TEST(ServiceCalls, ReferralLinkKeepsTheUserNameAValue)
{
    EXPECT_EQ(calls::referralLink(QStringLiteral("site:8080"), QStringLiteral("demo2026")),
              QStringLiteral("http://site:8080/app/zhuce.html?Referee=demo2026"));
    // Unencoded, the ampersand would begin a second query key and the # would end the query, so
    // the referrer would be read as just "a".
    EXPECT_EQ(calls::referralLink(QStringLiteral("s"), QStringLiteral("a&b#c")),
              QStringLiteral("http://s/app/zhuce.html?Referee=a%26b%23c"));
}

TEST(AnnouncedVersion, TextAfterTheLastMarkerWithoutTrailingBlanks)
{
    // The optional separates two cases without a number: nullopt when the marker word is not in
    // the file, as in an error page, and an empty version when the word is there without its
    // colon. With two markers, the text after the last one counts, so 2.0 wins over 1.0.
    struct Case {
        QString file;
        std::optional<QString> version;
    } cases[] = {
        {QStringLiteral("岚雀接码用户端\r\n版本号:4.11\r\n"), QStringLiteral("4.11")},
        {QStringLiteral("版本号:4.10 \t"), QStringLiteral("4.10")},
        {QStringLiteral("版本号:1.0 版本号:2.0"), QStringLiteral("2.0")},
        {QStringLiteral("版本号 without colon"), QString()},
        {QStringLiteral("<html>404</html>"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(announcedVersion(c.file), c.version) << c.file.toStdString();
}

TEST(AnnouncedVersion, OnlyANewerVersionIsNewer)
{
    // Parts are compared as numbers from left to right: 4.9 is older than 4.10 because 9 is less
    // than 10, though as text it would sort after it. A missing part counts as zero, so 4.10.0
    // equals 4.10. Malformed text is not newer, and a trailing line end makes it malformed, so the
    // trimming in announcedVersion() matters. 99999999999 does not fit in 32 bits and is not newer
    // either.
    const struct {
        const char* announced;
        bool newer;
    } cases[] = {
        {"4.11", true},   {"4.10.1", true},  {"5", true},       {"10.0", true},
        {"4.10", false},  {"4.10.0", false}, {"4.9", false},    {"4.09", false},
        {"3.99", false},  {"", false},       {"4.1a", false},   {"4..11", false},
        {" 4.11", false}, {"-4.11", false},  {"4.11\n", false}, {"99999999999.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNewerVersion(QString::fromUtf8(c.announced), QStringLiteral("4.10")), c.newer) << c.announced;
}

TEST(AnnouncedVersion, TheSignedBytesBindTheVersionToThePackage)
{
    const QByteArray package = "PK\x03\x04 package";
    const QByteArray signedBytes = updateSignedBytes(QStringLiteral("4.11"), package);
    // A change in the version alone, or a single byte added to the package, must give other bytes,
    // or a signature for one update would also fit another.
    EXPECT_NE(signedBytes, updateSignedBytes(QStringLiteral("4.12"), package));
    EXPECT_NE(signedBytes, updateSignedBytes(QStringLiteral("4.11"), package + ' '));
    // The version cannot run into the hash: "4.1" + "1..." is not "4.11" + "...".
    EXPECT_NE(updateSignedBytes(QStringLiteral("4.1"), package), signedBytes);
    EXPECT_TRUE(signedBytes.startsWith("lanque-update\n4.11\n"));
    // sizeof counts the closing null character, hence the minus one: 14 bytes for the first line
    // and 5 for "4.11\n" make 19, and the hash adds 64, so 83 in all.
    EXPECT_EQ(signedBytes.size(), qsizetype(sizeof("lanque-update\n4.11\n") - 1 + 64));
}
