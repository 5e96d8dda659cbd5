// What start and stop share: opening the manager and the service, and the wait paced by the
// service's wait hint. Every case runs once for each request.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ScriptedServiceManager.h"
#include "ScriptedWaitHost.h"
#include "UnitServiceControl.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// One request to test: the function that makes it, and the states a service shows while the
// request runs, once it is done and once it gives up.
struct Request {
    const char* name;
    bool (*run)(const std::string&, const std::string&, ServiceWaitHost&,
                const ServiceManagerApi&);
    DWORD pendingState;
    DWORD targetState;
    // Where a service that gives up on the request ends.
    DWORD fallbackState;
};

// Start and stop share every case in the suite. Each entry's name becomes its instance name.
const Request kStart{"Start", StartServiceAndWait, SERVICE_START_PENDING, SERVICE_RUNNING,
                     SERVICE_STOPPED};
const Request kStop{"Stop", StopServiceAndWait, SERVICE_STOP_PENDING, SERVICE_STOPPED,
                    SERVICE_RUNNING};

// One service, a manager holding it and a host on a fake clock, for one request.
struct Bench {
    // Each Bench builds a new manager, service and host, so no replies or logs carry over between
    // cases.
    explicit Bench(const Request& request) : request(request)
    {
        // A manager accepting a stop reports the service pending in the same call.
        service.controlReply = MakeStatus(request.pendingState);
    }

    // The machine name is always empty. Another key name lets a case ask for a service the manager
    // does not hold.
    bool run(const char* keyName = "Vault") { return request.run("", keyName, host, scm); }

    SERVICE_STATUS pending(DWORD checkPoint, DWORD waitHint) const
    {
        return MakeStatus(request.pendingState, checkPoint, waitHint);
    }
    SERVICE_STATUS target() const { return MakeStatus(request.targetState); }
    SERVICE_STATUS fallback() const { return MakeStatus(request.fallbackState); }

    // The manager numbers handles as it opens them, 1 for the manager and 2 for the service. This
    // order means the service handle closed first and no handle is left open.
    void expectEveryHandleClosedServiceFirst() const
    {
        EXPECT_THAT(scm.closedHandles(), ElementsAre(2, 1));
        EXPECT_EQ(scm.openHandleCount(), 0u);
        EXPECT_THAT(scm.misuses(), IsEmpty());
    }

    const Request& request;
    ScriptedServiceManager scm;
    // Declared after scm, so scm is built first and add can run here. The reference stays tied to
    // this Bench's own manager.
    ScriptedServiceManager::Service& service = scm.add("Vault", "Vault Keeper");
    ScriptedWaitHost host;
};

class ServiceRequestAndWaitTest : public ::testing::TestWithParam<Request> {};

