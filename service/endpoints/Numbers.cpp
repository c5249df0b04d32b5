// Taking numbers, polling for their SMS, releasing and blacklisting them, and sending an SMS from
// a number of a sending project.
#include "Endpoints.h"

#include "service/Dispatcher.h"
#include "service/NumberPool.h"
#include "service/OrderBook.h"
#include "service/ServicePorts.h"
#include "service/ServiceState.h"

#include <chrono>

namespace lanque::service {
namespace {

// The longest SMS the service sends for a user.
constexpr int MaxSendLength = 200;

using Clock = Order::Clock;

// Scans the orders of every user and counts the active ones of this user; take compares the result
// with maxHeldNumbers.
int heldNumbers(const ServiceData& data, const QString& user)
{
    int count = 0;
    for (const auto& [id, order] : data.orders)
        count += order.user == user && order.isActive() ? 1 : 0;
    return count;
}

// Entries pair a project with a number, so a number the user blacklisted for one project can still
// be taken for another.
bool isBlacklisted(const ServiceData& data, const QString& user, const QString& projectId, const QString& number)
{
    const auto it = data.blacklist.find(user);
    return it != data.blacklist.end() && it->second.count({projectId, number}) > 0;
}

// The distribution includes both bounds, so size - 3 drops the last two entries: a list of 10
// gives indexes 0 to 7. The list must hold at least three regions. The random generator is shared,
// so this has to run under the state's lock.
QString randomProvince(ServiceData& data)
{
    const QStringList& regions = NumberPool::regions();
    // 澳门 and 香港 close the list and have no mainland numbers.
    std::uniform_int_distribution<qsizetype> pick(0, regions.size() - 3);
    return regions.at(pick(data.random));
}

// "180.189" -> {"180", "189"}; pieces that are not digits are ignored.
QStringList filterPrefixes(const QString& filter)
{
    QStringList result;
    for (const QString& piece : filter.split(QLatin1Char('.'))) {
        const QString trimmed = piece.trimmed();
        bool digits = !trimmed.isEmpty();
        // isDigit also accepts digits of other scripts, such as full-width ones; the bound of 128
        // keeps ASCII digits only. "180..18x" gives just {"180"}, and an empty filter gives an
        // empty list.
        for (const QChar c : trimmed)
            digits = digits && c.isDigit() && c.unicode() < 128;
        if (digits)
            result.append(trimmed);
    }
    return result;
}

// Success "1|order|number"; every refusal "0|" + message.
QString take(ServiceData& data, const ServiceRequest& request)
{
    const QString user = request.userName();
    const QString projectId = request.value(QStringLiteral("id"));
    OrderBook book(data);
    const Project* project = book.project(projectId);
    if (!project)
        return QStringLiteral("0|项目不存在");
    // The limit itself is allowed: with a limit of 5, the fifth number is granted while four are
    // held and the sixth is refused.
    if (heldNumbers(data, user) >= data.maxHeldNumbers)
        return QStringLiteral("0|您占用的号码过多，请先释放号码");
    // at() throws for a user without an account, so this relies on the endpoint being registered
    // for signed-in users.
    const qint64 balance = data.accounts.at(user).balanceCents;
    qint64 available = balance - book.reservedCents(user);

    QString number;
    QString province;
    Order* previous = nullptr;
    if (request.has(QStringLiteral("phone"))) {
        // A designated number: a number of the user's choice, or one of his own taken again for
        // a further SMS.
        number = request.value(QStringLiteral("phone"));
        if (!NumberPool::isMobileNumber(number))
            return QStringLiteral("0|号码格式错误");
        if (isBlacklisted(data, user, projectId, number))
            return QStringLiteral("0|该号码已被您拉黑");
        // The lookup covers all users. Another user's order is a refusal; the user's own is
        // remembered in previous and released only once every check below has passed.
        previous = book.activeOrderForNumber(number);
        if (previous && previous->user != user)
            return QStringLiteral("0|该号码正在使用中");
        // A waiting order of his own is about to be replaced, so its price no longer counts
        // against him. With a balance of 100, 100 reserved and a price of 100, available goes from
        // 0 back to 100 and the number can be taken again.
        if (previous && previous->state == Order::State::Waiting)
            if (const Project* held = book.project(previous->projectId))
                available += held->priceCents;
        // A province already recorded for the number wins over the one derived from its digits.
        const auto known = data.provinces.find(number);
        province = known != data.provinces.end() ? known->second : NumberPool::provinceOf(number);
    } else {
        const auto prefixes =
            NumberPool::prefixes(request.value(QStringLiteral("operator")), request.value(QStringLiteral("card")));
        const QString loop = request.value(QStringLiteral("loop"));
        if (!prefixes || (loop != QLatin1String("1") && loop != QLatin1String("2")))
            return QStringLiteral("0|参数错误");
        const QString region = request.value(QStringLiteral("region"));
        if (!region.isEmpty() && !NumberPool::regions().contains(region))
            return QStringLiteral("0|暂无该地区号码");
        // Loop "1" leaves out numbers that the user's history already has for this project; "2"
        // lets them come up again.
        const bool skipDone = loop == QLatin1String("1");
        const auto& history = data.history[user];
        // The predicate is what keeps a drawn number from having a second active order, whoever
        // holds the first. An empty result means that no number was found.
        number = NumberPool::draw(
            data.random, *prefixes, filterPrefixes(request.value(QStringLiteral("filter"))), [&](const QString& n) {
                return !book.activeOrderForNumber(n) && !isBlacklisted(data, user, projectId, n) &&
                       !(skipDone && history.count({projectId, n}));
            });
        if (number.isEmpty())
            return QStringLiteral("0|暂无符合条件的号码");
        // The region takes no part in the draw; it only becomes the province passed on with the
        // order.
        province = region.isEmpty() ? randomProvince(data) : region;
    }
    // Compared only now, because available may have grown by the price of the order being
    // replaced. An exact match is enough.
    if (available < project->priceCents)
        return QStringLiteral("0|余额不足，请充值");
    // Comes after the last refusal, so a failed attempt leaves the old order running, and before
    // open, so the number never has two active orders.
    if (previous)
        previous->state = Order::State::Released;
    const Order& order = book.open(user, *project, number, province, Clock::now());
    return QStringLiteral("1|") + order.id + QLatin1Char('|') + order.number;
}

// "1|order|SMS" once the SMS (or a send result) has come, and for a sending project also while
// an SMS its number received waits for the send result; until then a progress text without "|"
// that contains "没有收到短信", since the client keeps polling only while it does.
QString poll(ServiceData& data, const ServiceRequest& request)
{
    // An order of another user gets the same answer as an unknown one, so a reply does not reveal
    // that the order exists.
    const auto it = data.orders.find(request.value(QStringLiteral("order")));
    if (it == data.orders.end() || it->second.user != request.userName())
        return QStringLiteral("订单不存在");
    Order& order = it->second;
    OrderBook book(data);
    const auto now = Clock::now();
    // Settling can change the order, so it must come before the state is read. The same moment
    // serves for the waiting time below.
    book.settle(order, now);
    switch (order.state) {
    case Order::State::Arrived:
        return QStringLiteral("1|") + order.id + QLatin1Char('|') + order.arrivedText;
    case Order::State::Released:
        return QStringLiteral("号码已释放");
    case Order::State::Blacklisted:
        return QStringLiteral("号码已拉黑");
    case Order::State::Waiting:
        break;
    }
    const Project* project = book.project(order.projectId);
    // The state stays Waiting here: the received SMS is handed out while the send result is still
    // due. A project that is no longer found is treated as a receiving one.
    if (project && project->isSending() && !order.receivedSms.isEmpty())
        return QStringLiteral("1|") + order.id + QLatin1Char('|') + order.receivedSms;
    if (project && project->isSending())
        return order.sendPending ? QStringLiteral("没有收到短信，正在等待发送结果")
                                 : QStringLiteral("没有收到短信，请先发送短信");
    // The cast cuts to whole seconds, so 5.9 seconds are shown as 5.
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(now - order.takenAt).count();
    return QStringLiteral("没有收到短信，请稍后再试（已等待%1秒）").arg(waited);
}

// Shared by releasing and blacklisting, which differ in the final state and the texts. The order
// stays in data.orders, so poll can still report how it ended; a second call finds no active order
// and fails.
QString endOrder(ServiceData& data, const ServiceRequest& request, Order::State end)
{
    const bool blacklist = end == Order::State::Blacklisted;
    const QString user = request.userName();
    const QString projectId = request.value(QStringLiteral("id"));
    const QString number = request.value(QStringLiteral("phone"));
    Order* order = OrderBook(data).activeOrder(user, projectId, number);
    if (!order)
        return blacklist ? QStringLiteral("拉黑失败，号码不存在或已释放")
                         : QStringLiteral("释放失败，号码不存在或已释放");
    order->state = end;
    // Stored in the same project and number order that isBlacklisted looks up.
    if (blacklist)
        data.blacklist[user].insert({projectId, number});
    return blacklist ? QStringLiteral("拉黑成功") : QStringLiteral("释放成功");
}

QString send(ServiceData& data, const ServiceRequest& request)
{
    const QString projectId = request.value(QStringLiteral("id"));
    const QString sendTo = request.value(QStringLiteral("send"));
    const QString content = request.value(QStringLiteral("content"));
    OrderBook book(data);
    const Project* project = book.project(projectId);
    if (!project)
        return QStringLiteral("发送失败，项目不存在");
    if (!project->isSending())
        return QStringLiteral("发送失败，该项目不是发短信项目");
    Order* order = book.activeOrder(request.userName(), projectId, request.value(QStringLiteral("phone")));
    if (!order)
        return QStringLiteral("发送失败，号码不存在或已释放");
    // Only destinations listed by the project are accepted, so a user cannot send to a number of
    // his choice.
    if (!project->sendTo.contains(sendTo))
        return QStringLiteral("发送失败，发送号码错误");
    if (content.trimmed().isEmpty())
        return QStringLiteral("发送失败，发送内容不能为空");
    // The size counts UTF-16 units of the untrimmed text: 200 pass, 201 do not.
    if (content.size() > MaxSendLength)
        return QStringLiteral("发送失败，发送内容过长");
    // One send at a time while the order waits; a pending flag on an order in another state does
    // not block.
    if (order->sendPending && order->state == Order::State::Waiting)
        return QStringLiteral("发送失败，上一条短信正在发送中");
    // Only hands the SMS over; the result reaches the client through poll.
    book.submitSend(*order, sendTo, content, Clock::now());
    return QStringLiteral("提交成功，请等待发送结果");
}

// Runs one of the functions above under the state's lock.
EndpointHandler locked(QString (*work)(ServiceData&, const ServiceRequest&))
{
    // The handler outlives this call, so the function pointer is captured by value. The lock is
    // held until the reply text is built, which keeps references into the data valid throughout
    // work.
    return [work](const ServiceRequest& request, ServiceState& state) {
        return EndpointReply::text(state.locked([&](ServiceData& data) { return work(data, request); }));
    };
}

} // namespace

void registerNumberEndpoints(Dispatcher& dispatcher)
{
    dispatcher.add(
        {"/yh_qh/", {ports::NumberServers.begin(), ports::NumberServers.end()}, Access::SignedIn, true, locked(take)});
    dispatcher.add(
        {"/yh_qm/", {ports::CodeServers.begin(), ports::CodeServers.end()}, Access::SignedIn, false, locked(poll)});
    // Lambdas without captures convert to the plain function pointer that locked expects, which is
    // how the end state is fixed for each endpoint.
    dispatcher.add({"/yh_sf/", {107}, Access::SignedIn, false, locked([](ServiceData& d, const ServiceRequest& r) {
                        return endOrder(d, r, Order::State::Released);
                    })});
    dispatcher.add({"/yh_lh/", {107}, Access::SignedIn, false, locked([](ServiceData& d, const ServiceRequest& r) {
                        return endOrder(d, r, Order::State::Blacklisted);
                    })});
    dispatcher.add({"/fdx_tj/", {1780}, Access::SignedIn, false, locked(send)});
}

} // namespace lanque::service
