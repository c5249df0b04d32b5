#pragma once
#include "Fault.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace lanque::service {

// The faults scripted by a test, each for the next N requests of an endpoint. Thread-safe.
class FaultScript {
  public:
    // `endpoint` empty: any endpoint. `basePort` 0: at any address serving the endpoint.
    void add(const std::string& endpoint, int basePort, const Fault& fault, int times);
    // The fault for this request, if any; the first matching entry in the order added is used
    // and counted down.
    std::optional<Fault> take(const std::string& endpoint, int basePort);
    void clear();

  private:
    struct Entry {
        std::string endpoint;
        int basePort = 0;
        Fault fault;
        int remaining = 0;
    };
    std::mutex m_mutex;
    std::deque<Entry> m_entries;
};

} // namespace lanque::service
