// Exclusive dockings: the user's own list, the public list, and join, delete and restore by code.
#include "Endpoints.h"

#include "service/Dispatcher.h"
#include "service/ServicePorts.h"
#include "service/ServiceState.h"

#include <QStringList>

#include <algorithm>

namespace lanque::service {
namespace {

const QString CodeKey = QStringLiteral("d");
const QString RecordSeparator = QStringLiteral("#c+");

// Gives the position in the user's own vector, or its end when the code was not joined. A later
// push_back or erase can invalidate it, so use it before changing the vector.
std::vector<JoinedDocking>::iterator findJoined(std::vector<JoinedDocking>& joined, const QString& code)
{
    return std::find_if(joined.begin(), joined.end(), [&](const JoinedDocking& j) { return j.code == code; });
}

EndpointReply ownList(const ServiceRequest& request, ServiceState& state)
{
    return EndpointReply::text(state.locked([&](const ServiceData& data) {
        QStringList records;
        // Uses find because the data is read-only here; a user who has never joined anything gets
        // an empty text.
        const auto it = data.joinedDockings.find(request.userName());
        if (it == data.joinedDockings.end())
            return QString();
        // A joined entry keeps only the code and the user's state, and the details come from
        // data.dockings. If a docking has gone, its entry is left out of the reply but not
        // deleted.
        for (const JoinedDocking& joined : it->second)
            if (const auto docking = data.dockings.find(joined.code); docking != data.dockings.end())
                records.append(docking->second.record(joined.state));
        return records.join(RecordSeparator);
    }));
}

EndpointReply publicList(const ServiceRequest&, ServiceState& state)
{
    return EndpointReply::text(state.locked([&](const ServiceData& data) {
        QStringList records;
        // The separate list of codes fixes the order shown. Each record is given the Normal state,
        // whatever state the asking user has for that docking.
        for (const QString& code : data.publicDockingOrder)
            if (const auto docking = data.dockings.find(code); docking != data.dockings.end())
                records.append(docking->second.record(Docking::Normal));
        return records.join(RecordSeparator);
    }));
}

EndpointReply join(const ServiceRequest& request, ServiceState& state)
{
    const QString code = request.value(CodeKey);
    return EndpointReply::text(state.locked([&](ServiceData& data) {
        // Checked before the user's list is fetched, because fetching creates it; an unknown code
        // thus leaves nothing behind.
        if (code.isEmpty() || !data.dockings.count(code))
            return QStringLiteral("对接码不存在");
        std::vector<JoinedDocking>& joined = data.joinedDockings[request.userName()];
        // Keeps each code once per user, which lets remove and restore act on the first match
        // alone.
        if (findJoined(joined, code) != joined.end())
            return QStringLiteral("您已加入该对接");
        joined.push_back({code, Docking::Normal});
        return QStringLiteral("加入对接成功");
    }));
}

EndpointReply remove(const ServiceRequest& request, ServiceState& state)
{
    const QString code = request.value(CodeKey);
    return EndpointReply::text(state.locked([&](ServiceData& data) {
        std::vector<JoinedDocking>& joined = data.joinedDockings[request.userName()];
        // Only the user's list is consulted, so a docking that no longer exists can still be
        // deleted from it. The docking itself and other users' entries are untouched.
        const auto it = findJoined(joined, code);
        if (it == joined.end())
            return QStringLiteral("对接不存在");
        joined.erase(it);
        return QStringLiteral("删除对接成功");
    }));
}

EndpointReply restore(const ServiceRequest& request, ServiceState& state)
{
    const QString code = request.value(CodeKey);
    return EndpointReply::text(state.locked([&](ServiceData& data) {
        std::vector<JoinedDocking>& joined = data.joinedDockings[request.userName()];
        const auto it = findJoined(joined, code);
        if (it == joined.end())
            return QStringLiteral("对接不存在");
        // Only an entry in some other state is changed. Its place in the list stays the same,
        // unlike deleting and joining again, which would move it to the end.
        if (it->state == Docking::Normal)
            return QStringLiteral("该对接状态正常，无需恢复");
        it->state = Docking::Normal;
        return QStringLiteral("恢复对接成功");
    }));
}

} // namespace

void registerDockingEndpoints(Dispatcher& dispatcher)
{
    // All five endpoints answer on the same set of account server ports, so a change to
    // ports::AccountServers reaches them together.
    const std::vector<int> account(ports::AccountServers.begin(), ports::AccountServers.end());
    dispatcher.add({"/yh_zs_lb/", account, Access::SignedIn, false, ownList});
    dispatcher.add({"/yh_zs_gk_lb/", account, Access::SignedIn, false, publicList});
    dispatcher.add({"/yh_zs_jr/", account, Access::SignedIn, false, join});
    dispatcher.add({"/yh_zs_sc/", account, Access::SignedIn, false, remove});
    dispatcher.add({"/yh_zs_fhzt/", account, Access::SignedIn, false, restore});
}

} // namespace lanque::service
