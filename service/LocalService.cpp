#include "LocalService.h"

#include "ConnectionCloser.h"
#include "DemoData.h"
#include "RequestTarget.h"
#include "ServicePorts.h"
#include "endpoints/Endpoints.h"

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <chrono>
#include <random>
#include <thread>

namespace lanque::service {
namespace {

// Only SO_REUSEADDR: httplib's default also sets SO_REUSEPORT, which would let a second process
// bind the same ports and steal half of the connections, so parallel test programs could never
// tell a taken port from a free one.
void exclusiveAddress(socket_t sock)
{
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

bool canBind(const QString& host, int port)
{
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0)
        return false;
    exclusiveAddress(sock);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = inet_pton(AF_INET, host.toLatin1().constData(), &address.sin_addr) == 1 &&
                    ::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(sock);
    return ok;
}

int randomOffset()
{
    static std::mt19937 random{std::random_device{}()};
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    return std::uniform_int_distribution<int>(ports::MinUnprivilegedOffset, ports::MaxOffset)(random);
}

} // namespace

// One server of the service: an httplib server that can also give up a port it bound but never
// listened on (httplib keeps it open until the process ends otherwise).
class LocalService::Listener : public httplib::Server {
  public:
    explicit Listener(int basePort) : m_basePort(basePort) {}
    ~Listener() override
    {
        if (m_thread.joinable()) {
            stop();
            m_thread.join();
        }
        // Once it has listened, the socket is httplib's: stop() closes it, and so does a failed
        // accept(), which keeps the closed number in svr_sock_; closing it here again could close
        // a descriptor another thread has been given since.
        if (!m_started)
            releaseUnusedSocket();
    }

    int basePort() const { return m_basePort; }

