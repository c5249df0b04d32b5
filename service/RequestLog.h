#pragma once
#include "LoggedRequest.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace lanque::service {

// The requests the service received, in the order received: the last MaxRequests of them, so
// that a demo left running all day does not grow without bound. Thread-safe.
class RequestLog {
  public:
    static constexpr std::size_t MaxRequests = 10000;

    void add(LoggedRequest request);
    std::vector<LoggedRequest> all() const;
    std::vector<LoggedRequest> to(const std::string& endpoint) const;
    void clear();

    // Waits until at least `count` logged requests satisfy `match`, or `timeoutMs` passes.
    bool waitFor(const std::function<bool(const LoggedRequest&)>& match, int count, int timeoutMs) const;

  private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_added;
    std::deque<LoggedRequest> m_requests;
};

} // namespace lanque::service
