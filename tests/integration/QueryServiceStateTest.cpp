/*
 * Checks QueryServiceState against states that services of ours really reach. The service's
 * arguments shape its behaviour, and the start and stop flags decide whether the test starts it
 * and then asks it to stop. Each case waits for the expected state before querying. Empty or
 * unknown key names give 0.
 */
#include <gtest/gtest.h>

#include "TestServices.h"
#include "UnitServiceControl.h"

namespace {

struct StateCase {
    const char* name;
    const char* arguments;
    bool start;
    bool stop;
    DWORD expectedState;
};

void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.arguments << ")";
}

class QueryServiceStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(QueryServiceStateTest, ReadsTheStateTheServiceReports)
{
    const StateCase& c = GetParam();
    RegisteredService service("Vesk state " + std::string(c.name), c.arguments);
    if (c.start) {
        ASSERT_TRUE(service.Start());
    }
    // A stop is requested only once the service is running, so each stop case begins from
    // SERVICE_RUNNING.
    if (c.stop) {
        ASSERT_TRUE(service.WaitForState(SERVICE_RUNNING));
        ASSERT_TRUE(service.RequestStop());
    }
    // Waiting for the state first keeps the query from racing a transition still under way.
    ASSERT_TRUE(service.WaitForState(c.expectedState));

    EXPECT_EQ(QueryServiceState("", service.KeyName()), c.expectedState);

    // A service left pending forever would hold up the clean-up until it gave up waiting.
    if (c.expectedState == SERVICE_START_PENDING || c.expectedState == SERVICE_STOP_PENDING) {
        EXPECT_TRUE(service.EndProcess());
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, QueryServiceStateTest,
    ::testing::Values(
        StateCase{"NeverStarted", "", false, false, SERVICE_STOPPED},
        StateCase{"Running", "", true, false, SERVICE_RUNNING},
        StateCase{"Paused", "--end-state paused", true, false, SERVICE_PAUSED},
        StateCase{"StartPending", "--start-pending-ms forever --checkpoint-step 0", true, false,
                  SERVICE_START_PENDING},
        StateCase{"StopPending", "--stop-pending-ms forever", true, true, SERVICE_STOP_PENDING},
        StateCase{"StoppedAgain", "", true, true, SERVICE_STOPPED}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return info.param.name; });

struct NamedText {
    const char* name;
    const char* text;
};

void PrintTo(const NamedText& key, std::ostream* os)
{
    *os << key.name;
}

class QueryServiceStateUnknownTest : public ::testing::TestWithParam<NamedText> {};

TEST_P(QueryServiceStateUnknownTest, GivesStateZero)
{
    // 0 is none of the SERVICE_* state values, which start at SERVICE_STOPPED = 1, so it cannot be
    // confused with a real state.
    EXPECT_EQ(QueryServiceState("", GetParam().text), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    KeyNames, QueryServiceStateUnknownTest,
    ::testing::Values(NamedText{"Empty", ""}, NamedText{"Unknown", "VeskTest_absent"}),
    [](const ::testing::TestParamInfo<NamedText>& info) { return info.param.name; });

} // namespace
