// vesk_test_service under the real manager: the other tests trust it to behave exactly as
// its options say, so a mistake here would show up there as a fault of the product.

#include <gtest/gtest.h>

#include <vector>

#include "TestServices.h"

namespace {

// How long a phase that should settle may take, and how long one that never settles is
// watched for.
constexpr DWORD kSettleTimeoutMs = 10000;
// Passed as the TraceUntilSettled timeout in the end cases, where the state never leaves pending,
// so each of those cases samples for the whole 1.5 s.
constexpr DWORD kWatchMs = 1500;
// Sampling every 10 ms is far shorter than any --report-ms these cases use (100 ms and up), yet a
// report can still be missed; the minimum counts below allow for that.
constexpr DWORD kSampleMs = 10;

// Any of the four pending states keeps TraceUntilSettled sampling; RUNNING, STOPPED and PAUSED end
// it.
bool IsPending(DWORD state)
{
    return state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING ||
           state == SERVICE_CONTINUE_PENDING || state == SERVICE_PAUSE_PENDING;
}

// Only the fields the tests check are compared; dwServiceType and the process fields are ignored,
// so a report that differs only there does not add a new trace entry.
bool SameReport(const SERVICE_STATUS_PROCESS& a, const SERVICE_STATUS_PROCESS& b)
{
    return a.dwCurrentState == b.dwCurrentState && a.dwCheckPoint == b.dwCheckPoint &&
           a.dwWaitHint == b.dwWaitHint && a.dwControlsAccepted == b.dwControlsAccepted &&
           a.dwWin32ExitCode == b.dwWin32ExitCode;
}

// Every distinct status the service reports, sampled until it leaves the pending states or
// the time is up.
std::vector<SERVICE_STATUS_PROCESS> TraceUntilSettled(const RegisteredService& service,
                                                      DWORD timeoutMs)
{
    std::vector<SERVICE_STATUS_PROCESS> trace;
    // The do-while takes at least one sample even when timeoutMs is 0, so the trace is never empty
    // and the tests can call trace.back() without a check.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    do {
        const SERVICE_STATUS_PROCESS status = service.Status();
        // Consecutive equal samples collapse into one entry. A service that repeats an identical
        // report, as with --checkpoint-step 0, therefore shows that report only once.
        if (trace.empty() || !SameReport(trace.back(), status))
            trace.push_back(status);
        // The first settled sample is kept before the loop ends, so a trace that settles ends with
        // exactly one non-pending entry.
        if (!IsPending(status.dwCurrentState))
            break;
        Sleep(kSampleMs);
    } while (GetTickCount64() < deadline);
    return trace;
}

// Checks the pending reports at the front of the trace; returns how many there were.
std::size_t ExpectPendingReports(const std::vector<SERVICE_STATUS_PROCESS>& trace,
                                 DWORD pendingState, DWORD firstCheckPoint,
                                 DWORD checkPointStep, DWORD waitHint)
{
    std::size_t count = 0;
    // Counting stops at the first report in another state, so the returned count is also the index
    // of the first settled report.
    for (; count < trace.size() && trace[count].dwCurrentState == pendingState; ++count) {
        const SERVICE_STATUS_PROCESS& report = trace[count];
        EXPECT_EQ(report.dwWaitHint, waitHint) << "report " << count;
        EXPECT_EQ(report.dwControlsAccepted, 0u) << "report " << count;
        // Only the first report's check point is compared with an exact value; each later one is
        // judged by its rise from the one before.
        if (count == 0) {
            EXPECT_EQ(report.dwCheckPoint, firstCheckPoint);
            continue;
        }
        // A sample may fall between two reports, so a rise may span several steps.
        const DWORD rise = report.dwCheckPoint - trace[count - 1].dwCheckPoint;
        // A step of 0 fails for any second report. With step 0 the check point never moves, so the
        // reports are identical and collapse into one trace entry, which leaves no second report
        // to check.
        EXPECT_TRUE(checkPointStep > 0 && rise > 0 && rise % checkPointStep == 0)
            << "check point went from " << trace[count - 1].dwCheckPoint << " to "
            << report.dwCheckPoint << " with step " << checkPointStep;
    }
    return count;
}

// One row of the start table: the arguments the service is registered with, the pending reports
// its trace must show, and the settled report it must end with.
struct StartCase {
    const char* name;
    const char* arguments;
    DWORD firstCheckPoint;
    DWORD checkPointStep;
    DWORD waitHint;
    // Below what the pending time allows: sampling may miss a report, and identical
    // reports count once.
    std::size_t minimumPendingReports;
    DWORD endState;
    DWORD endControlsAccepted;
    // True when the settled report must carry the last pending check point rather than 0, as
    // --end-checkpoint keep makes the service do.
    bool endKeepsCheckPoint;
};

