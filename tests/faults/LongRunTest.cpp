// Long runs of the window's own work: whatever a refresh or a command takes from the system
// it must give back, so that handles and private bytes stay where the first few left them.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "ProcessUsage.h"
#include "RealManagerWindowTest.h"
#include "TestServices.h"

namespace {

// The first runs fill what is made once and kept: the list view's item store, Wine's RPC
// binding to its manager and the heap blocks the grid's strings settle into.
constexpr int kWarmUpRuns = 10;

// What a process that leaks nothing may still drift by after the warm-up. A handle or two:
// Wine's RPC runtime may open another pipe to its manager at any moment. Two heap steps
// (Wine commits its heaps 64 KB at a time) for fragmentation as the grid's strings move;
// measured here, a thousand refreshes drift by about 4 KB and a hundred commands by none.
// A leak of one handle per run, or of 140 bytes per refresh, goes past these.
constexpr long long kHandleTolerance = 2;
constexpr long long kPrivateBytesTolerance = 128 * 1024;

void ExpectNoGrowth(const ProcessUsage& warm, const ProcessUsage& after)
{
    ::testing::Test::RecordProperty("handles", std::to_string(warm.handles) + " -> " +
                                                   std::to_string(after.handles));
    ::testing::Test::RecordProperty("private_bytes", std::to_string(warm.privateBytes) +
                                                         " -> " +
                                                         std::to_string(after.privateBytes));
    EXPECT_LE(after.handles, warm.handles + kHandleTolerance)
        << "handles went from " << warm.handles << " to " << after.handles;
    EXPECT_LE(after.privateBytes, warm.privateBytes + kPrivateBytesTolerance)
        << "private bytes went from " << warm.privateBytes << " to " << after.privateBytes;
}

class KernelEvent {
public:
    KernelEvent() : handle_(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~KernelEvent() { ::CloseHandle(handle_); }
    KernelEvent(const KernelEvent&) = delete;
    KernelEvent& operator=(const KernelEvent&) = delete;

private:
    HANDLE handle_;
};

// The leak checks below would pass on a meter that reads nothing; this one must see what
// is held.
TEST(ProcessUsageTest, SeesHandlesAndMemoryThatAreHeld)
{
    const ProcessUsage before = CurrentProcessUsage();
    std::vector<std::unique_ptr<KernelEvent>> events;
    for (int i = 0; i < 5; ++i)
        events.push_back(std::make_unique<KernelEvent>());
    const std::vector<char> block(1024 * 1024, 'x');
    const ProcessUsage holding = CurrentProcessUsage();

    EXPECT_GE(holding.handles, before.handles + 5);
    EXPECT_GE(holding.privateBytes, before.privateBytes + static_cast<long long>(block.size()));
}

constexpr int kRefreshes = 1000;
constexpr int kCommands = 100;

using LongRunTest = RealManagerWindowTest;

TEST_F(LongRunTest, AThousandRefreshesKeepHandlesAndPrivateBytesLevel)
{
    TFormSControl& window = OpenWindow();
    auto refresh = [&] {
        window.ToolButton3.Click();
        Settle();
    };
    for (int i = 0; i < kWarmUpRuns; ++i)
        refresh();
    const std::vector<ShownRow> warmRows = ShownRows();
    const ProcessUsage warm = CurrentProcessUsage();
    const ULONGLONG started = ::GetTickCount64();

    for (int i = kWarmUpRuns; i < kRefreshes; ++i)
        refresh();

    RecordProperty("refreshes_ms", std::to_string(::GetTickCount64() - started));
    ExpectNoGrowth(warm, CurrentProcessUsage());
    EXPECT_EQ(ShownRows(), warmRows);
    EXPECT_EQ(scm.openHandleCount(), 0u) << "manager or service handles left open";
}

// A stopped service's process may still be on its way out; starting it again before it is
// gone would test the manager's patience, not the window.
::testing::AssertionResult WaitForProcessGone(const RegisteredService& service)
{
    for (int polls = 0; polls < 500; ++polls) {
        if (!service.ProcessRunning())
            return ::testing::AssertionSuccess();
        ::Sleep(10);
    }
    return ::testing::AssertionFailure() << "the process of " << service.KeyName() << " stayed";
}

TEST_F(LongRunTest, AHundredStartsAndStopsKeepHandlesAndPrivateBytesLevel)
{
    RegisteredService service("Vesk long run quick service");
    TFormSControl& window = OpenWindow();
    const int row = RowOf(service.DisplayName());
    ASSERT_GT(row, 0);
    SelectRow(row);

    int wrongOutcomes = 0;
    auto command = [&](int i) {
        const bool start = i % 2 == 0;
        const CommandRun run = RunCommand(start ? window.ToolButton1 : window.ToolButton2);
        Settle();
        const char* expected = start ? "RUNNING" : "STOPPED";
        if (run.cutOffByTest || window.StringGridServiceList.Cell(1, row) != expected)
            ++wrongOutcomes;
        if (!start) {
            ASSERT_TRUE(WaitForProcessGone(service));
        }
    };
    auto commands = [&](int from, int to) {
        for (int i = from; i < to && !HasFatalFailure(); ++i)
            command(i);
    };
    commands(0, kWarmUpRuns);
    const ProcessUsage warm = CurrentProcessUsage();
    commands(kWarmUpRuns, kCommands);

    EXPECT_EQ(wrongOutcomes, 0) << "commands whose service did not end where it should";
    ExpectNoGrowth(warm, CurrentProcessUsage());
    EXPECT_EQ(scm.openHandleCount(), 0u) << "manager or service handles left open";
}

} // namespace
