/*
 * Drives the number service over HTTP through the life of an order: take a number, poll for its
 * SMS, then release or blacklist it. The order id and number from a take's reply feed the later
 * requests, so the steps within a test build on each other. Where a test needs an SMS or a send
 * result at once, it reaches into the service's state instead of waiting. The balance is read back
 * between steps to pin down when money is charged.
 */
#include "ServiceFixture.h"

#include "service/NumberPool.h"
#include "service/ServicePorts.h"

#include <QRegularExpression>

#include <chrono>
#include <thread>

using namespace lanque;
using namespace lanque::service;

namespace {

// Builds the option list of a take. An argument given as `{}` becomes a null string, so its key is
// still in the list, without a value. The filter is a list of number prefixes to leave out, joined
// by dots.
RequestKeys takeOptions(const QString& op, const QString& region, const QString& card, const QString& loop,
                        const QString& filter)
{
    return {{QStringLiteral("operator"), op},
            {QStringLiteral("region"), region},
            {QStringLiteral("card"), card},
            {QStringLiteral("loop"), loop},
            {QStringLiteral("filter"), filter}};
}

// The client's code: the first run of digits of the SMS.
QString firstDigits(const QString& sms)
{
    // Without digits the match is empty and so is the result, which makes the size and value
    // checks of the callers fail rather than crash.
    return QRegularExpression(QStringLiteral("[0-9]+")).match(sms).captured(0);
}

RequestKeys numberKeys(const QString& projectId, const QString& number)
{
    return {{QStringLiteral("id"), projectId}, {QStringLiteral("phone"), number}};
}

} // namespace

class Numbers : public ServiceFixture {
  protected:
    // Returns the reply unsplit, because callers need both forms: the waiting text is searched as
    // it stands, while an arrived SMS is wrapped in Fields. Fields count from 1, so "1|order|sms"
    // has the order at 2 and the SMS at 3.
    QString poll(const QString& order, int codePort = ports::CodeServers[0])
    {
        return text(codePort, QStringLiteral("/yh_qm/"), {{QStringLiteral("order"), order}});
    }
    // Asks the service anew on each call, so a check sees the effect of the request just before
    // it.
    QString balance() { return Fields(text(ports::AccountServers[1], QStringLiteral("/yh_gx/"))).at(1); }
};

// Follows one order from take to release. The checks in between depend on that order's current
// state, so moving a step changes what they should expect.
TEST_F(Numbers, TakeWaitForTheSmsAndRelease)
{
    const Fields taken =
        take(QStringLiteral("1001"), takeOptions(QStringLiteral("3"), QStringLiteral("广东"), QStringLiteral("2"),
                                                 QStringLiteral("1"), QStringLiteral("180.189")));
    // Stops the test with the reply as its message, since the order and number read below are
    // there only in an accepted take.
    ASSERT_EQ(taken.count(), 3) << taken.all().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(taken.at(1), QStringLiteral("1"));
    const QString order = taken.at(2);
    const QString number = taken.at(3);
    EXPECT_TRUE(NumberPool::isMobileNumber(number)) << number.toStdString();
    // Operator "3" was asked for, and the number's own prefix must agree with it.
    EXPECT_EQ(NumberPool::operatorName(number), QStringLiteral("中国电信"));
    // The two prefixes named in the filter "180.189" must not be handed out.
    EXPECT_FALSE(number.startsWith(QStringLiteral("180")) || number.startsWith(QStringLiteral("189")));

    // Until the SMS comes: a progress text without "|" that keeps the client polling.
    const QString waiting = poll(order);
    EXPECT_FALSE(waiting.contains(QLatin1Char('|')));
    EXPECT_TRUE(waiting.contains(QStringLiteral("没有收到短信")));
    // Taking a number does not lower the balance; the charge waits for the SMS.
    EXPECT_EQ(balance(), QStringLiteral("100.00"));

    // The SMS is named by its number here, while other tests pass the order id; deliverSmsNow
    // finds the order by either.
    ASSERT_TRUE(service.state().deliverSmsNow(number));
    // Polled through the second code port although the first poll used the first one: an order
    // must be known on both.
    const Fields arrived(poll(order, ports::CodeServers[1]));
    ASSERT_EQ(arrived.count(), 3);
    EXPECT_EQ(arrived.at(1), QStringLiteral("1"));
    EXPECT_EQ(arrived.at(2), order);
    EXPECT_TRUE(arrived.at(3).startsWith(QStringLiteral("【某网站】")));
    EXPECT_EQ(firstDigits(arrived.at(3)).size(), 6) << arrived.at(3).toStdString();
    // Charged once, when the SMS came, however often it is asked for.
    EXPECT_EQ(poll(order), arrived.all().join(QLatin1Char('|')));
    // The price of this project is 0.50, so 100.00 becomes 99.50 and stays there after the
    // repeated poll.
    EXPECT_EQ(balance(), QStringLiteral("99.50"));

    // The region lookup knows the province the number was taken for.
    EXPECT_TRUE(
        open(ports::Site, QStringLiteral("/region?tel=") + number).text().contains(QStringLiteral("province:'广东',")));

    EXPECT_EQ(text(107, QStringLiteral("/yh_sf/"), numberKeys(QStringLiteral("1001"), number)),
              QStringLiteral("释放成功"));
    // The same release again must not report success, as the first one already gave the number
    // back.
    EXPECT_FALSE(text(107, QStringLiteral("/yh_sf/"), numberKeys(QStringLiteral("1001"), number))
                     .contains(QStringLiteral("成功")));
    // A released order must stop giving the waiting text, or a client would go on polling for an
    // SMS that no longer comes.
    EXPECT_FALSE(poll(order).contains(QStringLiteral("没有收到短信")));
    EXPECT_FALSE(service.state().activeOrderForNumber(number).has_value());
}

