/*
 * Checks over HTTP how accounts are announced, refused, created and signed in, and which port
 * answers which path. The tests send requests through the fixture's helpers, split the reply into
 * fields and compare them with the seeded data; where a reply is not proof enough, they look into
 * service.state() or the request log. gtest builds a new fixture for each test, so an account
 * registered or a request logged in one test is not there in the next.
 */
#include "ServiceFixture.h"

#include "service/ServicePorts.h"

#include <QRegularExpression>

using namespace lanque;
using namespace lanque::service;

using SignIn = ServiceFixture;

TEST_F(SignIn, ServerListNamesThreeHostsOfThisService)
{
    const HttpReply reply = open(82, QStringLiteral("/XL/"));
    ASSERT_TRUE(reply.ok());
    const Fields hosts(reply.text());
    // A fatal check, because the loop below reads all three fields. Fields are counted from 1, so
    // the hosts are at(1) to at(3).
    ASSERT_EQ(hosts.count(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(hosts.at(i), service.host());
}

TEST_F(SignIn, ReplyCarriesFifteenFieldsAndTheDynamicServers)
{
    const Fields fields(text(82, QStringLiteral("/sign/")));
    // On a wrong count the whole reply is printed, joined with "|" again, since the count alone
    // would not tell which field is missing or extra.
    ASSERT_EQ(fields.count(), 15) << fields.all().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fields.at(1), QStringLiteral("100.00"));
    EXPECT_EQ(fields.at(2), QStringLiteral("12.50"));
    EXPECT_EQ(fields.at(4), QStringLiteral("你喜欢的颜色？"));
    EXPECT_EQ(fields.at(5), QStringLiteral("123456789"));
    EXPECT_EQ(fields.at(6), QStringLiteral("张三"));
    EXPECT_EQ(fields.at(7), QStringLiteral("demo@example.com"));
    // Three parts mean exactly two "</br>" separators in the field.
    EXPECT_EQ(fields.at(8).split(QStringLiteral("</br>")).size(), 3);
    EXPECT_FALSE(fields.at(9).isEmpty());
    // The demo user must not carry the mark that MerchantAccountIsMarked expects in this same
    // field.
    EXPECT_NE(fields.at(10), QStringLiteral("商户"));

    // Each announced port serves its endpoint there.
    const struct {
        int field;
        std::array<int, 2> basePorts;
        QString path;
    } servers[] = {{11, ports::NumberServers, QStringLiteral("/yh_qh/")},
                   {12, ports::CodeServers, QStringLiteral("/yh_qm/")},
                   {15, ports::AccountServers, QStringLiteral("/yh_gx/")}};
    for (const auto& s : servers) {
        // A server field holds two ports joined by ":", in the order of basePorts, so announced[i]
        // belongs to basePorts[i].
        const QStringList announced = fields.at(s.field).split(QLatin1Char(':'));
        ASSERT_EQ(announced.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // The reply announces real ports, with the service's offset applied, so the comparison
            // is with service.port() and not with the base number.
            EXPECT_EQ(announced[i].toInt(), service.port(s.basePorts[i]));
            // Sent without the endpoint's own keys: status 200 only shows that the path is served
            // on this port, and the body is not looked at.
            const HttpReply reply = call(s.basePorts[i], s.path);
            EXPECT_EQ(reply.status, 200) << s.path.toStdString() << " at " << announced[i].toStdString();
        }
    }
}

TEST_F(SignIn, MerchantAccountIsMarked)
{
    const Fields fields(text(82, QStringLiteral("/sign/"), {}, {DemoData::MerchantUser, DemoData::MerchantPassword}));
    ASSERT_GE(fields.count(), 15);
    EXPECT_EQ(fields.at(10), QStringLiteral("商户"));
}

TEST_F(SignIn, EndpointsAnswerOnlyAtTheirAddresses)
{
    // Each request pairs a path with a port where it does not belong: "/sign/" is served at 82,
    // not 83, and "/xjkhd.txt" on the site port, not 82.
    EXPECT_EQ(call(83, QStringLiteral("/sign/")).status, 404);
    EXPECT_EQ(call(ports::CodeServers[0], QStringLiteral("/yh_qh/")).status, 404);
    EXPECT_EQ(call(82, QStringLiteral("/liebiao_xm/"), {{QStringLiteral("lx"), QStringLiteral("0")}}).status, 404);
    EXPECT_EQ(open(82, QStringLiteral("/xjkhd.txt")).status, 404);
    EXPECT_EQ(open(ports::Site, QStringLiteral("/XL/")).status, 404);

    const auto log = service.requests();
    // Requests answered with 404 are logged too, in order of arrival, so the five calls above give
    // five entries and log[0] is the "/sign/" one.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].endpoint, "/sign/");
    // The log keeps the base port, 83, whatever real port the request came in on.
    EXPECT_EQ(log[0].basePort, 83);
    EXPECT_FALSE(log[0].served);
}

TEST_F(SignIn, WrongCredentialsAreRefusedEverywhereAndChangeNothing)
{
    const QString refusal = QStringLiteral("用户名或密码错误");
    const struct {
        int basePort;
        const char* path;
        RequestKeys keys;
        // The whole reply text. The number server puts "0|" before the refusal, the other
        // endpoints send it bare.
        QString expected;
    } endpoints[] = {
        {82, "/sign/", {}, refusal},
        {ports::AccountServers[0], "/yh_gx/", {}, refusal},
        {83, "/liebiao_xm/", {{QStringLiteral("lx"), QStringLiteral("0")}, {QStringLiteral("ss"), QString()}}, refusal},
        {83, "/xiangmu_ysc/", {}, refusal},
        {83, "/xiangmu_shouchan/", {{QStringLiteral("id"), QStringLiteral("1001")}}, refusal},
        {83, "/xiangmu_qxsc/", {{QStringLiteral("id"), QStringLiteral("1001")}}, refusal},
        {83, "/xiangmu__hmcx/", {{QStringLiteral("id"), QStringLiteral("2001")}}, refusal},
        {ports::NumberServers[1],
         "/yh_qh/",
         {{QStringLiteral("id"), QStringLiteral("1001")},
          {QStringLiteral("operator"), QString()},
          {QStringLiteral("region"), QString()},
          {QStringLiteral("card"), QString()},
          {QStringLiteral("loop"), QStringLiteral("1")}},
         QStringLiteral("0|") + refusal},
        {ports::CodeServers[1], "/yh_qm/", {{QStringLiteral("order"), QStringLiteral("1")}}, refusal},
        {107,
         "/yh_sf/",
         {{QStringLiteral("id"), QStringLiteral("1001")}, {QStringLiteral("phone"), QString()}},
         refusal},
        {107,
         "/yh_lh/",
         {{QStringLiteral("id"), QStringLiteral("1001")}, {QStringLiteral("phone"), QString()}},
         refusal},
        {1780, "/fdx_tj/", {{QStringLiteral("id"), QStringLiteral("2001")}}, refusal},
    };
    // A wrong password, an empty one, an unknown user with a password that is valid for another
    // account, and nothing at all. The reply must be the same for all four, so it does not tell
    // whether the user name exists.
    const Credentials wrong[] = {{DemoData::DemoUser, QStringLiteral("wrong-pass")},
                                 {DemoData::DemoUser, QString()},
                                 {QStringLiteral("nobody99"), DemoData::DemoPassword},
                                 {QString(), QString()}};
    for (const auto& e : endpoints)
        for (const Credentials& user : wrong)
            EXPECT_EQ(text(e.basePort, QString::fromLatin1(e.path), e.keys, user), e.expected)
                << e.path << " as '" << user.userName.toStdString() << "'";

    // Twelve endpoints with four credentials each make 48 refused calls. After them there must be
    // no order and no favourite, and the balance must still be 10000 cents, the "100.00" that
    // sign-in shows.
    EXPECT_TRUE(service.state().orders().empty());
    EXPECT_TRUE(service.state().favourites(DemoData::DemoUser).isEmpty());
    EXPECT_EQ(service.state().account(DemoData::DemoUser)->balanceCents, 10000);
}

TEST_F(SignIn, RegistrationCreatesAnAccountThatCanSignIn)
{
    // The new name and password travel as the request's credentials, and only the repeated
    // password is a key, "password1". The defaults let each case below spell out just the values
    // it is about.
    const auto registration = [&](const QString& user, const QString& password, const QString& again,
                                  const QString& qq = QStringLiteral("12345"), const QString& referee = {}) {
        return text(82, QStringLiteral("/ZC/"),
                    {{QStringLiteral("password1"), again},
                     {QStringLiteral("QQ"), qq},
                     {QStringLiteral("Fullname"), QStringLiteral("王五")},
                     {QStringLiteral("account"), QStringLiteral("w5@example.com")},
                     {QStringLiteral("Referee"), referee},
                     {QStringLiteral("problem"), QStringLiteral("你的梦想是什么？")},
                     {QStringLiteral("Answer"), QStringLiteral("环游")},
                     {QStringLiteral("type"), QStringLiteral("1")}},
                    {user, password});
    };
    const QString ok = QStringLiteral("注册成功");
    EXPECT_EQ(registration(QStringLiteral("wangwu01"), QStringLiteral("secret66"), QStringLiteral("secret66"),
                           QStringLiteral("12345"), DemoData::DemoUser),
              ok);

    // Refusals: taken name, passwords that differ, a "|" that would break the sign-in reply,
    // an unknown referrer, a name the client would never send.
    EXPECT_NE(registration(QStringLiteral("wangwu01"), QStringLiteral("secret66"), QStringLiteral("secret66")), ok);
    // This and the next two attempts use names not registered before, so a refusal cannot come
    // from the name being taken.
    EXPECT_NE(registration(QStringLiteral("wangwu02"), QStringLiteral("secret66"), QStringLiteral("secret67")), ok);
    EXPECT_NE(registration(QStringLiteral("wangwu03"), QStringLiteral("secret66"), QStringLiteral("secret66"),
                           QStringLiteral("123|45")),
              ok);
    EXPECT_NE(registration(QStringLiteral("wangwu04"), QStringLiteral("secret66"), QStringLiteral("secret66"),
                           QStringLiteral("12345"), QStringLiteral("nobody99")),
              ok);
    // Four Chinese characters take 12 bytes in UTF-8 and 8 in GBK, within the client's 6 to 16
    // either way, so it is the characters and not the length that rule this name out.
    EXPECT_NE(registration(QStringLiteral("王五五五"), QStringLiteral("secret66"), QStringLiteral("secret66")), ok);

    const Fields fields(
        text(82, QStringLiteral("/sign/"), {}, {QStringLiteral("wangwu01"), QStringLiteral("secret66")}));
    ASSERT_EQ(fields.count(), 15);
    // A new account starts with no money. The security question and the full name given at
    // registration come back in fields 4 and 6.
    EXPECT_EQ(fields.at(1), QStringLiteral("0.00"));
    EXPECT_EQ(fields.at(4), QStringLiteral("你的梦想是什么？"));
    EXPECT_EQ(fields.at(6), QStringLiteral("王五"));
    // The reply text alone would not show whether a refused registration had still stored the
    // account.
    EXPECT_FALSE(service.state().account(QStringLiteral("wangwu02")).has_value());
}

TEST_F(SignIn, SeededAccountsPassTheClientsOwnChecks)
{
    // The client refuses user names and passwords outside 6 to 16 bytes, and user names with
    // characters other than digits, letters, "@" and "."; a demo account it cannot send is useless.
    const QRegularExpression userName(QStringLiteral("\\A[0-9A-Za-z@.]{6,16}\\z"));
    for (const auto& [user, password] : {std::pair{DemoData::DemoUser, DemoData::DemoPassword},
                                         std::pair{DemoData::MerchantUser, DemoData::MerchantPassword}}) {
        // The \A and \z anchors make the pattern cover the whole name; with ^ and $ a name ending
        // in a line break would match too.
        EXPECT_TRUE(userName.match(user).hasMatch()) << user.toStdString();
        EXPECT_GE(password.size(), 6);
        EXPECT_LE(password.size(), 16);
        // Passing the client's rules is not enough: the service must also accept the pair, and
        // only a full sign-in reply has 15 fields, as a refusal is a single text.
        EXPECT_EQ(Fields(text(82, QStringLiteral("/sign/"), {}, {user, password})).count(), 15);
    }
}
