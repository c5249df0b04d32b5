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

// Holds one transfer against its limits. The engine tells it what it saw (the phases the reply
// reported done, bytes moving) and asks for a verdict whenever something happened and whenever
// nextCheck() comes. Every call takes the current time, so the phase rules can be checked without
// waiting.
class TransferWatch {
  public:
    using Clock = std::chrono::steady_clock;

    enum class Verdict { Running, ResolveTimedOut, ConnectTimedOut, SendTimedOut, ReceiveTimedOut, DeadlinePassed };

    TransferWatch(const TransferLimits& limits, Clock::time_point start);

    // Bytes moved either way.
    void noteTraffic(Clock::time_point now);
    // A reply byte or header came. That proves the name was resolved and the connection made,
    // even when the engine reported neither phase (a reused connection reports none).
    void noteReply(Clock::time_point now);

    // `resolveUs` and `connectUs` are above 0 once the engine has reported the name lookup and the
    // connection done (their values are not read otherwise); `uploadDone` is true once the request
    // body has gone.
    Verdict check(qint64 resolveUs, qint64 connectUs, bool uploadDone, Clock::time_point now);
    // The earliest time at which check() can find a limit passed, as things stand after the last
    // check (traffic only moves it later); Clock::time_point::max() when no limit applies.
    Clock::time_point nextCheck(bool uploadDone) const;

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
