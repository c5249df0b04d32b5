/*
 * Judges transfer time limits without sleeping: each case starts a watch at an instant t0 and
 * passes it later instants made by adding milliseconds. In the limit tests a first check at t0
 * reports how far the engine got, traffic or a reply is noted next, and a second check gives the
 * verdict compared. Limits are inclusive, so exactly at a limit the transfer still runs and one
 * millisecond later it has timed out. The last test needs no watch and covers only the sum of the
 * phase limits.
 */
#include "net/TransferWatch.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace lanque;
using Verdict = TransferWatch::Verdict;

namespace {

// One transfer on a made-up clock: the phases the engine reported done (above 0) as given, bytes moving at
// `trafficMs`, then one verdict at `atMs`.
struct Case {
    const char* what;
    TransferLimits limits;
    qint64 resolveUs;
    qint64 connectUs;
    // Picks the side blamed for the same silence of 301 ms: false expects the send verdict, true
    // the receive verdict.
    bool uploadDone;
    std::vector<int> trafficMs;
    int atMs;
    Verdict expected;
};

// Equal phase limits leave only the reported progress to decide which verdict comes. The last
// field is the total, and 0 there sets none.
const TransferLimits Short{300, 300, 300, 300, 0};
const TransferLimits ShortWithTotal{300, 300, 300, 300, 1200};

TEST(TransferWatch, EachPhaseAndTheTotalHaveTheirLimit)
{
    // Gaps of 200 ms stay below the inactivity limit of 300 ms, so only a total can end this
    // transfer: with 1200 it runs at 1200 and is over at 1201.
    const std::vector<int> trickle{200, 400, 600, 800, 1000, 1200, 1400};
    const Case cases[] = {
        {"resolution at its limit", Short, 0, 0, true, {}, 300, Verdict::Running},
        {"resolution past its limit", Short, 0, 0, true, {}, 301, Verdict::ResolveTimedOut},
        {"connection past its limit", Short, 5, 0, true, {}, 301, Verdict::ConnectTimedOut},
        {"no reply", Short, 5, 9, true, {}, 301, Verdict::ReceiveTimedOut},
        {"upload stalled", Short, 5, 9, false, {}, 301, Verdict::SendTimedOut},
        {"reply that moved lately", Short, 5, 9, true, {200}, 450, Verdict::Running},
        {"trickle before the total", ShortWithTotal, 5, 9, true, trickle, 1200, Verdict::Running},
        {"trickle past the total", ShortWithTotal, 5, 9, true, trickle, 1201, Verdict::DeadlinePassed},
        {"trickle without a total", Short, 5, 9, true, trickle, 1201, Verdict::Running},
        {"endless resolution without its own limit", {0, 0, 0, 0, 500}, 0, 0, true, {}, 501, Verdict::DeadlinePassed},
    };
    for (const Case& c : cases) {
        const auto t0 = TransferWatch::Clock::now();
        auto at = [t0](int ms) { return t0 + std::chrono::milliseconds(ms); };
        TransferWatch watch(c.limits, t0);
        watch.check(c.resolveUs, c.connectUs, c.uploadDone, t0);
        for (const int ms : c.trafficMs)
            watch.noteTraffic(at(ms));
        EXPECT_EQ(watch.check(c.resolveUs, c.connectUs, c.uploadDone, at(c.atMs)), c.expected) << c.what;
    }
}

TEST(TransferWatch, AReplyProvesResolutionAndConnection)
{
    // The engine reported no phase (a reused connection); the reply began at 100 ms. The resolution
    // limit has passed by then, but the reply is the proof: only its own inactivity limit counts.
    const struct {
        // Inactivity counts from the reply at 100 ms: 100 + 300 = 400 still runs, 401 does not.
        int atMs;
        Verdict expected;
    } cases[] = {{301, Verdict::Running}, {400, Verdict::Running}, {401, Verdict::ReceiveTimedOut}};
    for (const auto& c : cases) {
        const auto t0 = TransferWatch::Clock::now();
        TransferWatch watch(Short, t0);
        EXPECT_EQ(watch.check(0, 0, true, t0), Verdict::Running);
        // False here shows that the two flags below come from the reply and not from the check
        // before it.
        EXPECT_FALSE(watch.resolved());
        watch.noteReply(t0 + std::chrono::milliseconds(100));
        EXPECT_TRUE(watch.resolved());
        EXPECT_TRUE(watch.connected());
        EXPECT_EQ(watch.check(0, 0, true, t0 + std::chrono::milliseconds(c.atMs)), c.expected) << c.atMs;
    }
}

TEST(TransferWatch, TheDefaultTotalIsTheSumOfThePhases)
{
    EXPECT_EQ((TransferLimits{10000, 15000, 120000, 300000, 0}.phaseSum()), 445000);
    EXPECT_EQ((TransferLimits{0, 0, 0, 0, 0}.phaseSum()), 0);
    const int big = std::numeric_limits<int>::max();
    // Two maximal limits would overflow an int, so the sum must stop at the largest value instead
    // of wrapping.
    EXPECT_EQ((TransferLimits{big, big, 1, 1, 0}.phaseSum()), big);
}

} // namespace