// In every case the failure must come from an open. No progress bar is set up and no start or stop
// is sent.
TEST_P(ServiceRequestAndWaitTest, FailsWithTheBarUntouchedWhenManagerOrServiceCannotBeOpened)
{
    struct Case {
        const char* what;
        DWORD managerRights;
        const char* keyName;
        DWORD serviceRights;
        std::vector<int> closed;
    };
    const Case cases[] = {
        {"manager refused", 0, "Vault", SERVICE_ALL_ACCESS, {}},
        {"no such service", SC_MANAGER_ALL_ACCESS, "Vanished", SERVICE_ALL_ACCESS, {1}},
        {"service refuses the rights", SC_MANAGER_ALL_ACCESS, "Vault", SERVICE_QUERY_STATUS, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b(GetParam());
        b.scm.grantManagerRights(c.managerRights);
        b.service.grantedRights = c.serviceRights;
        // A query would already show the target, so false can only come from the failed open.
        b.service.queryReplies = {b.target()};

        EXPECT_FALSE(b.run(c.keyName));

        EXPECT_THAT(b.host.log(), IsEmpty());
        EXPECT_EQ(b.scm.countCalls("StartServiceA") + b.scm.countCalls("ControlService"), 0u);
        // Once the manager opened, only its handle is closed. A refused manager leaves nothing to
        // close.
        EXPECT_THAT(b.scm.closedHandles(), ElementsAreArray(c.closed));
        EXPECT_EQ(b.scm.openHandleCount(), 0u);
        EXPECT_THAT(b.scm.misuses(), IsEmpty());
    }
}

// With the target shown at once, the host is never touched and a single query decides the result.
TEST_P(ServiceRequestAndWaitTest, SucceedsWithoutACycleWhenTheFirstQueryShowsTheTarget)
{
    Bench b(GetParam());
    b.service.queryReplies = {b.target()};

    EXPECT_TRUE(b.run());

    EXPECT_THAT(b.host.log(), IsEmpty());
    EXPECT_EQ(b.scm.countCalls("QueryServiceStatus"), 1u);
    b.expectEveryHandleClosedServiceFirst();
}

// A 2500 ms hint gives a bar of 0..2 and a three-second cycle. Each second sleeps, sets the
// position to the seconds slept minus one, then pumps messages, and the second query comes only
// after the cycle.
TEST_P(ServiceRequestAndWaitTest, EachSecondSleepsThenMovesTheBarThenLetsTheWindowRun)
{
    Bench b(GetParam());
    b.service.queryReplies = {b.pending(1, 2500), b.target()};

    EXPECT_TRUE(b.run());

    EXPECT_THAT(b.host.log(),
                ElementsAre("min 0", "max 2", "position 0",                  //
                            "sleep 1000", "position 0", "messages",          //
                            "sleep 1000", "position 1", "messages",          //
                            "sleep 1000", "position 2", "messages"));
    EXPECT_EQ(b.scm.countCalls("QueryServiceStatus"), 2u);
    b.expectEveryHandleClosedServiceFirst();
}

TEST_P(ServiceRequestAndWaitTest, CycleLastsTheWaitHintInWholeSecondsPlusOne)
{
    struct Case {
        DWORD waitHint;
        int barMax;
    };
    // The bar's maximum is the hint in whole seconds, truncated: 999 gives 0 and 2500 gives 2. The
    // cycle is one second longer, so even a 999 ms hint sleeps once.
    for (const Case& c : {Case{0, 0}, Case{999, 0}, Case{1000, 1}, Case{2500, 2}}) {
        SCOPED_TRACE("wait hint " + std::to_string(c.waitHint));
        Bench b(GetParam());
        b.service.queryReplies = {b.pending(1, c.waitHint), b.target()};

        EXPECT_TRUE(b.run());

        std::vector<std::string> progress{"min 0", "max " + std::to_string(c.barMax),
                                          "position 0"};
        for (int i = 0; i <= c.barMax; ++i)
            progress.push_back("position " + std::to_string(i));
        EXPECT_EQ(b.host.progressLog(), progress);
        // One sleep and one message pump for each position from 0 to barMax.
        EXPECT_EQ(b.host.sleeps(), unsigned(c.barMax + 1));
        EXPECT_EQ(b.host.messagePumps(), unsigned(c.barMax + 1));
    }
}

// 4294967295 / 1000 is 4294967, so the cycle is 4294968 seconds. The second query shows the wait
// still ends after that one cycle.
TEST_P(ServiceRequestAndWaitTest, LargestWaitHintGivesACycleOfMillionsOfSeconds)
{
    Bench b(GetParam());
    // Without this the log would hold millions of entries.
    b.host.keepNoLog();
    b.service.queryReplies = {b.pending(1, 4294967295u), b.target()};

    EXPECT_TRUE(b.run());

    EXPECT_EQ(b.host.lastMin(), 0);
    EXPECT_EQ(b.host.lastMax(), 4294967);
    EXPECT_EQ(b.host.lastPosition(), 4294967);
    EXPECT_EQ(b.host.sleeps(), 4294968u);
    EXPECT_EQ(b.scm.countCalls("QueryServiceStatus"), 2u);
}

// Each query's hint sets the next cycle: 1000 gives 2 sleeps, 3000 gives 4 and 0 gives 1, hence 7.
// The final check point of 0 comes with the target state and ends the wait as a success.
TEST_P(ServiceRequestAndWaitTest, FollowsRisingCheckPointsAndTheLatestHintUntilTheTarget)
{
    Bench b(GetParam());
    // Services commonly reset their check point to zero once they are done.
    b.service.queryReplies = {b.pending(1, 1000), b.pending(2, 3000), b.pending(3, 0),
                              MakeStatus(b.request.targetState, 0, 0)};

    EXPECT_TRUE(b.run());

    std::vector<std::string> maxima;
    for (const std::string& entry : b.host.progressLog()) {
        if (entry.starts_with("max "))
            maxima.push_back(entry);
    }
    // One maximum for each cycle, in the order the hints arrived.
    EXPECT_THAT(maxima, ElementsAre("max 1", "max 3", "max 0"));
    EXPECT_EQ(b.host.sleeps(), 2u + 4u + 1u);
    EXPECT_EQ(b.scm.countCalls("QueryServiceStatus"), 4u);
    b.expectEveryHandleClosedServiceFirst();
}

// Check point 3 followed by a lower one ends the wait after one two-second cycle, whether the
// state fell back or stayed pending. The target reply is never read.
TEST_P(ServiceRequestAndWaitTest, EndsWhenTheCheckPointFalls)
{
    struct Case {
        const char* what;
        SERVICE_STATUS lower;
    };
    const Case cases[] = {
        {"fell back", MakeStatus(GetParam().fallbackState, 0, 0)},
        {"still pending", MakeStatus(GetParam().pendingState, 2, 1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b(GetParam());
        b.service.queryReplies = {b.pending(3, 1000), c.lower, b.target()};

        EXPECT_FALSE(b.run());

        EXPECT_EQ(b.scm.countCalls("QueryServiceStatus"), 2u);
        EXPECT_EQ(b.host.sleeps(), 2u);
        b.expectEveryHandleClosedServiceFirst();
    }
}

// Once the manager has taken a start, it shows the service stopped only when the service has
// ended: the start has failed. A stopping service may still show itself running a moment.
TEST_P(ServiceRequestAndWaitTest, AStartEndsAtTheFirstStatusShowingItStoppedAStopWaitsOn)
{
    // The same replies must make a start fail but let a stop succeed.
    const bool start = GetParam().targetState == SERVICE_RUNNING;
    struct Case {
        const char* what;
        std::size_t pendingReplies;
        // What the start sees before it ends.
        std::size_t startQueries;
        std::size_t startSleeps;
    };
    // Every reply carries check point 0 and a 1000 ms hint, so each cycle lasts two seconds. A
    // stop reads its fallback, running, as no fall and goes on to the target.
    const Case cases[] = {
        {"first status", 0, 1, 0},
        {"after a cycle, check point unchanged", 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b(GetParam());
        b.service.queryReplies.assign(c.pendingReplies, b.pending(0, 1000));
        b.service.queryReplies.push_back(MakeStatus(GetParam().fallbackState, 0, 1000));
        b.service.queryReplies.push_back(b.target());

        EXPECT_EQ(b.run(), !start);

        const std::size_t allQueries = c.pendingReplies + 2;
        EXPECT_EQ(b.scm.countCalls("QueryServiceStatus"), start ? c.startQueries : allQueries);
        // A stop sleeps twice per cycle, with one cycle between each pair of queries: one pending
        // reply gives 3 queries and 4 sleeps.
        EXPECT_EQ(b.host.sleeps(), start ? c.startSleeps : 2 * (allQueries - 1));
        b.expectEveryHandleClosedServiceFirst();
    }
}

// The second query fails after one two-second cycle, and the wait ends without a third query.
TEST_P(ServiceRequestAndWaitTest, EndsWhenAQueryFailsDuringTheWait)
{
    Bench b(GetParam());
    b.service.queryReplies = {b.pending(1, 1000), kQueryFails, b.target()};

    EXPECT_FALSE(b.run());

    EXPECT_EQ(b.scm.countCalls("QueryServiceStatus"), 2u);
    EXPECT_EQ(b.host.sleeps(), 2u);
    b.expectEveryHandleClosedServiceFirst();
}

TEST_P(ServiceRequestAndWaitTest, EndsAfterTheSecondInWhichTheWindowAskedToClose)
{
    struct Case {
        DWORD closeAfterSeconds;
        unsigned sleeps;
        std::size_t queries;
        bool result;
    };
    // A cycle of six seconds: a close asked for after it comes too late to matter.
    const Case cases[] = {{0, 1, 1, false}, {2, 2, 1, false}, {7, 6, 2, true}};
    // A close asked at 0 s ends the wait after its first second, and one asked at 2 s ends it
    // after its second second. Neither reaches a second query, so the result is false. At 7 s the
    // six-second cycle has ended and the target has been read.
    for (const Case& c : cases) {
        SCOPED_TRACE("close after " + std::to_string(c.closeAfterSeconds) + " s");
        Bench b(GetParam());
        b.host.requestCloseAfterSeconds(c.closeAfterSeconds);
        b.service.queryReplies = {b.pending(1, 5000), b.target()};

        EXPECT_EQ(b.run(), c.result);

        EXPECT_EQ(b.host.sleeps(), c.sleeps);
        // The wait always ends on a message pump, never straight after a sleep.
        EXPECT_EQ(b.host.log().back(), "messages");
        EXPECT_EQ(b.scm.countCalls("QueryServiceStatus"), c.queries);
        b.expectEveryHandleClosedServiceFirst();
    }
}

// The only reply carries check point 4, so the check point never moves. The bound is the larger of
// the hint and 60000 ms.
TEST_P(ServiceRequestAndWaitTest, GivesUpOnAStalledServiceAfterTheLongerOfItsHintAndAMinute)
{
    struct Case {
        DWORD waitHint;
        ULONGLONG bound;
    };
    for (const Case& c : {Case{2000, 60000}, Case{50000, 60000}, Case{90000, 90000}}) {
        SCOPED_TRACE("wait hint " + std::to_string(c.waitHint));
        Bench b(GetParam());
        b.service.queryReplies = {b.pending(4, c.waitHint)};

        EXPECT_FALSE(b.run());

        // A cycle is the hint in whole seconds plus one: 2000 gives 3000 ms, 50000 gives 51000 and
        // 90000 gives 91000.
        const ULONGLONG cycle = (c.waitHint / 1000 + 1) * 1000;
        // The wait gives up at the first cycle end past the bound. A 2000 ms hint gives 63000 ms
        // and 22 queries, 50000 gives 102000 ms and 3 queries, and 90000 gives 91000 ms and 2
        // queries.
        EXPECT_GT(b.host.sleptMilliseconds(), c.bound);
        EXPECT_LE(b.host.sleptMilliseconds(), c.bound + cycle);
        EXPECT_EQ(b.scm.countCalls("QueryServiceStatus"), 1 + b.host.sleptMilliseconds() / cycle);
        b.expectEveryHandleClosedServiceFirst();
    }
}

TEST_P(ServiceRequestAndWaitTest, GivesAStalledServiceTheLongerHintItRaisesTo)
{
    Bench b(GetParam());
    // Three-second cycles without progress up to 63 s, when the hint grows to 100 s.
    std::vector<std::optional<SERVICE_STATUS>> replies(21, b.pending(1, 2000));
    replies.push_back(b.pending(1, 100000));
    replies.push_back(b.target());
    // The first 21 replies carry the 2000 ms hint. After 21 cycles, 63000 ms and already past a
    // minute, the 22nd raises it to 100000, so a 101-second cycle follows and ends with the
    // target. The raised hint therefore counts before the stall is judged.
    b.service.queryReplies = replies;

    EXPECT_TRUE(b.run());

    EXPECT_EQ(b.host.sleptMilliseconds(), 63000u + 101000u);
}

// Sixty three-second cycles make 180 s, three times the minute. Each query shows a higher check
// point, so no stall is ever counted.
TEST_P(ServiceRequestAndWaitTest, NeverCutsShortACheckPointThatKeepsRising)
{
    Bench b(GetParam());
    std::vector<std::optional<SERVICE_STATUS>> replies;
    for (DWORD checkPoint = 1; checkPoint <= 60; ++checkPoint)
        replies.push_back(b.pending(checkPoint, 2000));
    replies.push_back(b.target());
    b.service.queryReplies = replies;

    EXPECT_TRUE(b.run());

    EXPECT_EQ(b.host.sleptMilliseconds(), 60u * 3000u);
    b.expectEveryHandleClosedServiceFirst();
}

TEST_P(ServiceRequestAndWaitTest, MeasuresAStallFromTheLastMove)
{
    struct Case {
        std::size_t stillCycles;
        bool reachesTarget;
    };
    // Three-second cycles: 90 s of progress, then the service holds still.
    for (const Case& c : {Case{15, true}, Case{1000, false}}) {
        SCOPED_TRACE(std::to_string(c.stillCycles) + " cycles without a move");
        Bench b(GetParam());
        std::vector<std::optional<SERVICE_STATUS>> replies;
        for (DWORD checkPoint = 1; checkPoint <= 30; ++checkPoint)
            replies.push_back(b.pending(checkPoint, 2000));
        // Check point 30 arrives at the query after 29 cycles, 87000 ms in, which is the last
        // move.
        replies.insert(replies.end(), c.stillCycles, b.pending(30, 2000));
        replies.push_back(b.target());
        b.service.queryReplies = replies;

        EXPECT_EQ(b.run(), c.reachesTarget);

        const ULONGLONG lastMove = 29 * 3000;
        if (c.reachesTarget) {
            // Fifteen still cycles plus one more before the target make 48000 ms after the last
            // move, under the minute.
            EXPECT_EQ(b.host.sleptMilliseconds(), lastMove + (c.stillCycles + 1) * 3000);
        } else {
            // Without the target, the wait gives up at the first cycle end more than 60000 ms
            // after the last move, at most one 3000 ms cycle later.
            EXPECT_GT(b.host.sleptMilliseconds(), lastMove + 60000);
            EXPECT_LE(b.host.sleptMilliseconds(), lastMove + 63000);
        }
    }
}

// Names each instance Start or Stop after Request::name.
INSTANTIATE_TEST_SUITE_P(StartAndStop, ServiceRequestAndWaitTest, ::testing::Values(kStart, kStop),
                         [](const ::testing::TestParamInfo<Request>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
