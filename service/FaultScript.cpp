/*
 * Queues scripted faults under one mutex, so a test can add them while server threads take them.
 */
#include "FaultScript.h"

namespace lanque::service {

void FaultScript::add(const std::string& endpoint, int basePort, const Fault& fault, int times)
{
    // A count of 0 would step to -1 in take() and miss the removal at 0.
    if (times <= 0)
        return;
    std::lock_guard lock(m_mutex);
    m_entries.push_back({endpoint, basePort, fault, times});
}

std::optional<Fault> FaultScript::take(const std::string& endpoint, int basePort)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        const bool endpointMatches = it->endpoint.empty() || it->endpoint == endpoint;
        const bool portMatches = it->basePort == 0 || it->basePort == basePort;
        if (!endpointMatches || !portMatches)
            continue;
        // Copied first, because the erase destroys the entry. With times 2, the first take leaves
        // 1 and the second removes it.
        const Fault fault = it->fault;
        if (--it->remaining == 0)
            m_entries.erase(it);
        return fault;
    }
    return std::nullopt;
}

void FaultScript::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

} // namespace lanque::service