// gtest uses this overload to print a case by its name and arguments instead of as raw bytes.
void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.arguments << ")";
}

class TestServiceStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(TestServiceStartTest, PendsAsToldThenSettles)
{
    const StartCase& c = GetParam();
    // The name includes the case name, so each case registers under a different name.
    RegisteredService service("Vesk test service " + std::string(c.name), c.arguments);
    ASSERT_TRUE(service.Start());

    const std::vector<SERVICE_STATUS_PROCESS> trace =
        TraceUntilSettled(service, kSettleTimeoutMs);

    const std::size_t pending = ExpectPendingReports(trace, SERVICE_START_PENDING,
                                                     c.firstCheckPoint, c.checkPointStep,
                                                     c.waitHint);
    EXPECT_GE(pending, c.minimumPendingReports);
    // Exactly one settled report must follow the pending ones. A trace that timed out while still
    // pending has no settled entry and fails here, and so does one with any entry after the
    // settled report.
    ASSERT_EQ(trace.size(), pending + 1) << "expected one settled report after the pending ones";
    const SERVICE_STATUS_PROCESS& settled = trace.back();
    EXPECT_EQ(settled.dwCurrentState, c.endState);
    EXPECT_EQ(settled.dwControlsAccepted, c.endControlsAccepted);
    EXPECT_EQ(settled.dwWaitHint, 0u);
    EXPECT_EQ(settled.dwWin32ExitCode, DWORD(NO_ERROR));
    // With no pending report seen, there is no check point for the settled one to be compared
    // with.
    if (pending > 0) {
        EXPECT_EQ(settled.dwCheckPoint,
                  c.endKeepsCheckPoint ? trace[pending - 1].dwCheckPoint : 0u);
    }
}

