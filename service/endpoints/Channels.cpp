// The alternative channels served here: channel 2 and its exclusive projects on 18906, channel 6
// on 18907, channel 4 with its shared exclusive projects on 18903, channel 3 on 18902, the keyword
// channels on 18905 (home numbers) and 19001 (foreign numbers), and their notices on 82. The SMS
// of a taken number arrives after the service's SMS delay.
#include "Endpoints.h"

#include "service/Dispatcher.h"
#include "service/NumberPool.h"
#include "service/ServiceState.h"

#include <algorithm>
#include <optional>
#include <random>

namespace lanque::service {
namespace {

// An order remembers the basePort of the request that opened it, and polls and releases compare
// it, so a number taken on one channel cannot be polled or released on another.
constexpr int Channel2Port = 18906;
constexpr int Channel6Port = 18907;
constexpr int Channel4Port = 18903;
constexpr int Channel3Port = 18902;
constexpr int DomesticPort = 18905;
constexpr int ForeignPort = 19001;

const QString Waiting = QStringLiteral("正在获取短信,请稍后...");
// Separates the records of the text lists: card types, exclusive projects and the exclusive
// keyword search.
const QString Marker = QStringLiteral("</br>");
const QString NotReleased = QStringLiteral("释放失败,号码不存在");

using Clock = ChannelOrder::Clock;

// Backslashes are doubled before quotes are escaped. In the other order the backslash put before a
// quote would itself be doubled: a"b must become a\"b, not a\\"b.
QString jsonText(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// {"code":0,"list":[{"project_id":"5001","project_name":"...","price":0.80}, ...]}
EndpointReply search(const ServiceRequest& request, ServiceState& state)
{
    const QString keyword = request.value(QStringLiteral("ss"));
    return EndpointReply::text(state.locked([&](const ServiceData& data) -> QString {
        // Names are compared without quotes and blanks, while the reply carries them unchanged.
        // The keyword is used as sent, and an empty one matches every project.
        QStringList items;
        for (const ChannelProject& project : data.channels.projects)
            if (QString(project.name).remove(QLatin1Char('"')).remove(QLatin1Char(' ')).contains(keyword))
                items.append(QStringLiteral("{\"project_id\":") + jsonText(project.id) +
                             QStringLiteral(",\"project_name\":") + jsonText(project.name) +
                             QStringLiteral(",\"price\":") + project.priceJson + QLatin1Char('}'));
        // With no match the list is an empty array and the code stays 0. The price is inserted
        // without quotes, so priceJson must already hold a valid JSON number.
        return QStringLiteral("{\"code\":0,\"list\":[") + items.join(QLatin1Char(',')) + QStringLiteral("]}");
    }));
}

// Returns a pointer into the given vector, or null for an unknown id; it is good only while the
// lock is held and the vector does not change.
const ChannelProject* findProject(const std::vector<ChannelProject>& projects, const QString& id)
{
    for (const ChannelProject& project : projects)
        if (project.id == id)
            return &project;
    return nullptr;
}

// The SMS text of a project a take may ask for; nothing when there is no such project.
std::optional<QString> takeableSms(const ServiceData& data, const QString& id, bool exclusive)
{
    // An ordinary project has its own SMS text. Since the result is optional, a project with an
    // empty text can still be taken, whereas an unknown one cannot.
    if (!exclusive) {
        const ChannelProject* project = findProject(data.channels.projects, id);
        return project ? std::optional<QString>(project->sms) : std::nullopt;
    }
    // An exclusive project has no text of its own here and borrows that of its owner in
    // exclusiveKeywordProjects. If the owner is missing, the project counts as not existing.
    for (const ExclusiveProject& project : data.channels.exclusiveProjects)
        if (project.id == id)
            if (const ChannelProject* owner =
                    findProject(data.channels.exclusiveKeywordProjects, project.ownerProjectId))
                return owner->sms;
    return std::nullopt;
}

// Looks across all users and channels, so a number has at most one open order in the whole
// service. Released orders stay in the map but no longer block their number.
bool numberHeld(const ServiceData& data, const QString& number)
{
    for (const auto& [id, order] : data.channels.orders)
        if (order.number == number && !order.released)
            return true;
    return false;
}

// A fresh number that no open order holds: a mainland mobile number, or the card type's prefix
// followed by random digits.
QString freshNumber(ServiceData& data, const ChannelCardType* type = nullptr)
{
    // Both ways of finding a number below apply this same test, which is why openOrder does not
    // repeat it for a fresh number.
    const auto usable = [&data](const QString& n) { return !numberHeld(data, n); };
    if (!type)
        return NumberPool::draw(data.random, NumberPool::prefixes({}, {}).value_or(QStringList()), {}, usable);
    std::uniform_int_distribution<int> digit(0, 9);
    // The attempts are limited so that a card type whose numbers are nearly all held ends with an
    // empty string instead of looping forever; openOrder turns that into a refusal.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString number = type->prefix;
        // The digits field is the length of the whole number, prefix included: prefix "170" with
        // 11 digits gets 8 random ones. A prefix that is already long enough gets none, so each
        // attempt then yields the same number.
        while (number.size() < type->digits)
            number += QChar(QLatin1Char(static_cast<char>('0' + digit(data.random))));
        if (usable(number))
            return number;
    }
    return {};
}

// Opens an order for a number (the designated one, else a fresh one); the refusal text when the
// number cannot be had.
struct Opened {
    // Filled only when order is null. Otherwise order points at the entry stored in the map, so
    // what the caller sets through it is kept.
    QString refusal;
    ChannelOrder* order = nullptr;
};
// Checks or draws the number, then stores an order with its id, user, port, number and arrival
// time. Each caller adds the SMS text and any project or keyword before its locked callback ends,
// so a poll never sees a half-filled order.
Opened openOrder(ServiceData& data, const ServiceRequest& request, const QString& designated, bool mainlandOnly,
                 const ChannelCardType* type = nullptr)
{
    QString number = designated;
    if (!number.isEmpty()) {
        const bool digits = std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); });
        // Channels 2, 4 and 6 ask for a mainland mobile number; channel 3 and the keyword channels
        // accept any run of digits, so "+44" fails on the plus sign.
        if (mainlandOnly ? !NumberPool::isMobileNumber(number) : !digits)
            return {QStringLiteral("号码格式错误"), nullptr};
        if (numberHeld(data, number))
            return {QStringLiteral("该号码已被占用"), nullptr};
    } else {
        number = freshNumber(data, type);
        if (number.isEmpty())
            return {QStringLiteral("暂无可用号码"), nullptr};
    }
    ChannelOrder order;
    // The counter moves only once a number has been found, so refused takes use up no order id.
    order.id = QString::number(data.channels.nextOrderNumber++);
    order.user = request.userName();
    order.basePort = request.basePort;
    order.number = number;
    // A negative delay sets no arrival time, and arrivesAt keeps the value ChannelOrder starts
    // with.
    if (data.smsDelay.count() >= 0)
        order.arrivesAt = Clock::now() + data.smsDelay;
    // The pointer handed back must refer to the entry in the map, not to the local order, which
    // ends with this function.
    ChannelOrder& stored = data.channels.orders[order.id];
    stored = order;
    return {{}, &stored};
}

