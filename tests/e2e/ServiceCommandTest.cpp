#include <windows.h>

#include <gmock/gmock.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "Polling.h"
#include "ShownTexts.h"
#include "TestServices.h"
#include "VeskTest.h"

using testing::ElementsAreArray;

namespace {

constexpr char kKey[] = "{key}";

// Every service here settles within a few seconds of the click, and Vesk sees it at the end
// of the wait cycle in which it does: a few more seconds. A wait that went on for the minute
// a stalled service is given would report far later.
constexpr DWORD kOutcomeWithinMs = 15000;

struct CommandCase {
    const char* name;
    const char* serviceOptions;
    bool runningBeforehand;
    ToolbarButton button;
    // 0 when the command ends without waiting: the bar's maximum is the service's wait hint
    // in whole seconds.
    int barMaximum;
    // What the status line is set to from the click on, {key} standing for the key name;
    // the selected service's line ends every command.
    std::vector<std::string> texts;
    DWORD stateListedAfter;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::string> WithKey(const std::vector<std::string>& texts, const std::string& key)
{
    std::vector<std::string> filled;
    for (std::string text : texts) {
        if (const auto at = text.find(kKey); at != std::string::npos)
            text.replace(at, sizeof kKey - 1, key);
        filled.push_back(text);
    }
    return filled;
}

} // namespace

class ServiceCommandTest : public VeskTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(ServiceCommandTest, ReportsTheOutcomeAndComesBackToRest)
{
    const CommandCase& c = GetParam();
    RegisteredService service(UniqueDisplayName(c.name), c.serviceOptions);
    if (c.runningBeforehand) {
        ASSERT_TRUE(service.Start());
        ASSERT_TRUE(service.WaitForState(SERVICE_RUNNING));
    }
    ASSERT_NO_FATAL_FAILURE(StartVesk());
    ASSERT_NO_FATAL_FAILURE(SelectService(service.DisplayName(), service.KeyName()));
    const int item = window().FindItem(service.DisplayName());
    ASSERT_TRUE(window().ButtonEnabled(c.button)) << "the service's state offers the command";

    const std::size_t before = statusLog().Texts().size();
    window().Click(c.button);
    if (c.barMaximum > 0) {
        ASSERT_TRUE(PollUntil([&] { return window().WaitPanelVisible(); }, kE2eTimeoutMs))
            << "the wait panel never showed";
        EXPECT_EQ(window().ProgressMaximum(), c.barMaximum);
        EXPECT_FALSE(window().ButtonEnabled(ToolbarButton::Refresh)) << "during the wait";
    }

    std::vector<std::string> expected = WithKey(c.texts, service.KeyName());
    expected.push_back(SelectionLine(service.KeyName(), c.stateListedAfter));
    // The outcome names the key first; the selected service's line follows once the
    // command has ended.
    std::size_t outcome = 0;
    ASSERT_TRUE(statusLog().WaitForTextStartingWith(service.KeyName() + " ", before,
                                                    kOutcomeWithinMs, &outcome));
    ASSERT_TRUE(statusLog().WaitForTextStartingWith(SelectionLinePrefix(service.KeyName()),
                                                    outcome + 1, kE2eTimeoutMs));
    const std::vector<std::string> texts = statusLog().Texts();
    EXPECT_THAT(std::vector<std::string>(texts.begin() + std::ptrdiff_t(before), texts.end()),
                ElementsAreArray(expected))
        << "texts set since the click";

    EXPECT_FALSE(window().WaitPanelVisible());
    EXPECT_TRUE(window().ButtonEnabled(ToolbarButton::Refresh));
    EXPECT_EQ(window().Rows().at(size_t(item)),
              (ListRow{service.DisplayName(), StateTextAsShown(c.stateListedAfter)}));
    EXPECT_EQ(service.Status().dwCurrentState, c.stateListedAfter) << "as the manager reports";
}

INSTANTIATE_TEST_SUITE_P(
    RealServices, ServiceCommandTest,
    testing::Values(
        CommandCase{"StartPendsThenRuns", "--start-pending-ms 3000 --wait-hint 2500", false,
                    ToolbarButton::Start, 2,
                    {"Starting current service ....", "{key} started.",
                     "Updating service list ....", "Finished updting list."},
                    SERVICE_RUNNING},
        CommandCase{"StartFallsBackToStopped", "--start-pending-ms 1500 --end-state stopped",
                    false, ToolbarButton::Start, 1,
                    {"Starting current service ....", "{key} failed to start."},
                    SERVICE_STOPPED},
        // Its check point never falls, so only the state tells that the start has failed.
        CommandCase{"StartEndsStoppedWithItsCheckPointKept",
                    "--start-pending-ms 2000 --end-state stopped --end-checkpoint keep "
                    "--checkpoint-step 0",
                    false, ToolbarButton::Start, 1,
                    {"Starting current service ....", "{key} failed to start."},
                    SERVICE_STOPPED},
        CommandCase{"StopPendsThenStops", "--stop-pending-ms 2000", true, ToolbarButton::Stop, 1,
                    {"Stopping current service ....", "{key} stopped.",
                     "Updating service list ....", "Finished updting list."},
                    SERVICE_STOPPED},
        CommandCase{"StopRefused", "--refuse-stop", true, ToolbarButton::Stop, 0,
                    {"Stopping current service ....", "{key} failed to stop."},
                    SERVICE_RUNNING}),
    [](const auto& info) { return std::string(info.param.name); });