// A release names a project and a number, and both must match the order. The refused attempt with
// project 1006 must leave the order untouched, which the successful release with 1005 then shows.
TEST_F(Numbers, ReleaseNeedsTheProjectTheNumberWasTakenFor)
{
    const Fields taken = take(QStringLiteral("1005"));
    ASSERT_EQ(taken.at(1), QStringLiteral("1"));
    EXPECT_FALSE(text(107, QStringLiteral("/yh_sf/"), numberKeys(QStringLiteral("1006"), taken.at(3)))
                     .contains(QStringLiteral("成功")));
    // Released before its SMS: nothing is charged.
    EXPECT_EQ(text(107, QStringLiteral("/yh_sf/"), numberKeys(QStringLiteral("1005"), taken.at(3))),
              QStringLiteral("释放成功"));
    EXPECT_EQ(balance(), QStringLiteral("100.00"));
}

// Covers an SMS where the client's rule of taking the first digits picks the wrong run: it yields
// "5", while the real six-digit code stands later, right after "验证码".
TEST_F(Numbers, AProjectWhoseSmsNamesAnotherNumberFirst)
{
    const Fields taken = take(DemoData::NumberFirstProjectId);
    ASSERT_EQ(taken.at(1), QStringLiteral("1"));
    // Delivery by order id; the number itself is not needed in this test.
    ASSERT_TRUE(service.state().deliverSmsNow(taken.at(2)));
    const QString sms = Fields(poll(taken.at(2))).at(3);
    EXPECT_EQ(firstDigits(sms), QStringLiteral("5"));
    EXPECT_TRUE(sms.contains(QRegularExpression(QStringLiteral("验证码[0-9]{6}"))));
}

