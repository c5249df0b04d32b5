#pragma once
#include <QString>

#include <chrono>

namespace lanque {

// The limits of one transfer in milliseconds; 0 means no limit. Sending and receiving are
// inactivity limits (the time since the last byte moved); the total bounds the whole exchange,
// so a server that keeps a reply alive with a byte now and then still cannot hold it for ever.
struct TransferLimits {
    int resolveMs = 0;
    int connectMs = 0;
    int sendMs = 0;
    int receiveMs = 0;
    int totalMs = 0;

    // The sum of the four phase limits: the total a request gets unless its caller names one.
    int phaseSum() const;
};

// Holds one transfer against its limits. The engine tells it what it saw (the resolution and
// connection times libcurl measured, bytes moving) and asks for a verdict on each turn of its
// loop. Every call takes the current time, so the phase rules can be checked without waiting.
class TransferWatch {
  public:
    using Clock = std::chrono::steady_clock;

    enum class Verdict { Running, ResolveTimedOut, ConnectTimedOut, SendTimedOut, ReceiveTimedOut, DeadlinePassed };

    TransferWatch(const TransferLimits& limits, Clock::time_point start);

    // Bytes moved either way.
    void noteTraffic(Clock::time_point now);
    // A reply byte or header came. That proves the name was resolved and the connection made,
    // whatever libcurl's timers say: they read 0 on a reused connection, and can on loopback.
    void noteReply(Clock::time_point now);

    // `resolveUs` and `connectUs` are libcurl's name-lookup and connect times since the start, 0
    // while it has not reported the phase as done; `uploadDone` is true once the request body
    // has gone.
    Verdict check(qint64 resolveUs, qint64 connectUs, bool uploadDone, Clock::time_point now);

    bool resolved() const { return m_resolved; }
    bool connected() const { return m_connected; }

    static QString describe(Verdict verdict);

  private:
    TransferLimits m_limits;
    Clock::time_point m_start;
    Clock::time_point m_resolvedAt{};
    Clock::time_point m_lastTraffic;
    bool m_resolved = false;
    bool m_connected = false;
};

} // namespace lanque
