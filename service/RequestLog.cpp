/*
 * Keeps recent requests in a queue behind one mutex. Readers get copies, so nothing they hold
 * changes when add() drops old entries or clear() empties the log; add() also wakes waitFor().
 */
#include "RequestLog.h"

#include <algorithm>
#include <chrono>

namespace lanque::service {

void RequestLog::add(LoggedRequest request)
{
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(std::move(request));
        if (m_requests.size() > MaxRequests)
            m_requests.pop_front();
    }
    // Notifies after the lock is released, so a woken waiter can take the mutex straight away.
    m_added.notify_all();
}

std::vector<LoggedRequest> RequestLog::all() const
{
    std::lock_guard lock(m_mutex);
    return {m_requests.begin(), m_requests.end()};
}

std::vector<LoggedRequest> RequestLog::to(const std::string& endpoint) const
{
    std::lock_guard lock(m_mutex);
    std::vector<LoggedRequest> result;
    std::copy_if(m_requests.begin(), m_requests.end(), std::back_inserter(result),
                 [&](const LoggedRequest& r) { return r.endpoint == endpoint; });
    return result;
}

void RequestLog::clear()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

// Requests logged before the call count too. `match` runs with the mutex held, so it must not call
// back into this log.
bool RequestLog::waitFor(const std::function<bool(const LoggedRequest&)>& match, int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_added.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [&] { return std::count_if(m_requests.begin(), m_requests.end(), match) >= count; });
}

} // namespace lanque::service