TEST_F(Numbers, SmsArrivesByItselfAfterTheDelay)
{
    // Set before the take, so the short delay is already in force when the order is made.
    service.state().setSmsDelay(std::chrono::milliseconds(200));
    const Fields taken = take(QStringLiteral("1004"));
    ASSERT_EQ(taken.at(1), QStringLiteral("1"));
    QString reply;
    // Five seconds is only an upper limit. With a delay of 200 ms and a poll about every 50 ms the
    // loop normally ends after a handful of rounds, and the margin absorbs a slow machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls at least once, so `reply` holds a real answer even when the time runs out; the check
    // below then prints the last one.
    do {
        reply = poll(taken.at(2));
        if (reply.startsWith(QStringLiteral("1|")))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    EXPECT_TRUE(reply.startsWith(QStringLiteral("1|") + taken.at(2) + QStringLiteral("|【星辰游戏】")))
        << reply.toStdString();
}

// A refused take replies "0|" and a message, and the message must fit the reason. Most rows spoil
// one option of an otherwise valid take of project 1001, so the expected text points at that
// option.
TEST_F(Numbers, TakeRefusalsComeAsZeroAndAMessage)
{
    const struct {
        // An empty id is refused just like an unknown one.
        QString project;
        RequestKeys options;
        // The whole reply including the leading "0"; it is also printed on failure to show which
        // row broke.
        QString expected;
    } cases[] = {
        {QStringLiteral("9999"), {}, QStringLiteral("0|项目不存在")},
        {QString(), {}, QStringLiteral("0|项目不存在")},
        {QStringLiteral("1001"), takeOptions(QStringLiteral("4"), {}, {}, QStringLiteral("1"), {}),
         QStringLiteral("0|参数错误")},
        {QStringLiteral("1001"), takeOptions({}, {}, QStringLiteral("3"), QStringLiteral("1"), {}),
         QStringLiteral("0|参数错误")},
        {QStringLiteral("1001"), takeOptions({}, {}, {}, QString(), {}), QStringLiteral("0|参数错误")},
        // The region goes as its text, never as its position in the list.
        {QStringLiteral("1001"), takeOptions({}, QStringLiteral("27"), {}, QStringLiteral("1"), {}),
         QStringLiteral("0|暂无该地区号码")},
        // Every prefix of the operator excluded.
        {QStringLiteral("1001"),
         takeOptions(QStringLiteral("1"), {}, {}, QStringLiteral("1"), QStringLiteral("13.14.15.16.17.18.19")),
         QStringLiteral("0|暂无符合条件的号码")},
    };
    // The rows run against one service without a reset between them. That works because none of
    // them is accepted, so no order carries over into the next row.
    for (const auto& c : cases)
        EXPECT_EQ(take(c.project, c.options).all().join(QLatin1Char('|')), c.expected) << c.expected.toStdString();

    // 0.40 is less than the 0.50 the project costs, so the take is refused up front, although a
    // charge would come only with the SMS.
    service.state().setBalance(DemoData::DemoUser, QStringLiteral("0.40"));
    EXPECT_EQ(take(QStringLiteral("1001")).all().join(QLatin1Char('|')), QStringLiteral("0|余额不足，请充值"));
    // Neither the rows above nor the take without enough money may leave an order behind.
    EXPECT_TRUE(service.state().orders().empty());
}

// A waiting order reserves its price without charging it: 1.00 less twice 0.50 leaves nothing for
// a third take. Without the reservation all three would pass, since the balance itself drops only
// when an SMS comes.
TEST_F(Numbers, BalanceHeldForWaitingNumbers)
{
    service.state().setBalance(DemoData::DemoUser, QStringLiteral("1.00"));
    EXPECT_EQ(take(QStringLiteral("1001")).at(1), QStringLiteral("1"));
    EXPECT_EQ(take(QStringLiteral("1001")).at(1), QStringLiteral("1"));
    // Two waiting numbers of 0.50 hold the whole balance.
    EXPECT_EQ(take(QStringLiteral("1001")).at(1), QStringLiteral("0"));
}

// Takes a number by naming it, through the same endpoint as a free take but with the `phone` key.
// One number passes through reuse, a refusal to another account and the blacklist, so the order of
// the steps matters.
TEST_F(Numbers, DesignatedTakeReusesANumberAndBlacklistEndsIt)
{
    const Fields first = take(QStringLiteral("1001"));
    ASSERT_EQ(first.at(1), QStringLiteral("1"));
    const QString number = first.at(3);
    // The first order gets its SMS before the number is taken again, so exactly one charge is due
    // by the end.
    ASSERT_TRUE(service.state().deliverSmsNow(first.at(2)));

    // Taking it again gives a new order on the same number, waiting for a new SMS.
    const Fields again(
        text(ports::NumberServers[1], QStringLiteral("/yh_qh/"), numberKeys(QStringLiteral("1001"), number)));
    ASSERT_EQ(again.at(1), QStringLiteral("1"));
    EXPECT_NE(again.at(2), first.at(2));
    EXPECT_EQ(again.at(3), number);
    EXPECT_TRUE(poll(again.at(2)).contains(QStringLiteral("没有收到短信")));
    // The new take releases the earlier order, so the number does not have two open orders at
    // once.
    EXPECT_EQ(service.state().order(first.at(2))->state, Order::State::Released);

    // Nobody else can have it meanwhile.
    const Credentials merchant{DemoData::MerchantUser, DemoData::MerchantPassword};
    // The second account is refused because the new order of the first account still holds the
    // number.
    EXPECT_EQ(
        text(ports::NumberServers[0], QStringLiteral("/yh_qh/"), numberKeys(QStringLiteral("1001"), number), merchant),
        QStringLiteral("0|该号码正在使用中"));

    // Blacklisting ends the hold as well: the next attempt is answered with the blacklist message,
    // not with the one for a number in use.
    EXPECT_EQ(text(107, QStringLiteral("/yh_lh/"), numberKeys(QStringLiteral("1001"), number)),
              QStringLiteral("拉黑成功"));
    EXPECT_EQ(text(ports::NumberServers[0], QStringLiteral("/yh_qh/"), numberKeys(QStringLiteral("1001"), number)),
              QStringLiteral("0|该号码已被您拉黑"));
    // Five digits are not a mobile number, and the reply says so instead of reporting the number
    // as unavailable.
    EXPECT_EQ(text(ports::NumberServers[0], QStringLiteral("/yh_qh/"),
                   numberKeys(QStringLiteral("1001"), QStringLiteral("12345"))),
              QStringLiteral("0|号码格式错误"));
    // One SMS, one charge.
    EXPECT_EQ(balance(), QStringLiteral("99.50"));
}

// A sending project has two stages: the service accepts a text to send from the taken number, and
// later the poll reports whether the sending worked. Both stages can say "成功", so the checks keep
// them apart.
TEST_F(Numbers, SendingProjectReportsTheSendResult)
{
    // Submits a text: `number` is the taken number it goes out from, `to` is the number it is sent
    // to.
    const auto sendFrom = [&](const QString& project, const QString& number, const QString& to,
                              const QString& content) {
        return text(1780, QStringLiteral("/fdx_tj/"),
                    {{QStringLiteral("id"), project},
                     {QStringLiteral("send"), to},
                     {QStringLiteral("phone"), number},
                     {QStringLiteral("content"), content}});
    };
    // Here the take has no `filter` key at all and mostly empty options, and it must still be
    // accepted.
    const Fields taken = take(DemoData::SendingProjectId, {{QStringLiteral("operator"), QString()},
                                                           {QStringLiteral("region"), QString()},
                                                           {QStringLiteral("card"), QString()},
                                                           {QStringLiteral("loop"), QStringLiteral("1")}});
    ASSERT_EQ(taken.at(1), QStringLiteral("1"));
    const QString order = taken.at(2);
    const QString number = taken.at(3);
    EXPECT_TRUE(poll(order).contains(QStringLiteral("没有收到短信")));

    // Each of the three refused calls has one thing wrong: the destination, a text of blanks only,
    // or a project the number was not taken for. The fourth call corrects all of them and is
    // accepted.
    EXPECT_FALSE(sendFrom(DemoData::SendingProjectId, number, QStringLiteral("10086"), QStringLiteral("解绑"))
                     .contains(QStringLiteral("成功")));
    EXPECT_FALSE(sendFrom(DemoData::SendingProjectId, number, QStringLiteral("10690000456"), QStringLiteral("   "))
                     .contains(QStringLiteral("成功")));
    EXPECT_FALSE(sendFrom(DemoData::PlainProjectId, number, QStringLiteral("10690000456"), QStringLiteral("解绑"))
                     .contains(QStringLiteral("成功")));
    EXPECT_TRUE(sendFrom(DemoData::SendingProjectId, number, QStringLiteral("10690000456"), QStringLiteral("解绑 123"))
                    .contains(QStringLiteral("成功")));
    // Acceptance alone does not end the wait; the poll keeps its waiting text until the result is
    // in.
    const QString pending = poll(order);
    EXPECT_TRUE(pending.contains(QStringLiteral("没有收到短信")) && !pending.contains(QLatin1Char('|')));
    // The text must arrive whole, with its blank and its Chinese characters, after travelling
    // through the URL.
    EXPECT_EQ(service.state().order(order)->sentContent, QStringLiteral("解绑 123"));

    ASSERT_TRUE(service.state().deliverSmsNow(order));
    const Fields result(poll(order));
    EXPECT_EQ(result.at(1), QStringLiteral("1"));
    EXPECT_TRUE(result.at(3).contains(QStringLiteral("成功")));
    // A successful send costs 1.00 in this project: 100.00 becomes 99.00.
    EXPECT_EQ(balance(), QStringLiteral("99.00"));

    // A project whose send-to number refuses: the result reads "失败" and costs nothing.
    const Fields refused = take(DemoData::FailingSendProjectId);
    ASSERT_EQ(refused.at(1), QStringLiteral("1"));
    // This send is accepted too; the failure shows only in the result polled afterwards.
    ASSERT_TRUE(
        sendFrom(DemoData::FailingSendProjectId, refused.at(3), QStringLiteral("10690000789"), QStringLiteral("TD"))
            .contains(QStringLiteral("成功")));
    ASSERT_TRUE(service.state().deliverSmsNow(refused.at(3)));
    EXPECT_TRUE(Fields(poll(refused.at(2))).at(3).contains(QStringLiteral("失败")));
    EXPECT_EQ(balance(), QStringLiteral("99.00"));
}

// A number of a sending project can also receive a text before anything is sent. Such an SMS is
// shown in the usual reply form but is free, and the result of a later send takes its place.
TEST_F(Numbers, SendingProjectNumberReceivesAnSms)
{
    const auto sendFrom = [&](const QString& number, const QString& content) {
        return text(1780, QStringLiteral("/fdx_tj/"),
                    {{QStringLiteral("id"), DemoData::SendingProjectId},
                     {QStringLiteral("send"), QStringLiteral("10690000123")},
                     {QStringLiteral("phone"), number},
                     {QStringLiteral("content"), content}});
    };
    const Fields taken = take(DemoData::SendingProjectId);
    ASSERT_EQ(taken.at(1), QStringLiteral("1"));
    const QString order = taken.at(2);
    const QString sms = QStringLiteral("【山海银行】请回复 确认 完成解绑");

    // The SMS shows until the result of a send comes, and costs nothing.
    ASSERT_TRUE(service.state().receiveSmsNow(taken.at(3), sms));
    EXPECT_EQ(poll(order), QStringLiteral("1|") + order + QLatin1Char('|') + sms);
    ASSERT_TRUE(sendFrom(taken.at(3), QStringLiteral("确认")).contains(QStringLiteral("成功")));
    // The send is accepted but has no result yet, so the received SMS is still what the poll
    // gives.
    EXPECT_EQ(Fields(poll(order)).at(3), sms);
    EXPECT_EQ(balance(), QStringLiteral("100.00"));
    ASSERT_TRUE(service.state().deliverSmsNow(order));
    EXPECT_EQ(Fields(poll(order)).at(3), QStringLiteral("短信发送成功"));

    // A receiving project's number gets its SMS through deliverSmsNow only.
    const Fields receiving = take(DemoData::PlainProjectId);
    // The refused call must also leave the order waiting, which the next poll confirms.
    EXPECT_FALSE(service.state().receiveSmsNow(receiving.at(2), sms));
    EXPECT_TRUE(poll(receiving.at(2)).contains(QStringLiteral("没有收到短信")));

    // A project with an SMS of its own sends it to the number the SMS delay after the take.
    service.state().setSmsDelay(std::chrono::milliseconds(0));
    // With a delay of zero the project's own SMS is due by the first poll, so no waiting loop is
    // needed.
    const Fields own = take(QStringLiteral("2002"));
    ASSERT_EQ(own.at(1), QStringLiteral("1"));
    const QString ownSms = Fields(poll(own.at(2))).at(3);
    EXPECT_TRUE(ownSms.startsWith(QStringLiteral("【星河通信】"))) << ownSms.toStdString();
    // A send result would contain one of these two words; their absence shows that the text is the
    // SMS and not a result.
    EXPECT_FALSE(ownSms.contains(QStringLiteral("成功")) || ownSms.contains(QStringLiteral("失败")));
}