// Yields six digits with leading zeros: 42 gives "000042" and 1234567 gives "234567". After 999999
// the codes begin again at "000000".
QString nextCode(ServiceData& data)
{
    return QString::number(data.channels.nextCode++ % 1000000).rightJustified(6, QLatin1Char('0'));
}

EndpointReply take(const ServiceRequest& request, ServiceState& state, bool exclusive)
{
    const QString projectId = request.value(QStringLiteral("itemid"));
    const QString designated = request.value(QStringLiteral("phone"));
    return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
        // The project is settled before a number is sought, so an unknown project neither opens an
        // order nor occupies a number.
        const std::optional<QString> sms = takeableSms(data, projectId, exclusive);
        if (!sms)
            return QStringLiteral("项目不存在");
        const Opened opened = openOrder(data, request, designated, true);
        if (!opened.order)
            return opened.refusal;
        ChannelOrder& order = *opened.order;
        // The poll id is the project id with "9" in front: a take for 5001 answers 95001. The
        // client must poll with that id, since poll compares it exactly.
        order.pollProjectId = QStringLiteral("9") + projectId;
        order.sms = *sms;
        return QStringLiteral("获取成功|") + order.pollProjectId + QLatin1Char('|') + order.number + QLatin1Char('|') +
               order.id;
    }));
}

