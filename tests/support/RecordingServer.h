#pragma once
// A loopback HTTP server for transport tests: records every request it gets (request line and
// headers) and answers through handlers the test registers.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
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
    // Waits until a client has connected; false when none did in time.
    bool waitForClient(std::chrono::milliseconds limit) const;

  private:
    int m_listen = -1;
    int m_port = 0;
    std::string m_partial;
    std::thread m_thread;
    std::vector<int> m_clients;
    mutable std::mutex m_mutex;
    std::string m_received;
    mutable std::condition_variable m_clientCame;
    std::atomic<bool> m_stop{false};
};

// A server that answers each request with `head` at once and then the bytes of `body` one at a
// time, `interval` apart: a reply that is never idle for long yet takes as long as the server likes.
// Once the body is out the connection closes.
class TrickleServer {
  public:
    TrickleServer(std::string head, std::string body, std::chrono::milliseconds interval);
    ~TrickleServer();
    TrickleServer(const TrickleServer&) = delete;
    TrickleServer& operator=(const TrickleServer&) = delete;
    int port() const { return m_port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

  private:
    void serve(int client);

    int m_listen = -1;
    int m_port = 0;
    std::string m_head;
    std::string m_body;
    std::chrono::milliseconds m_interval;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

} // namespace lanque::test
