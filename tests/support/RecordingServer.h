#pragma once
// A loopback HTTP server for transport tests: records every request it gets (request line and
// headers) and answers through handlers the test registers.
#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lanque::test {

struct RecordedRequest {
    std::string method;
    std::string target;                                       // raw, as on the request line
    std::vector<std::pair<std::string, std::string>> headers; // in order, as sent
    std::string body;

    bool hasHeader(const std::string& name) const;
    std::string header(const std::string& name) const;
};

class RecordingServer {
  public:
    RecordingServer();
    ~RecordingServer();
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    int port() const { return m_port; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    httplib::Server& server() { return m_server; }
    std::vector<RecordedRequest> requests() const;
    RecordedRequest last() const;
    void clear();

  private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<RecordedRequest> m_requests;
};

// A TCP listener that accepts connections and answers nothing (or only `partial`), holding each
// connection open until it is destroyed: a silent or stalled server. With a complete reply as
// `partial` it is a raw capture: received() holds the bytes of the last request as they came.
class SilentServer {
  public:
    explicit SilentServer(std::string partial = {});
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return m_port; }
    std::string received() const;

  private:
    int m_listen = -1;
    int m_port = 0;
    std::string m_partial;
    std::thread m_thread;
    std::vector<int> m_clients;
    mutable std::mutex m_mutex;
    std::string m_received;
    std::atomic<bool> m_stop{false};
};

} // namespace lanque::test