// Channel 4: "获取成功|number|order" for an ordinary project (with an operator) or a shared
// exclusive project; the poll names the project it was taken for.
EndpointReply channel4Take(const ServiceRequest& request, ServiceState& state, bool exclusive)
{
    const QString projectId = request.value(QStringLiteral("project_id"));
    const QString designated = request.value(QStringLiteral("phone_num"));
    return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
        // Unlike take, the exclusive case searches sharedProjects and finds the owner among the
        // ordinary projects. If either lookup fails, sms stays empty and the project is refused.
        std::optional<QString> sms;
        if (!exclusive) {
            if (const ChannelProject* project = findProject(data.channels.projects, projectId))
                sms = project->sms;
        } else {
            for (const ExclusiveProject& shared : data.channels.sharedProjects)
                if (shared.id == projectId)
                    if (const ChannelProject* owner = findProject(data.channels.projects, shared.ownerProjectId))
                        sms = owner->sms;
        }
        if (!sms)
            return QStringLiteral("项目不存在");
        const Opened opened = openOrder(data, request, designated, true);
        if (!opened.order)
            return opened.refusal;
        // No "9" is put in front on this channel: a take for 5001 is polled with 5001, and the
        // reply therefore leaves the project out.
        opened.order->pollProjectId = projectId;
        opened.order->sms = *sms;
        return QStringLiteral("获取成功|") + opened.order->number + QLatin1Char('|') + opened.order->id;
    }));
}

// The open order of the user's number at this address.
ChannelOrder* heldOrder(ServiceData& data, const ServiceRequest& request, const QString& number)
{
    // User and port must match as well as the number, so another user's order looks the same as
    // none. Released orders are passed over, and because openOrder refuses held numbers there is
    // at most one match.
    for (auto& [id, order] : data.channels.orders)
        if (!order.released && order.number == number && order.user == request.userName() &&
            order.basePort == request.basePort)
            return &order;
    return nullptr;
}

// A release that names only the number ("phone_num" on channel 4, "phone" on channel 3 and the
// keyword channels), answered with the channel's own words.
EndpointHandler releaseByNumber(const QString& key, const QString& released, const QString& unknown)
{
    // The texts are captured by value because the handler lives on after this function returns;
    // references to the temporary strings of the registration would dangle.
    return [key, released, unknown](const ServiceRequest& request, ServiceState& state) {
        return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
            ChannelOrder* order = heldOrder(data, request, request.value(key));
            if (!order)
                return unknown;
            // The order is only marked, not erased. The number can be taken again from now on, and
            // a second release of it gets the "unknown" answer.
            order->released = true;
            return released;
        }));
    };
}

// Channel 3 speaks its own protocol: a take answers the number itself or "ERROR:" and a reason;
// a poll answers "number|SMS" once the SMS has come (the SMS begins with the keyword of the
// poll), and a release "SUCCESS".
EndpointReply channel3Take(const ServiceRequest& request, ServiceState& state)
{
    const QString designated = request.value(QStringLiteral("phone"));
    return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
        // This channel has no projects and no card types: a designated number needs only digits,
        // and a fresh one is a mainland mobile number.
        const Opened opened = openOrder(data, request, designated, false);
        if (!opened.order)
            return QStringLiteral("ERROR:") + opened.refusal;
        // The text is made at the take, so repeated polls return the same code. The keyword is not
        // known yet; channel3Poll puts it in front.
        opened.order->sms = QStringLiteral("验证码") + nextCode(data) + QStringLiteral("，5分钟内有效。");
        return opened.order->number;
    }));
}

EndpointReply channel3Poll(const ServiceRequest& request, ServiceState& state)
{
    const QString keyword = request.value(QStringLiteral("keyWord"));
    return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
        const ChannelOrder* order = heldOrder(data, request, request.value(QStringLiteral("phone")));
        // A number that was never taken, was released, or belongs to another user gets the same
        // error.
        if (!order)
            return QStringLiteral("ERROR:号码不存在");
        if (Clock::now() < order->arrivesAt)
            return QStringLiteral("暂未收到短信");
        // For the keyword 快手 and code 000042 the answer is the number, then
        // "|【快手】验证码000042，5分钟内有效。". The order is left unchanged, so the poll can be repeated and
        // may even name another keyword.
        return order->number + QLatin1Char('|') + QStringLiteral("【") + keyword + QStringLiteral("】") + order->sms;
    }));
}