// Example for RisingCheckPoint: the service reports check point 1, then 2, 3 and 4 at 300, 600 and
// 900 ms, and the phase ends at 1200 ms, which makes four reports; the minimum of 3 leaves room
// for one missed sample. Defaults pends 0 ms, so its single START_PENDING may never be sampled,
// and its minimum is 0.
INSTANTIATE_TEST_SUITE_P(
    Options, TestServiceStartTest,
    ::testing::Values(
        StartCase{"Defaults", "", 1, 1, 1000, 0, SERVICE_RUNNING, SERVICE_ACCEPT_STOP, false},
        StartCase{"RisingCheckPoint", "--start-pending-ms 1200 --wait-hint 2500 --report-ms 300",
                  1, 1, 2500, 3, SERVICE_RUNNING, SERVICE_ACCEPT_STOP, false},
        StartCase{"SteadyCheckPoint",
                  "--start-pending-ms 900 --report-ms 100 --checkpoint-first 7 "
                  "--checkpoint-step 0",
                  7, 0, 1000, 1, SERVICE_RUNNING, SERVICE_ACCEPT_STOP, false},
        StartCase{"LargerSteps",
                  "--start-pending-ms 900 --report-ms 300 --checkpoint-first 2 "
                  "--checkpoint-step 5",
                  2, 5, 1000, 2, SERVICE_RUNNING, SERVICE_ACCEPT_STOP, false},
        StartCase{"EndsStopped", "--start-pending-ms 900 --report-ms 300 --end-state stopped",
                  1, 1, 1000, 2, SERVICE_STOPPED, 0, false},
        StartCase{"EndsStoppedKeepingCheckPoint",
                  "--start-pending-ms 900 --report-ms 300 --end-state stopped "
                  "--end-checkpoint keep",
                  1, 1, 1000, 2, SERVICE_STOPPED, 0, true},
        StartCase{"EndsPaused", "--end-state paused", 1, 1, 1000, 0, SERVICE_PAUSED,
                  SERVICE_ACCEPT_STOP, false},
        StartCase{"RefusesStop", "--refuse-stop", 1, 1, 1000, 0, SERVICE_RUNNING, 0, false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST(TestServiceStopTest, PendsWhileStoppingThenStops)
{
    RegisteredService service("Vesk test service stopping",
                              "--stop-pending-ms 1200 --wait-hint 3000 --report-ms 300");
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(service.WaitForState(SERVICE_RUNNING));
    // Stop is requested only after RUNNING is seen, because the service begins stopping only from
    // a settled state.
    ASSERT_TRUE(service.RequestStop());

    const std::vector<SERVICE_STATUS_PROCESS> trace =
        TraceUntilSettled(service, kSettleTimeoutMs);

    EXPECT_GE(ExpectPendingReports(trace, SERVICE_STOP_PENDING, 1, 1, 3000), 3u);
    EXPECT_EQ(trace.back().dwCurrentState, DWORD(SERVICE_STOPPED));
    // The default --end-checkpoint zero sends 0 with the STOPPED report.
    EXPECT_EQ(trace.back().dwCheckPoint, 0u);
}

TEST(TestServiceStopTest, StopsFromPaused)
{
    RegisteredService service("Vesk test service paused", "--end-state paused");
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(service.WaitForState(SERVICE_PAUSED));
    ASSERT_TRUE(service.RequestStop());

    EXPECT_TRUE(service.WaitForState(SERVICE_STOPPED));
}

TEST(TestServiceStopTest, RefusingStopKeepsRunning)
{
    RegisteredService service("Vesk test service refusing", "--refuse-stop");
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(service.WaitForState(SERVICE_RUNNING));

    // With --refuse-stop the service accepts no control, so the stop request must fail, and both
    // the reported state and the process must stay as they were.
    EXPECT_FALSE(service.RequestStop());
    EXPECT_EQ(service.Status().dwCurrentState, DWORD(SERVICE_RUNNING));
    EXPECT_TRUE(service.ProcessRunning());
}

struct EndCase {
    const char* name;
    const char* arguments;
    bool stopFirst;
    DWORD lastState;
    // Shows that a crash came where the pending phase would have ended, not at its start.
    DWORD minimumLastCheckPoint;
    // True for the crash cases, whose process ends by itself. The hanging cases must be ended by
    // the test.
    bool processEndsByItself;
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.arguments << ")";
}

class TestServiceEndTest : public ::testing::TestWithParam<EndCase> {};

// Wine's manager never learns that a service's process has gone: the state stays at the
// last report, and only the process shows the end.
TEST_P(TestServiceEndTest, StaysInItsLastReportedStateUntilItsProcessEnds)
{
    const EndCase& c = GetParam();
    RegisteredService service("Vesk test service " + std::string(c.name), c.arguments);
    ASSERT_TRUE(service.Start());
    if (c.stopFirst) {
        ASSERT_TRUE(service.WaitForState(SERVICE_RUNNING));
        ASSERT_TRUE(service.RequestStop());
    }

    // The manager is expected never to report the end, so this trace runs until kWatchMs passes.
    const std::vector<SERVICE_STATUS_PROCESS> trace = TraceUntilSettled(service, kWatchMs);

    EXPECT_EQ(trace.back().dwCurrentState, c.lastState);
    // Example for CrashesStarting: a 300 ms phase with a report every 100 ms reports check points
    // 1, 2 and 3 before the crash; a minimum of 2 shows that at least one advance came before the
    // end.
    EXPECT_GE(trace.back().dwCheckPoint, c.minimumLastCheckPoint);
    EXPECT_EQ(service.ProcessRunning(), !c.processEndsByItself);
    if (!c.processEndsByItself) {
        // Step 0 makes the hanging service repeat one identical report, which the trace collapses
        // into this single entry.
        EXPECT_EQ(trace.size(), 1u) << "a hanging service reports nothing new";
        // The hanging process is ended here so that it does not outlive the test.
        EXPECT_TRUE(service.EndProcess());
        EXPECT_FALSE(service.ProcessRunning());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, TestServiceEndTest,
    ::testing::Values(
        EndCase{"HangsStarting", "--start-pending-ms forever --checkpoint-step 0", false,
                SERVICE_START_PENDING, 1, false},
        EndCase{"HangsStopping", "--stop-pending-ms forever --checkpoint-step 0", true,
                SERVICE_STOP_PENDING, 1, false},
        EndCase{"CrashesStarting", "--start-pending-ms 300 --report-ms 100 --crash-in start",
                false, SERVICE_START_PENDING, 2, true},
        EndCase{"CrashesStopping", "--stop-pending-ms 300 --report-ms 100 --crash-in stop",
                true, SERVICE_STOP_PENDING, 2, true}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST(TestServiceEndTest, EndProcessEndsTheProcessOfARunningServiceOnce)
{
    RegisteredService service("Vesk test service ended");
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(service.WaitForState(SERVICE_RUNNING));

    ASSERT_TRUE(service.EndProcess());
    EXPECT_FALSE(service.ProcessRunning());
    // The process is already gone, so a second EndProcess is expected to fail.
    EXPECT_FALSE(service.EndProcess());
}

TEST(TestServiceOptionsTest, AnUnknownOptionStopsTheServiceWithBadArguments)
{
    // "--start-pending" is no known option, so parsing fails on it and its value "100", and the
    // service settles STOPPED with ERROR_BAD_ARGUMENTS.
    RegisteredService service("Vesk test service misconfigured", "--start-pending 100");
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(service.WaitForState(SERVICE_STOPPED));

    EXPECT_EQ(service.Status().dwWin32ExitCode, DWORD(ERROR_BAD_ARGUMENTS));
}

} // namespace
