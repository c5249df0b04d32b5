// The alternative channels served here: channel 2 and its exclusive projects on 18906, channel 6
// on 18907, and their notices on 82. A take answers "获取成功|poll project|number|order"; the SMS
// of a taken number arrives after the service's SMS delay.
#include "Endpoints.h"

#include "service/Dispatcher.h"
#include "service/NumberPool.h"
#include "service/ServiceState.h"

#include <optional>

namespace lanque::service {
namespace {

constexpr int Channel2Port = 18906;
constexpr int Channel6Port = 18907;

const QString Waiting = QStringLiteral("正在获取短信,请稍后...");
const QString Marker = QStringLiteral("</br>");

using Clock = ChannelOrder::Clock;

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
        QStringList items;
        for (const ChannelProject& project : data.channels.projects)
            if (QString(project.name).remove(QLatin1Char('"')).remove(QLatin1Char(' ')).contains(keyword))
                items.append(QStringLiteral("{\"project_id\":") + jsonText(project.id) +
                             QStringLiteral(",\"project_name\":") + jsonText(project.name) +
                             QStringLiteral(",\"price\":") + project.priceJson + QLatin1Char('}'));
        return QStringLiteral("{\"code\":0,\"list\":[") + items.join(QLatin1Char(',')) + QStringLiteral("]}");
    }));
}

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
    if (!exclusive) {
        const ChannelProject* project = findProject(data.channels.projects, id);
        return project ? std::optional<QString>(project->sms) : std::nullopt;
    }
    for (const ExclusiveProject& project : data.channels.exclusiveProjects)
        if (project.id == id)
            if (const ChannelProject* owner =
                    findProject(data.channels.exclusiveKeywordProjects, project.ownerProjectId))
                return owner->sms;
    return std::nullopt;
}

bool numberHeld(const ServiceData& data, const QString& number)
{
    for (const auto& [id, order] : data.channels.orders)
        if (order.number == number && !order.released)
            return true;
    return false;
}

EndpointReply take(const ServiceRequest& request, ServiceState& state, bool exclusive)
{
    const QString projectId = request.value(QStringLiteral("itemid"));
    const QString designated = request.value(QStringLiteral("phone"));
    return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
        const std::optional<QString> sms = takeableSms(data, projectId, exclusive);
        if (!sms)
            return QStringLiteral("项目不存在");
        QString number = designated;
        if (!number.isEmpty()) {
            if (!NumberPool::isMobileNumber(number))
                return QStringLiteral("号码格式错误");
            if (numberHeld(data, number))
                return QStringLiteral("该号码已被占用");
        } else {
            number = NumberPool::draw(data.random, NumberPool::prefixes({}, {}).value_or(QStringList()), {},
                                      [&data](const QString& n) { return !numberHeld(data, n); });
            if (number.isEmpty())
                return QStringLiteral("暂无可用号码");
        }
        ChannelOrder order;
        order.id = QString::number(data.channels.nextOrderNumber++);
        order.user = request.userName();
        order.basePort = request.basePort;
        order.pollProjectId = QStringLiteral("9") + projectId;
        order.number = number;
        order.sms = *sms;
        if (data.smsDelay.count() >= 0)
            order.arrivesAt = Clock::now() + data.smsDelay;
        data.channels.orders[order.id] = order;
        return QStringLiteral("获取成功|") + order.pollProjectId + QLatin1Char('|') + number + QLatin1Char('|') +
               order.id;
    }));
}

EndpointReply poll(const ServiceRequest& request, ServiceState& state)
{
    return EndpointReply::text(state.locked([&](const ServiceData& data) -> QString {
        const auto it = data.channels.orders.find(request.value(QStringLiteral("order")));
        if (it == data.channels.orders.end() || it->second.user != request.userName() ||
            it->second.basePort != request.basePort ||
            it->second.pollProjectId != request.value(QStringLiteral("project_id")) ||
            it->second.number != request.value(QStringLiteral("phone_num")))
            return QStringLiteral("订单不存在");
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

// Records "[7001]《快手专属A》 共享商UID:10086" separated by "</br>".
EndpointReply exclusiveList(const ServiceRequest& request, ServiceState& state)
{
    const QString owner = request.value(QStringLiteral("ss"));
    return EndpointReply::text(state.locked([&](const ServiceData& data) -> QString {
        QStringList records;
        for (const ExclusiveProject& project : data.channels.exclusiveProjects)
            if (project.ownerProjectId == owner)
                records.append(QLatin1Char('[') + project.id + QStringLiteral("]《") + project.name +
                               QStringLiteral("》 共享商UID:") + project.sharerUid);
        return records.isEmpty() ? QStringLiteral("暂无专属项目") : records.join(Marker);
    }));
}

EndpointHandler notice(const QString& path)
{
    return [path](const ServiceRequest&, ServiceState& state) {
        return EndpointReply::text(state.locked([&](const ServiceData& data) -> QString {
            const auto it = data.channels.notices.find(path);
            return it == data.channels.notices.end() ? QString() : it->second;
        }));
    };
}

} // namespace

void registerChannelEndpoints(Dispatcher& dispatcher)
{
    for (const char* path : {"/xm_td2/", "/xm_td3/", "/xm_td4/", "/xm_td6/"})
        dispatcher.add({path, {82}, Access::Open, false, notice(QString::fromLatin1(path))});
    const std::vector<int> ordinary{Channel2Port, Channel6Port};
    dispatcher.add({"/jm_ssxm/", ordinary, Access::SignedIn, false, search});
    dispatcher.add({"/jm_hqhm/", ordinary, Access::SignedIn, false,
                    [](const ServiceRequest& r, ServiceState& s) { return take(r, s, false); }});
    dispatcher.add({"/qm_xm/", ordinary, Access::SignedIn, false, poll});
    dispatcher.add({"/jm_sfhm/", ordinary, Access::SignedIn, false, release});

    dispatcher.add({"/jm_zsssgjz/", {Channel2Port}, Access::SignedIn, false, exclusiveKeywordSearch});
    dispatcher.add({"/jm_zsssxm/", {Channel2Port}, Access::SignedIn, false, exclusiveList});
    dispatcher.add(
        {"/jm_zshqhm/", {Channel2Port}, Access::SignedIn, false, [](const ServiceRequest& r, ServiceState& s) {
             return take(r, s, true);
         }});
    dispatcher.add({"/zsqm_xm/", {Channel2Port}, Access::SignedIn, false, poll});
    dispatcher.add({"/zsjm_sfhm/", {Channel2Port}, Access::SignedIn, false, release});
}

} // namespace lanque::service