// The keyword channels: card types on "/jmss/"; a take answers "获取成功|number", a poll
// "获取成功|SMS" once the SMS (with the keyword of the take) has come.
EndpointReply cardTypes(const ServiceRequest& request, ServiceState& state)
{
    return EndpointReply::text(state.locked([&](const ServiceData& data) -> QString {
        QStringList names;
        // The port's prompt, if it has one, goes ahead of the card types, so a prompt P with types
        // A and B gives "P</br>A</br>B". A port with neither gives an empty text.
        const auto prompt = data.channels.cardTypePrompts.find(request.basePort);
        if (prompt != data.channels.cardTypePrompts.end())
            names.append(prompt->second);
        const auto it = data.channels.cardTypes.find(request.basePort);
        if (it != data.channels.cardTypes.end())
            for (const ChannelCardType& type : it->second)
                names.append(type.name);
        return names.join(Marker);
    }));
}

EndpointReply keywordTake(const ServiceRequest& request, ServiceState& state, bool designated)
{
    const QString keyword = request.value(QStringLiteral("keywords"));
    const QString cardType = request.value(QStringLiteral("cardType"));
    // The path decides, not the parameter: a plain take ignores "number" even when the client
    // sends it.
    const QString number = designated ? request.value(QStringLiteral("number")) : QString();
    return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
        if (keyword.isEmpty())
            return QStringLiteral("请填写关键字");
        // openOrder reads an empty number as a wish for a fresh one, so without this test a
        // designated take would hand out a random number.
        if (designated && number.isEmpty())
            return QStringLiteral("请填写号码");
        const auto it = data.channels.cardTypes.find(request.basePort);
        // Also guards the call to front() below, which needs at least one card type.
        if (it == data.channels.cardTypes.end() || it->second.empty())
            return QStringLiteral("暂无可用号码");
        // No card type chosen takes the first.
        const ChannelCardType* type = &it->second.front();
        for (const ChannelCardType& known : it->second)
            if (known.name == cardType)
                type = &known;
        // The loop leaves the first type in place when nothing matches, so a differing name here
        // means the requested type is unknown. With types A and B, asking for "C" keeps A, and A
        // is not "C".
        if (!cardType.isEmpty() && type->name != cardType)
            return QStringLiteral("卡类型不存在");
        // The card type shapes fresh numbers only; a designated number is not compared with its
        // prefix or length.
        const Opened opened = openOrder(data, request, number, false, type);
        if (!opened.order)
            return opened.refusal;
        opened.order->keyword = keyword;
        // The keyword is written into the text at the take, so the later poll needs only the
        // number. nextCode runs after the order is open, and a refused take uses up no code.
        opened.order->sms = QStringLiteral("【") + keyword + QStringLiteral("】验证码") + nextCode(data) +
                            QStringLiteral("，请勿泄露。");
        return QStringLiteral("获取成功|") + opened.order->number;
    }));
}

EndpointReply keywordPoll(const ServiceRequest& request, ServiceState& state)
{
    return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
        const ChannelOrder* order = heldOrder(data, request, request.value(QStringLiteral("phone")));
        if (!order)
            return QStringLiteral("号码不存在或已释放");
        // Asked only of an open order, since heldOrder has already passed over released ones.
        if (Clock::now() < order->arrivesAt)
            return QStringLiteral("正在等待短信...");
        return QStringLiteral("获取成功|") + order->sms;
    }));
}

EndpointReply poll(const ServiceRequest& request, ServiceState& state)
{
    return EndpointReply::text(state.locked([&](const ServiceData& data) -> QString {
        // The order id finds the entry, and then user, port, poll project and number must all
        // agree. Any mismatch gets the same answer as a missing order, so the reply does not
        // reveal that the id exists.
        const auto it = data.channels.orders.find(request.value(QStringLiteral("order")));
        if (it == data.channels.orders.end() || it->second.user != request.userName() ||
            it->second.basePort != request.basePort ||
            it->second.pollProjectId != request.value(QStringLiteral("project_id")) ||
            it->second.number != request.value(QStringLiteral("phone_num")))
            return QStringLiteral("订单不存在");
        // Tested before the arrival time, so a released order is reported as released even if its
        // SMS was still due.
        if (it->second.released)
            return QStringLiteral("号码已释放");
        if (Clock::now() < it->second.arrivesAt)
            return Waiting;
        return QStringLiteral("获取成功|") + it->second.sms;
    }));
}

