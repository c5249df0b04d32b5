#include "ServicePorts.h"

#include "core/Globals.h"

#include <algorithm>

namespace lanque::service::ports {

std::vector<int> all()
{
    std::vector<int> result(ServerTable::fixedPorts.begin(), ServerTable::fixedPorts.end());
    result.insert(result.end(), number.begin(), number.end());
    result.insert(result.end(), code.begin(), code.end());
    result.insert(result.end(), account.begin(), account.end());
    result.push_back(site);
    return result;
}

bool isFixed(int basePort)
{
    return std::find(ServerTable::fixedPorts.begin(), ServerTable::fixedPorts.end(), basePort) !=
           ServerTable::fixedPorts.end();
}

} // namespace lanque::service::ports