    void run()
    {
        m_started = true;
        m_thread = std::thread([this] {
            listen_after_bind();
            m_ended = true;
        });
        // stop() only acts on a running server, so start() returns only once it runs (or has
        // already given up).
        while (!is_running() && !m_ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Waits for a server that was told to stop (stop() must not be called twice: httplib
    // asserts that a running server still has its socket).
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

  private:
    void releaseUnusedSocket()
    {
        const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
        if (sock != INVALID_SOCKET)
            ::close(sock);
    }

    int m_basePort;
    bool m_started = false;
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};

LocalService::LocalService(LocalServiceOptions options) : m_options(std::move(options))
{
    m_state.locked([&](ServiceData& data) {
        DemoData::seedCatalogue(data);
        DemoData::seedDockings(data);
        DemoData::seedTexts(data.site);
        DemoData::seedChannels(data.channels);
        DemoData::seedRentalOffer(data.rental);
        DemoData::seedPayments(data.payments);
        if (m_options.seedDemoAccounts) {
            DemoData::seedAccounts(data);
            DemoData::seedRecords(data);
            DemoData::seedRentedNumbers(data.rental);
        }
        data.smsDelay = std::chrono::milliseconds(m_options.smsDelayMs);
        data.host = m_options.host;
    });
    registerAllEndpoints(m_dispatcher);
}

LocalService::~LocalService()
{
    stop();
}

bool LocalService::bindAll(int offset, QString* error)
{
    m_listeners.clear();
    const std::string host = m_options.host.toStdString();
    const int threads = std::max(1, m_options.threadsPerServer);
    for (const int basePort : ports::all()) {
        auto listener = std::make_unique<Listener>(basePort);
        listener->set_socket_options(exclusiveAddress);
        listener->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
        // One request per connection, so an idle connection never keeps a worker waiting.
        listener->set_keep_alive_max_count(1);
        // Every path, also one whose decoded form holds a line break ("." stops at one).
        listener->Get("[\\s\\S]*", [this, basePort](const httplib::Request& req, httplib::Response& res) {
            handle(basePort, req, res);
        });
        if (!listener->bind_to_port(host, basePort + offset)) {
            if (error)
                *error = QStringLiteral("cannot listen on %1:%2").arg(m_options.host).arg(basePort + offset);
            m_listeners.clear();
            return false;
        }
        m_listeners.push_back(std::move(listener));
    }
    return true;
}

bool LocalService::start(QString* error)
{
    if (isRunning())
        return true;
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = false;
    }
    bool bound = false;
    if (m_options.portOffset != LocalServiceOptions::AutoPortOffset) {
        if (m_options.portOffset < 0 || m_options.portOffset > ports::MaxOffset) {
            if (error)
                *error = QStringLiteral("the port offset must lie between 0 and %1").arg(ports::MaxOffset);
            return false;
        }
        m_offset = m_options.portOffset;
        bound = bindAll(m_offset, error);
    } else {
        for (int attempt = 0; attempt < 64 && !bound; ++attempt) {
            m_offset = randomOffset();
            bound = bindAll(m_offset, nullptr);
        }
        if (!bound && error)
            *error = QStringLiteral("no free port offset found");
    }
    if (!bound) {
        m_offset = -1;
        return false;
    }
    m_state.locked([&](ServiceData& data) { data.portOffset = m_offset; });
    for (const auto& listener : m_listeners)
        listener->run();
    return true;
}

void LocalService::stop()
{
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    // Stop every server first, then wait for each: their handlers end together.
    for (const auto& listener : m_listeners)
        listener->stop();
    for (const auto& listener : m_listeners)
        listener->join();
    m_listeners.clear();
}

QString LocalService::address(int basePort) const
{
    return m_options.host + QLatin1Char(':') + QString::number(port(basePort));
}

QString LocalService::siteHost() const
{
    return address(ports::Site);
}

QString LocalService::regionLookupUrl() const
{
    return QStringLiteral("http://") + siteHost() + QStringLiteral("/region");
}

bool LocalService::waitForRequests(const std::string& endpoint, int count, int timeoutMs) const
{
    return m_log.waitFor([&](const LoggedRequest& r) { return endpoint.empty() || r.endpoint == endpoint; }, count,
                         timeoutMs);
}

void LocalService::addFault(const std::string& endpoint, const Fault& fault, int times, int basePort)
{
    m_faults.add(endpoint, basePort, fault, times);
}

void LocalService::setReply(const std::string& endpoint, const QString& text, int times, int basePort)
{
    setRawReply(endpoint, EndpointReply::text(text).body, times, basePort);
}

void LocalService::setRawReply(const std::string& endpoint, const QByteArray& body, int times, int basePort)
{
    Fault fault;
    fault.reply = body;
    addFault(endpoint, fault, times, basePort);
}

void LocalService::delayReply(const std::string& endpoint, int delayMs, int times, int basePort)
{
    Fault fault;
    fault.delayMs = delayMs;
    addFault(endpoint, fault, times, basePort);
}

void LocalService::closeWithoutReply(const std::string& endpoint, int times, int basePort)
{
    Fault fault;
    fault.action = Fault::Action::CloseWithoutReply;
    addFault(endpoint, fault, times, basePort);
}

void LocalService::cutOffReply(const std::string& endpoint, int times, int basePort)
{
    Fault fault;
    fault.action = Fault::Action::CutOff;
    addFault(endpoint, fault, times, basePort);
}

void LocalService::trickleReply(const std::string& endpoint, int byteIntervalMs, std::optional<QByteArray> body,
                                int times, int basePort)
{
    Fault fault;
    fault.action = Fault::Action::Trickle;
    fault.byteIntervalMs = byteIntervalMs;
    fault.reply = std::move(body);
    addFault(endpoint, fault, times, basePort);
}

void LocalService::answerNothing(const std::string& endpoint, int holdMs, int times, int basePort)
{
    Fault fault;
    fault.action = Fault::Action::CloseWithoutReply;
    fault.delayMs = holdMs;
    addFault(endpoint, fault, times, basePort);
}

bool LocalService::pause(int ms)
{
    std::unique_lock lock(m_stopMutex);
    if (ms == Fault::UntilStopped) {
        m_stopSignal.wait(lock, [this] { return m_stopping; });
        return false;
    }
    return !m_stopSignal.wait_for(lock, std::chrono::milliseconds(std::max(0, ms)), [this] { return m_stopping; });
}

void LocalService::handle(int basePort, const httplib::Request& req, httplib::Response& res)
{
    const ParsedTarget parsed = basePort == ports::Site ? RequestTarget::parseQueryStyle(req.target)
                                                        : RequestTarget::parsePathStyle(req.target);
    const ServiceRequest request{basePort, port(basePort), parsed.endpoint, parsed.keys};
    const EndpointSpec* spec = m_dispatcher.find(basePort, parsed.endpoint);
    m_log.add({request.port, basePort, parsed.endpoint, parsed.keys, spec != nullptr});
    const auto closeWithoutReply = [&req, &res] {
        if (!ConnectionCloser::closeConnection(req.local_port, req.remote_port)) {
            // Not expected on Linux; the nearest thing is a reply that breaks off at once.
            res.set_content_provider(1, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
        }
    };
    // The way to a service far away, there and back, before anything else.
    if (m_options.latencyMs != 0 && !pause(m_options.latencyMs)) {
        closeWithoutReply();
        return;
    }
    if (!spec) {
        res.status = 404;
        return;
    }

    const std::optional<Fault> fault = m_faults.take(parsed.endpoint, basePort);
    if (fault) {
        const bool goOn = fault->delayMs == 0 || pause(fault->delayMs);
        if (!goOn || fault->action == Fault::Action::CloseWithoutReply) {
            closeWithoutReply();
            return;
        }
    }

    const EndpointReply reply = fault && fault->reply ? EndpointReply::bytes(*fault->reply, EndpointReply::GbkText)
                                                      : m_dispatcher.run(*spec, request, m_state);
    res.status = reply.status;
    if (fault && fault->action == Fault::Action::CutOff) {
        // Announce the whole body, send half of it, then give up: the connection ends mid-reply.
        auto body = std::make_shared<std::string>(reply.body.toStdString());
        const size_t announced = std::max<size_t>(body->size(), 2);
        const size_t sent = announced / 2;
        body->resize(announced, ' ');
        res.set_content_provider(announced, reply.contentType,
                                 [body, sent](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset >= sent)
                                         return false;
                                     sink.write(body->data() + offset, sent - offset);
                                     return true;
                                 });
        return;
    }
    if (fault && fault->action == Fault::Action::Trickle) {
        // The length is announced with the headers, which go at once; every byte then waits its
        // pause, so the reply keeps the connection busy without ever being quiet for long.
        auto body = std::make_shared<std::string>(reply.body.toStdString());
        const int interval = fault->byteIntervalMs;
        res.set_content_provider(body->size(), reply.contentType,
                                 [this, body, interval](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset >= body->size() || !pause(interval))
                                         return false;
                                     sink.write(body->data() + offset, 1);
                                     return true;
                                 });
        return;
    }
    res.set_content(reply.body.constData(), static_cast<size_t>(reply.body.size()), reply.contentType.c_str());
}

int LocalService::findFreePortOffset()
{
    const QString host = QStringLiteral("127.0.0.1");
    for (int attempt = 0; attempt < 64; ++attempt) {
        const int offset = randomOffset();
        bool free = true;
        for (const int basePort : ports::all())
            free = free && canBind(host, basePort + offset);
        if (free)
            return offset;
    }
    return -1;
}

} // namespace lanque::service