EndpointReply release(const ServiceRequest& request, ServiceState& state)
{
    const QString projectId = request.value(QStringLiteral("project_id"));
    const QString number = request.value(QStringLiteral("phone_num"));
    return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
        // The request has no order id, so the order is found by number, user, port and project.
        // For an order taken for 5001 and stored with 95001, both "5001" and "95001" are accepted.
        for (auto& [id, order] : data.channels.orders) {
            if (order.released || order.number != number || order.user != request.userName() ||
                order.basePort != request.basePort)
                continue;
            // The channel window sends the project it took for, the exclusive window the poll
            // project of the take reply.
            if (QStringLiteral("9") + projectId != order.pollProjectId && projectId != order.pollProjectId)
                continue;
            order.released = true;
            return QStringLiteral("释放成功");
        }
        return QStringLiteral("释放失败,号码不存在");
    }));
}

// Records "[6001]快手专区 - 价格：0.90" separated by "</br>".
EndpointReply exclusiveKeywordSearch(const ServiceRequest& request, ServiceState& state)
{
    // Here the name is compared as stored, blanks included, unlike in search. An empty keyword
    // lists all these projects.
    const QString keyword = request.value(QStringLiteral("ss"));
    return EndpointReply::text(state.locked([&](const ServiceData& data) -> QString {
        QStringList records;
        for (const ChannelProject& project : data.channels.exclusiveKeywordProjects)
            if (project.name.contains(keyword))
                records.append(QLatin1Char('[') + project.id + QLatin1Char(']') + project.name +
                               QStringLiteral(" - 价格：") + project.priceJson);
        return records.isEmpty() ? QStringLiteral("未找到相关项目") : records.join(Marker);
    }));
}

// The exclusive projects under a project, as records "[7001]《快手专属A》 共享商UID:10086"
// separated by "</br>": channel 2's exclusive window asks with "ss", channel 4 with "id".
EndpointHandler exclusiveList(const QString& key, std::vector<ExclusiveProject> ChannelData::*projects,
                              const QString& none)
{
    // The pointer to member picks which list of ChannelData is read, so one handler serves both
    // channels. It is applied to the data under the lock at each request and therefore shows the
    // current list.
    return [key, projects, none](const ServiceRequest& request, ServiceState& state) {
        const QString owner = request.value(key);
        return EndpointReply::text(state.locked([&](const ServiceData& data) -> QString {
            QStringList records;
            for (const ExclusiveProject& project : data.channels.*projects)
                if (project.ownerProjectId == owner)
                    records.append(QLatin1Char('[') + project.id + QStringLiteral("]《") + project.name +
                                   QStringLiteral("》 共享商UID:") + project.sharerUid);
            return records.isEmpty() ? none : records.join(Marker);
        }));
    };
}

EndpointHandler notice(const QString& path)
{
    // Looks the text up at each request, so a changed notice shows at once; a path without a
    // notice answers with an empty text.
    return [path](const ServiceRequest&, ServiceState& state) {
        return EndpointReply::text(state.locked([&](const ServiceData& data) -> QString {
            const auto it = data.channels.notices.find(path);
            return it == data.channels.notices.end() ? QString() : it->second;
        }));
    };
}

} // namespace

