/*
 * Joins the fixed ports and the service's own ports into one list of base ports, and tells the two
 * kinds apart.
 */
#include "ServicePorts.h"

#include "core/Globals.h"

#include <algorithm>

namespace lanque::service::ports {

std::vector<int> all()
{
    std::vector<int> result(ServerTable::FixedPorts.begin(), ServerTable::FixedPorts.end());
    result.insert(result.end(), NumberServers.begin(), NumberServers.end());
    result.insert(result.end(), CodeServers.begin(), CodeServers.end());
    result.insert(result.end(), AccountServers.begin(), AccountServers.end());
    // The offset is not added here, so a caller that listens must add it itself.
    result.push_back(Site);
    return result;
}

bool isFixed(int basePort)
{
    return std::find(ServerTable::FixedPorts.begin(), ServerTable::FixedPorts.end(), basePort) !=
           ServerTable::FixedPorts.end();
}

} // namespace lanque::service::ports
