// Long runs of the window's own work: whatever a refresh or a command takes from the system
// it must give back, so that handles and memory stay where the first few left them.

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

// What a process that leaks nothing may still drift by after the warm-up, and what a leak
// goes past:
// - a handle or two: Wine's RPC runtime may open another pipe to its manager at any moment;
//   a leak of one handle per run goes past.
// - 64 KB of heap bytes in use: Wine's own tables and caches creep by some 20 bytes per
//   refresh and settle; a leak of 70 bytes per refresh or 1 KB per command goes past.
// - 1 MB of private bytes, for memory that no heap hands out: they move in steps of 60 to
//   110 KB that have nothing to do with leaks (measured here: three such steps within a
//   hundred commands, then level); a leak of 1 KB per refresh outside the heaps goes past.
constexpr long long kHandleTolerance = 2;
constexpr long long kHeapBytesTolerance = 64 * 1024;
constexpr long long kPrivateBytesTolerance = 1024 * 1024;

// Readings taken every few runs after the warm-up. A leak climbs from one reading to the
// next; a heap step shows once. The failure message lists them all, to tell the two apart.
class UsageProfile {
public:
    UsageProfile() : readings_{CurrentProcessUsage()} {}

    void Take() { readings_.push_back(CurrentProcessUsage()); }

    void ExpectNoGrowth() const
    {
        const ProcessUsage& warm = readings_.front();
        const ProcessUsage& last = readings_.back();
        EXPECT_LE(last.handles, warm.handles + kHandleTolerance) << Described();
        EXPECT_LE(last.heapBytesInUse, warm.heapBytesInUse + kHeapBytesTolerance) << Described();
        EXPECT_LE(last.privateBytes, warm.privateBytes + kPrivateBytesTolerance) << Described();
        ::testing::Test::RecordProperty("usage", Described());
    }

private:
    std::string Described() const
    {
        std::string text = "handles / heap bytes in use / private bytes after the warm-up, "
                           "then at every reading:";
        for (const ProcessUsage& usage : readings_)
            text += " " + std::to_string(usage.handles) + "/" +
                    std::to_string(usage.heapBytesInUse) + "/" +
                    std::to_string(usage.privateBytes);
        return text;
    }

    std::vector<ProcessUsage> readings_;
};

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
    EXPECT_GE(holding.heapBytesInUse, before.heapBytesInUse + static_cast<long long>(block.size()));
    EXPECT_GE(holding.privateBytes, before.privateBytes + static_cast<long long>(block.size()));
}

constexpr int kRefreshes = 1000;
constexpr int kCommands = 100;
constexpr int kReadings = 9;

using LongRunTest = RealManagerWindowTest;

TEST_F(LongRunTest, AThousandRefreshesKeepHandlesAndMemoryLevel)
{
    TFormSControl& window = OpenWindow();
    auto refresh = [&] {
        window.ToolButton3.Click();
        Settle();
    };
    for (int i = 0; i < kWarmUpRuns; ++i)
        refresh();
    const std::vector<ShownRow> warmRows = ShownRows();
    UsageProfile usage;
    const ULONGLONG started = ::GetTickCount64();

    constexpr int kRunsPerReading = (kRefreshes - kWarmUpRuns) / kReadings;
    for (int reading = 0; reading < kReadings; ++reading) {
        for (int i = 0; i < kRunsPerReading; ++i)
            refresh();
        usage.Take();
    }

    RecordProperty("refreshes_ms", std::to_string(::GetTickCount64() - started));
    usage.ExpectNoGrowth();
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

TEST_F(LongRunTest, AHundredStartsAndStopsKeepHandlesAndMemoryLevel)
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
    UsageProfile usage;
    constexpr int kRunsPerReading = (kCommands - kWarmUpRuns) / kReadings;
    for (int from = kWarmUpRuns; from + kRunsPerReading <= kCommands; from += kRunsPerReading) {
        commands(from, from + kRunsPerReading);
        usage.Take();
    }

    EXPECT_EQ(wrongOutcomes, 0) << "commands whose service did not end where it should";
    usage.ExpectNoGrowth();
    EXPECT_EQ(scm.openHandleCount(), 0u) << "manager or service handles left open";
}

} // namespace
