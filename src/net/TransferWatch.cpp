/*
 * Decides whether a transfer has overstayed one of its limits, purely from the times and phase
 * reports handed in; it reads no clock and starts no timer. Lookup, connection and traffic are
 * judged in that order, each only once the phase before it is known to be done, while the total
 * runs from the start. What check() and noteReply() learn about the phases is kept, and it also
 * decides which limit nextCheck() looks at.
 */
#include "TransferWatch.h"

#include <algorithm>
#include <limits>

namespace lanque {
namespace {

bool passed(int limitMs, TransferWatch::Clock::time_point since, TransferWatch::Clock::time_point now)
{
    return limitMs > 0 && now - since > std::chrono::milliseconds(limitMs);
}

} // namespace

// A phase without a limit adds 0, so 0, 60000, 30000 and 30000 give 120000. Adding in 64 bits and
// capping the result keeps large limits from overflowing an int.
int TransferLimits::phaseSum() const
{
    const qint64 sum = qint64(resolveMs) + connectMs + sendMs + receiveMs;
    return static_cast<int>(std::min<qint64>(sum, std::numeric_limits<int>::max()));
}

TransferWatch::TransferWatch(const TransferLimits& limits, Clock::time_point start)
    : m_limits(limits), m_start(start), m_lastTraffic(start)
{
}

void TransferWatch::noteTraffic(Clock::time_point now)
{
    m_lastTraffic = std::max(m_lastTraffic, now);
}

void TransferWatch::noteReply(Clock::time_point now)
{
    noteTraffic(now);
    if (!m_resolved) {
        m_resolved = true;
        m_resolvedAt = now;
    }
    m_connected = true;
}

TransferWatch::Verdict TransferWatch::check(qint64 resolveUs, qint64 connectUs, bool uploadDone, Clock::time_point now)
{
    if (!m_resolved) {
        if (resolveUs > 0) {
            m_resolved = true;
            m_resolvedAt = now;
        } else if (passed(m_limits.resolveMs, m_start, now)) {
            return Verdict::ResolveTimedOut;
        }
    }
    // Tested apart from the lookup above, so one call can take in both reports and go on to the
    // traffic limit.
    if (m_resolved && !m_connected) {
        if (connectUs > 0) {
            m_connected = true;
            // The inactivity limits count from the connection, not from the start.
            m_lastTraffic = std::max(m_lastTraffic, now);
        } else if (passed(m_limits.connectMs, m_resolvedAt, now)) {
            return Verdict::ConnectTimedOut;
        }
    }
    if (m_connected && passed(uploadDone ? m_limits.receiveMs : m_limits.sendMs, m_lastTraffic, now))
        return uploadDone ? Verdict::ReceiveTimedOut : Verdict::SendTimedOut;
    // Comes last, so a phase limit that has passed as well is the one reported.
    if (passed(m_limits.totalMs, m_start, now))
        return Verdict::DeadlinePassed;
    return Verdict::Running;
}

TransferWatch::Clock::time_point TransferWatch::nextCheck(bool uploadDone) const
{
    Clock::time_point next = Clock::time_point::max();
    // passed() wants strictly more than the limit: with 100 ms, a check at exactly 100 still says
    // Running. The extra millisecond keeps the wake-up from coming just too early.
    auto consider = [&next](int limitMs, Clock::time_point since) {
        if (limitMs > 0)
            next = std::min(next, since + std::chrono::milliseconds(limitMs) + std::chrono::milliseconds(1));
    };
    if (!m_resolved)
        consider(m_limits.resolveMs, m_start);
    else if (!m_connected)
        consider(m_limits.connectMs, m_resolvedAt);
    else
        consider(uploadDone ? m_limits.receiveMs : m_limits.sendMs, m_lastTraffic);
    consider(m_limits.totalMs, m_start);
    return next;
}

QString TransferWatch::describe(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Running:
        return {};
    case Verdict::ResolveTimedOut:
        return QStringLiteral("name resolution timed out");
    case Verdict::ConnectTimedOut:
        return QStringLiteral("connection timed out");
    case Verdict::SendTimedOut:
        return QStringLiteral("sending timed out");
    case Verdict::ReceiveTimedOut:
        return QStringLiteral("receiving timed out");
    case Verdict::DeadlinePassed:
        return QStringLiteral("the request took longer than its total time-out");
    }
    return {};
}

} // namespace lanque
