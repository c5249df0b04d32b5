/*
 * Maps a base port and path to an endpoint, then checks credentials and runs the handler. The map
 * has no lock, so every add() must come before the first concurrent find().
 */
#include "Dispatcher.h"

#include "ServiceState.h"

namespace lanque::service {

void Dispatcher::add(const EndpointSpec& spec)
{
    // All ports share one copy; a repeated port and path replaces the earlier entry.
    const auto shared = std::make_shared<const EndpointSpec>(spec);
    for (const int port : spec.basePorts)
        m_endpoints[{port, spec.path}] = shared;
}

const EndpointSpec* Dispatcher::find(int basePort, const std::string& path) const
{
    const auto it = m_endpoints.find({basePort, path});
    return it == m_endpoints.end() ? nullptr : it->second.get();
}

EndpointReply Dispatcher::run(const EndpointSpec& spec, const ServiceRequest& request, ServiceState& state) const
{
    const QString prefix = spec.zeroPrefixedRefusals ? QStringLiteral("0|") : QString();
    if (spec.access == Access::SignedIn) {
        const QString user = request.userName();
        const QString password = request.value(QStringLiteral("password"));
        // Only a bool leaves the lock, so no account iterator is used outside it.
        const bool valid = state.locked([&](const ServiceData& data) {
            const auto it = data.accounts.find(user);
            return !user.isEmpty() && it != data.accounts.end() && it->second.password == password;
        });
        if (!valid)
            return EndpointReply::text(prefix + WrongCredentials);
    }
    // A handler's fault must not take the server down with it.
    try {
        return spec.handler(request, state);
    } catch (...) {
        // Unlike the credentials refusal, which keeps status 200, this one goes out as a 500.
        EndpointReply reply = EndpointReply::text(prefix + QStringLiteral("系统繁忙，请稍后再试"));
        reply.status = 500;
        return reply;
    }
}

} // namespace lanque::service
