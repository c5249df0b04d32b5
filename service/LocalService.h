#pragma once
#include "Dispatcher.h"
#include "Fault.h"
#include "FaultScript.h"
#include "LoggedRequest.h"
#include "RequestLog.h"
#include "ServiceState.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace lanque::service {

struct LocalServiceOptions {
    // Pick a free offset: random offsets are tried until every port binds, so that test
    // programs can run side by side.
    static constexpr int AutoPortOffset = -1;

    int portOffset = AutoPortOffset; // 0 ... 27412
    QString host = QStringLiteral("127.0.0.1");
    int smsDelayMs = 10000; // negative: an SMS arrives only when a test makes it arrive
    // How long every request is held before it is answered, as by a service far away;
    // Fault::UntilStopped: it is never answered (the connection stays open until the service
    // stops).
    int latencyMs = 0;
    int threadsPerServer = 4;
    bool seedDemoAccounts = true; // "demo2026" and the merchant account
};

// The local service: every server of the service (the sixteen fixed ports, two number, code and
// account servers each, and the web site) on one host, each at its base port plus the port
// offset, answering the endpoints that the service serves at that address (others get 404).
// Tests embed it and script it; the lanque-service program runs it for the demo.
//
// Requests are answered on the servers' pool threads, which end when the service stops. They
// make no Qt objects: in a program without a Qt application (lanque-service, test_service) Qt
// would take the first thread that makes one for its main thread, and what Qt keeps for the
// whole process would point at that thread's data after it is gone (see QrPicture.cpp).
class LocalService {
  public:
    explicit LocalService(LocalServiceOptions options = {});
    ~LocalService();
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    // Binds every port and starts answering. False, with the reason in `error`, when a port
    // could not be bound (with the automatic offset: no free offset was found).
    bool start(QString* error = nullptr);
    // Stops every server. Held and delayed requests end at once, without a reply.
    void stop();
    bool isRunning() const { return !m_listeners.empty(); }

    // Addresses, valid once started.
    int portOffset() const { return m_offset; }
    QString host() const { return m_options.host; }
    int port(int basePort) const { return basePort + m_offset; }
    QString address(int basePort) const; // "127.0.0.1:20082"
    QString siteHost() const;            // host:port of the web site
    QString regionLookupUrl() const;     // "http://host:port/region"

    ServiceState& state() { return m_state; }
    // For areas that add endpoints before start().
    Dispatcher& dispatcher() { return m_dispatcher; }

    // The request log: every request received, in order, with its decoded keys.
    std::vector<LoggedRequest> requests() const { return m_log.all(); }
    std::vector<LoggedRequest> requestsTo(const std::string& endpoint) const { return m_log.to(endpoint); }
    void clearRequests() { m_log.clear(); }
    // Waits until `count` requests to the endpoint have come in (any endpoint when empty).
    bool waitForRequests(const std::string& endpoint, int count, int timeoutMs) const;

    // Test controls, each for the next `times` requests of the endpoint ("" for any endpoint)
    // at any address serving it, or only at `basePort` when that is not 0.
    void setReply(const std::string& endpoint, const QString& text, int times = 1, int basePort = 0);
    void setRawReply(const std::string& endpoint, const QByteArray& body, int times = 1, int basePort = 0);
    void delayReply(const std::string& endpoint, int delayMs, int times = 1, int basePort = 0);
    void closeWithoutReply(const std::string& endpoint, int times = 1, int basePort = 0);
    // Headers and half the body, then the connection ends.
    void cutOffReply(const std::string& endpoint, int times = 1, int basePort = 0);
    // The headers at once, then the body (`body` when given, else the service's own answer) one
    // byte every `byteIntervalMs`.
    void trickleReply(const std::string& endpoint, int byteIntervalMs, std::optional<QByteArray> body = std::nullopt,
                      int times = 1, int basePort = 0);
    // Holds the connection without sending anything for `holdMs` (until stopped by default),
    // then closes it.
    void answerNothing(const std::string& endpoint, int holdMs = Fault::UntilStopped, int times = 1, int basePort = 0);
    void addFault(const std::string& endpoint, const Fault& fault, int times = 1, int basePort = 0);
    void clearFaults() { m_faults.clear(); }

    // An offset at which every port of the service could be bound a moment ago. start() with
    // the automatic offset is the race-free way; this is for programs that must know the offset
    // before they start a service of their own. -1 when none was found.
    static int findFreePortOffset();

  private:
    class Listener;

    bool bindAll(int offset, QString* error);
    void handle(int basePort, const httplib::Request& req, httplib::Response& res);
    // Waits `ms` (Fault::UntilStopped: until the service stops); false when the service stops.
    bool pause(int ms);

    LocalServiceOptions m_options;
    ServiceState m_state;
    Dispatcher m_dispatcher;
    RequestLog m_log;
    FaultScript m_faults;
    int m_offset = -1;
    std::vector<std::unique_ptr<Listener>> m_listeners;
    std::mutex m_stopMutex;
    std::condition_variable m_stopSignal;
    bool m_stopping = false;
};

} // namespace lanque::service