// Several paths are added more than once with different handlers, such as "/jm_hqhm/" for each way
// of taking a number. Their port lists do not overlap, so path and port together name one handler;
// keep it so when adding a channel.
void registerChannelEndpoints(Dispatcher& dispatcher)
{
    // These need no sign-in. The path doubles as the key of the notice in the channel data.
    for (const char* path : {"/xm_td2/", "/xm_td3/", "/xm_td4/", "/xm_td5/", "/xm_td6/", "/xm_gwh/"})
        dispatcher.add({path, {82}, Access::Open, false, notice(QString::fromLatin1(path))});
    const std::vector<int> ordinary{Channel2Port, Channel6Port};
    dispatcher.add({"/jm_ssxm/", {Channel2Port, Channel6Port, Channel4Port}, Access::SignedIn, false, search});
    dispatcher.add({"/jm_hqhm/", ordinary, Access::SignedIn, false,
                    [](const ServiceRequest& r, ServiceState& s) { return take(r, s, false); }});
    dispatcher.add({"/qm_xm/", ordinary, Access::SignedIn, false, poll});
    dispatcher.add({"/jm_sfhm/", ordinary, Access::SignedIn, false, release});

    dispatcher.add({"/jm_zsssgjz/", {Channel2Port}, Access::SignedIn, false, exclusiveKeywordSearch});
    dispatcher.add(
        {"/jm_zsssxm/",
         {Channel2Port},
         Access::SignedIn,
         false,
         exclusiveList(QStringLiteral("ss"), &ChannelData::exclusiveProjects, QStringLiteral("暂无专属项目"))});
    dispatcher.add(
        {"/jm_zshqhm/", {Channel2Port}, Access::SignedIn, false, [](const ServiceRequest& r, ServiceState& s) {
             return take(r, s, true);
         }});
    // Exclusive orders hold the same fields as ordinary ones, so the exclusive window shares poll
    // and release under paths of its own.
    dispatcher.add({"/zsqm_xm/", {Channel2Port}, Access::SignedIn, false, poll});
    dispatcher.add({"/zsjm_sfhm/", {Channel2Port}, Access::SignedIn, false, release});

    dispatcher.add(
        {"/jm_zsssxm/",
         {Channel4Port},
         Access::SignedIn,
         false,
         exclusiveList(QStringLiteral("id"), &ChannelData::sharedProjects, QStringLiteral("该项目暂无专属项目"))});
    // Binds the flag by value, since the inner function is kept by the dispatcher after this one
    // has ended.
    const auto channel4 = [](bool exclusive) {
        return [exclusive](const ServiceRequest& r, ServiceState& s) { return channel4Take(r, s, exclusive); };
    };
    dispatcher.add({"/jm_hqhm/", {Channel4Port}, Access::SignedIn, false, channel4(false)});
    // The designated path shares the handler of the plain one, because "phone_num" alone decides:
    // empty draws a fresh number, otherwise that number is tried.
    dispatcher.add({"/jm_zdhqhm/", {Channel4Port}, Access::SignedIn, false, channel4(false)});
    dispatcher.add({"/jm_zshqhm/", {Channel4Port}, Access::SignedIn, false, channel4(true)});
    dispatcher.add({"/jm_zszdhqhm/", {Channel4Port}, Access::SignedIn, false, channel4(true)});
    dispatcher.add({"/qm_xm/", {Channel4Port}, Access::SignedIn, false, poll});
    // A release here names no project, so it cannot use the release handler of channels 2 and 6.
    dispatcher.add({"/jm_sfhm/",
                    {Channel4Port},
                    Access::SignedIn,
                    false,
                    releaseByNumber(QStringLiteral("phone_num"), QStringLiteral("释放成功"), NotReleased)});

    dispatcher.add({"/jm_hqhm/", {Channel3Port}, Access::SignedIn, false, channel3Take});
    dispatcher.add({"/qm_xm/", {Channel3Port}, Access::SignedIn, false, channel3Poll});
    dispatcher.add(
        {"/jm_sfhm/",
         {Channel3Port},
         Access::SignedIn,
         false,
         releaseByNumber(QStringLiteral("phone"), QStringLiteral("SUCCESS"), QStringLiteral("ERROR:号码不存在"))});

    const std::vector<int> keyword{DomesticPort, ForeignPort};
    // The card types can be listed without signing in; taking, polling and releasing cannot be
    // done that way.
    dispatcher.add({"/jmss/", keyword, Access::Open, false, cardTypes});
    dispatcher.add({"/jm_hqhm/", keyword, Access::SignedIn, false,
                    [](const ServiceRequest& r, ServiceState& s) { return keywordTake(r, s, false); }});
    dispatcher.add({"/zdjm_hqhm/", keyword, Access::SignedIn, false,
                    [](const ServiceRequest& r, ServiceState& s) { return keywordTake(r, s, true); }});
    dispatcher.add({"/qm_xm/", keyword, Access::SignedIn, false, keywordPoll});
    dispatcher.add({"/jm_sfhm/", keyword, Access::SignedIn, false,
                    releaseByNumber(QStringLiteral("phone"), QStringLiteral("释放成功"), NotReleased)});
}

} // namespace lanque::service
