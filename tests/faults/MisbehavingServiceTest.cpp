// Services that crash, hang or refuse in the middle of a start or stop, on Wine's real
// manager. Wine never notices that a service's process has died: the record keeps its last
// pending report and check point forever, so a crash looks like a frozen check point and
// only the wait's stall bound ends the command.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "RealManagerWindowTest.h"
#include "StatusTextLog.h"
#include "TestServices.h"

namespace {

// The bound is "no movement for longer than a minute" (every service here hints less).
// The wait notices it at the first poll past it, one cycle of two pacer seconds apart for a
// one-second hint; the watch below samples every pacer second, so it may see a movement up
// to a second after the wait did, or up to a cycle before it.
constexpr ULONGLONG kStallBoundMs = 60 * 1000;
constexpr ULONGLONG kEarliestEndMs = kStallBoundMs - 1000;
constexpr ULONGLONG kLatestEndMs = kStallBoundMs + 3 * 2000;

// When, in pacer time, the service's record last moved (its state or its check point).
class MovementWatch {
public:
    MovementWatch(const RegisteredService& service, Pacer& clock)
        : service_(service), clock_(clock), last_(service.Status()),
          lastMoved_(clock.NowMilliseconds())
    {
    }

    void Sample()
    {
        const SERVICE_STATUS_PROCESS now = service_.Status();
        if (now.dwCurrentState != last_.dwCurrentState ||
            now.dwCheckPoint != last_.dwCheckPoint) {
            last_ = now;
            lastMoved_ = clock_.NowMilliseconds();
        }
    }
    ULONGLONG lastMoved() const { return lastMoved_; }

private:
    const RegisteredService& service_;
    Pacer& clock_;
    SERVICE_STATUS_PROCESS last_;
    ULONGLONG lastMoved_;
};

// The command outcomes among the texts the status line was given for this service.
std::vector<std::string> OutcomesFor(const std::string& keyName, const StatusTextLog& log)
{
    std::vector<std::string> outcomes;
    for (const std::string& text : log.texts()) {
        for (const char* ending :
             {" started.", " failed to start.", " stopped.", " failed to stop."}) {
            if (text == keyName + ending)
                outcomes.push_back(text);
        }
    }
    return outcomes;
}

enum class WaitEnds {
    // The request is refused: there is nothing to wait for.
    AtOnce,
    // Only the stall bound can end it.
    AtStallBound,
    // The service keeps moving for longer than the bound, which must not cut it short.
    WhenTheServiceArrives,
};

struct MisbehaviourCase {
    const char* name;
    const char* arguments;
    // Started and running before the window lists it; the command is then Stop.
    bool runningFirst;
    const char* outcome;
    // Whether the service's process is gone once the command has ended.
    bool crashes;
    WaitEnds waitEnds;
};

void PrintTo(const MisbehaviourCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.arguments << ")";
}

class MisbehavingServiceTest : public RealManagerWindowTest,
                               public testing::WithParamInterface<MisbehaviourCase> {};

TEST_P(MisbehavingServiceTest, TheCommandEndsWithItsOutcomeAndLeavesTheWindowUsable)
{
    const MisbehaviourCase& c = GetParam();
    RegisteredService service("Vesk misbehaving " + std::string(c.name), c.arguments);
    if (c.runningFirst) {
        ASSERT_TRUE(service.Start());
        ASSERT_TRUE(service.WaitForState(SERVICE_RUNNING));
    }
    TFormSControl& window = OpenWindow();
    const int row = RowOf(service.DisplayName());
    ASSERT_GT(row, 0);
    SelectRow(row);

    StatusTextLog log(window.StatusBar.hwnd());
    MovementWatch watch(service, pacer);
    const CommandRun run = RunCommand(c.runningFirst ? window.ToolButton2 : window.ToolButton1,
                                      [&] { watch.Sample(); });
    const ULONGLONG quietBeforeTheEnd = pacer.NowMilliseconds() - watch.lastMoved();

    RecordProperty("wait_pacer_ms", std::to_string(run.pacerMilliseconds));
    RecordProperty("quiet_before_the_end_ms", std::to_string(quietBeforeTheEnd));
    ASSERT_FALSE(run.cutOffByTest) << "the wait did not end by itself";
    EXPECT_THAT(OutcomesFor(service.KeyName(), log),
                testing::ElementsAre(service.KeyName() + c.outcome));
    switch (c.waitEnds) {
    case WaitEnds::AtOnce:
        EXPECT_EQ(run.pacerMilliseconds, 0u) << "waited after the manager refused the request";
        break;
    case WaitEnds::AtStallBound:
        EXPECT_GT(quietBeforeTheEnd, kEarliestEndMs)
            << "gave up on a service whose record had moved less than a minute before";
        EXPECT_LE(quietBeforeTheEnd, kLatestEndMs) << "waited on well past the stall bound";
        break;
    case WaitEnds::WhenTheServiceArrives:
        ASSERT_GT(run.pacerMilliseconds, kStallBoundMs)
            << "the service must keep its check point rising for more than a minute of pacer "
               "time for this case to mean anything";
        break;
    }
    EXPECT_EQ(service.ProcessRunning(), !c.crashes);

    EXPECT_FALSE(window.CommandRunning());
    EXPECT_FALSE(window.PanelWait.Visible());
    EXPECT_TRUE(window.ToolButton3.Enabled());
    EXPECT_EQ(scm.openHandleCount(), 0u) << "manager or service handles left open";
    window.ToolButton3.Click();
    Settle();
    EXPECT_EQ(ShownRows(), RowsListedByManager()) << "the window lists again after the command";
}

INSTANTIATE_TEST_SUITE_P(
    Services, MisbehavingServiceTest,
    testing::Values(
        MisbehaviourCase{"CrashesWhileStartPending",
                         "--start-pending-ms 1500 --report-ms 300 --crash-in start", false,
                         " failed to start.", true, WaitEnds::AtStallBound},
        MisbehaviourCase{"CrashesWhileStopPending",
                         "--stop-pending-ms 1500 --report-ms 300 --crash-in stop", true,
                         " failed to stop.", true, WaitEnds::AtStallBound},
        MisbehaviourCase{"StaysStartPendingWithASteadyCheckPoint",
                         "--start-pending-ms forever --checkpoint-step 0", false,
                         " failed to start.", false, WaitEnds::AtStallBound},
        // About ten real seconds of rising check points: well over a minute of pacer time.
        MisbehaviourCase{"RaisesItsCheckPointForMoreThanAMinuteThenRuns",
                         "--start-pending-ms 10000 --report-ms 500", false, " started.",
                         false, WaitEnds::WhenTheServiceArrives},
        // Wine refuses with error 1052 and leaves a pointer's worth of garbage in the record
        // the request was given.
        MisbehaviourCase{"RefusesToStop", "--refuse-stop", true, " failed to stop.", false,
                         WaitEnds::AtOnce}),
    [](const testing::TestParamInfo<MisbehaviourCase>& info) { return info.param.name; });

} // namespace
