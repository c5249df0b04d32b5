/*
 * Servers for transport tests, each listening on loopback with a background thread of its own.
 * RecordingServer lets httplib do the serving and copies each request into a list under a mutex.
 * SilentServer and TrickleServer work on bare sockets through acceptEach(), which lets them stall
 * or send a reply byte by byte. A constructor returns once the port is known, and a destructor
 * stops and joins the thread before the sockets and members it uses go away.
 */
#include "RecordingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include <functional>

namespace lanque::test {

namespace {
// HTTP header names ignore case. The sizes are compared first because std::equal would otherwise
// read past a shorter b, and the casts are there because tolower() is undefined for negative char
// values.
bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
// cpp-httplib adds these to the request's header map itself; they were not on the wire.
bool isPseudoHeader(const std::string& name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// A loopback listener on a free port.
int listenOnLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname() then reads back into addr.
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Accepts connections until `stop`, handing each to `handle` on this thread.
void acceptEach(int listenFd, const std::atomic<bool>& stop, const std::function<void(int client)>& handle)
{
    while (!stop) {
        // Polling for 20 ms instead of blocking in accept() lets the loop notice `stop` without a
        // client. While handle() runs, further clients wait in the backlog.
        pollfd p{listenFd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const int client = ::accept(listenFd, nullptr, nullptr);
        if (client >= 0)
            handle(client);
    }
}

} // namespace

bool RecordedRequest::hasHeader(const std::string& name) const
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return sameName(h.first, name); });
}

std::string RecordedRequest::header(const std::string& name) const
{
    for (const auto& [n, v] : headers)
        if (sameName(n, name))
            return v;
    // An absent header and one with an empty value look the same here; hasHeader() tells them
    // apart.
    return {};
}

RecordingServer::RecordingServer()
{
    m_server.new_task_queue = [] { return new httplib::ThreadPool(4); };
    // Pre-routing runs for requests that no handler matches as well, so these are recorded too.
    // Returning Unhandled lets the normal routing go on.
    m_server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        RecordedRequest r;
        r.method = req.method;
        r.target = req.target;
        for (const auto& [name, value] : req.headers)
            if (!isPseudoHeader(name))
                r.headers.emplace_back(name, value);
        r.body = req.body;
        // Handlers run on the pool's threads, so the list needs the lock; the record is built
        // before it is taken.
        std::lock_guard lock(m_mutex);
        m_requests.push_back(std::move(r));
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The body is read only when a handler matched, after pre-routing: fill it in afterwards.
    m_server.set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        std::lock_guard lock(m_mutex);
        // The search goes from the newest record back, so that a repeated request to one target
        // fills its own record and not an earlier one. A request without a body finds its own
        // record, stores nothing new and stops there.
        for (auto it = m_requests.rbegin(); it != m_requests.rend(); ++it)
            if (it->target == req.target && it->body.empty()) {
                it->body = req.body;
                break;
            }
    });
    m_port = m_server.bind_to_any_port("127.0.0.1");
    // The socket listens once bound: connections wait in its backlog until the loop runs.
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() before the loop runs would be lost and leave the loop running for ever.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RecordingServer::~RecordingServer()
{
    // stop() makes listen_after_bind() return, so the join can finish. It must happen here, since
    // the handlers use the mutex and the list, which are destroyed before the thread member.
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<RecordedRequest> RecordingServer::requests() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy, so a test can go through it while more requests come in.
    return m_requests;
}

RecordedRequest RecordingServer::last() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.empty() ? RecordedRequest{} : m_requests.back();
}

void RecordingServer::clear()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

SilentServer::SilentServer(std::string partial) : m_partial(std::move(partial))
{
    m_listen = listenOnLoopback(m_port);
    // Started in the body, when all members are set up, because the thread uses m_stop and
    // m_clientCame, which are declared after it.
    m_thread = std::thread([this] {
        acceptEach(m_listen, m_stop, [this](int client) {
            {
                std::lock_guard lock(m_mutex);
                // The socket is not closed after the reply; it stays in this list, and so open,
                // until the destructor.
                m_clients.push_back(client);
            }
            m_clientCame.notify_all();
            if (!m_partial.empty()) {
                // Read the request first, so that the client is waiting for the reply.
                char buffer[4096];
                pollfd c{client, POLLIN, 0};
                // Waits at most a second for the request; the partial reply goes out even if none
                // came.
                if (::poll(&c, 1, 1000) > 0) {
                    // Only what this one recv() returns is kept, at most 4096 bytes; an error or a
                    // hang-up leaves an empty string.
                    const auto n = ::recv(client, buffer, sizeof buffer, 0);
                    std::lock_guard lock(m_mutex);
                    m_received.assign(buffer, n > 0 ? static_cast<size_t>(n) : 0);
                }
                (void)::send(client, m_partial.data(), m_partial.size(), MSG_NOSIGNAL);
            }
        });
    });
}

std::string SilentServer::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

bool SilentServer::waitForClient(std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_mutex);
    // The condition is checked before waiting, so a client that came earlier gives true at once,
    // and a wake-up without a client does not end the wait.
    return m_clientCame.wait_for(lock, limit, [this] { return !m_clients.empty(); });
}

SilentServer::~SilentServer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    // After the join no other thread touches the list, so it is read without the lock.
    for (const int c : m_clients)
        ::close(c);
    ::close(m_listen);
}

TrickleServer::TrickleServer(std::string head, std::string body, std::chrono::milliseconds interval)
    : m_head(std::move(head)), m_body(std::move(body)), m_interval(interval)
{
    m_listen = listenOnLoopback(m_port);
    m_thread = std::thread([this] {
        acceptEach(m_listen, m_stop, [this](int client) {
            // serve() can return at any point without cleaning up, as the socket is closed here in
            // every case.
            serve(client);
            ::close(client);
        });
    });
}

void TrickleServer::serve(int client)
{
    char buffer[4096];
    pollfd c{client, POLLIN, 0};
    // The request's content is not used; reading it only makes sure that the client has asked.
    // With no request within a second the connection closes without a reply.
    if (::poll(&c, 1, 1000) <= 0 || ::recv(client, buffer, sizeof buffer, 0) <= 0)
        return;
    // MSG_NOSIGNAL turns writing to a closed connection into an error return; without it SIGPIPE
    // would end the test process.
    if (::send(client, m_head.data(), m_head.size(), MSG_NOSIGNAL) < 0)
        return;
    for (const char byte : m_body) {
        // The pause doubles as the stop check, so the destructor never waits a whole interval.
        const auto due = std::chrono::steady_clock::now() + m_interval;
        // The pause is cut into polls of up to 10 ms, so an interval of 50 ms takes about five
        // rounds. With an interval of zero the loop is skipped and the bytes follow each other
        // directly.
        while (!m_stop && std::chrono::steady_clock::now() < due) {
            pollfd gone{client, POLLIN, 0};
            // A readable socket here means the client hung up (it sends nothing more).
            if (::poll(&gone, 1, 10) > 0)
                return;
        }
        if (m_stop || ::send(client, &byte, 1, MSG_NOSIGNAL) < 0)
            return;
    }
}

TrickleServer::~TrickleServer()
{
    // Both acceptEach() and the pause in serve() watch this flag, so the join does not wait for
    // the rest of the body.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listen);
}

} // namespace lanque::test
