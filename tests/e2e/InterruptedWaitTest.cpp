#include <windows.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "Polling.h"
#include "TestServices.h"
#include "UserTexts.h"
#include "VeskTest.h"
#include "WineProcesses.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

// Vesk lets its window run once a second while it waits, so it answers within that.
constexpr DWORD kWaitStepMs = 1000;
// "Within a few seconds": the wait's next second, the end of the command, and Wine taking
// a GUI process down.
constexpr DWORD kCloseDuringWaitLimitMs = 5000;
// How long the about box stays open after the service runs: past a whole wait cycle, so a
// wait that went on under the box would have reported by then.
constexpr DWORD kAboutBoxOpenMs = 3 * kWaitStepMs;

// Every service here hints 2 s, so a wait cycle is 2 s and the bar's maximum 2.
constexpr char kWaitHint[] = "--wait-hint 2000";
constexpr int kBarMaximum = 2;

constexpr char kAboutBoxClass[] = "#32770";
constexpr char kCrashHandler[] = "winedbg.exe";

// The about box Vesk shows, or null.
HWND AboutBoxOf(const VeskProcess& process)
{
    return process.VisibleWindow(kAboutBoxClass, texts::kAboutCaption);
}

} // namespace

// What a start does when something else happens while it waits: the manager dies, the
// user reads the about box, or closes the window.
class InterruptedWaitTest : public VeskTest {
protected:
    // Starts Vesk, selects the service and clicks Start; returns, with the position of the
    // first status text the click set, once the manager has taken the start and Vesk polls
    // it: the bar is paced by the service's hint only from then on.
    void StartWaitingOn(const RegisteredService& service, std::size_t& clickAt)
    {
        ASSERT_NO_FATAL_FAILURE(StartVesk());
        ASSERT_NO_FATAL_FAILURE(SelectService(service.DisplayName(), service.KeyName()));
        clickAt = statusLog().Texts().size();
        window().Click(ToolbarButton::Start);
        ASSERT_TRUE(statusLog().WaitForText(texts::kStarting, clickAt, kE2eTimeoutMs));
        ASSERT_TRUE(PollUntil([&] { return window().WaitPanelVisible(); }, kE2eTimeoutMs))
            << "the wait panel never showed";
        ASSERT_TRUE(PollUntil([&] { return window().ProgressMaximum() == kBarMaximum; },
                              kE2eTimeoutMs))
            << "the bar never took the service's wait hint";
    }

    // The status texts from this position on.
    std::vector<std::string> TextsFrom(std::size_t position) const
    {
        const std::vector<std::string> texts = statusLog().Texts();
        return {texts.begin() + std::ptrdiff_t(std::min(position, texts.size())), texts.end()};
    }
};

TEST_F(InterruptedWaitTest, TheManagerEndingDuringTheWaitFailsTheCommandAndTheWindowStays)
{
    RegisteredService service(UniqueDisplayName("ManagerEnds"),
                              std::string("--start-pending-ms forever ") + kWaitHint);
    std::size_t clickAt = 0;
    ASSERT_NO_FATAL_FAILURE(StartWaitingOn(service, clickAt));

    ServiceManagerOutage outage;
    ASSERT_TRUE(outage.Begin());
    std::size_t outcome = 0;
    const auto failed =
        statusLog().WaitForText(service.KeyName() + texts::kFailedToStart, clickAt,
                                kE2eTimeoutMs, &outcome);
    // Whatever happened, the rest of the run needs a manager and this service gone.
    const auto managerBack = outage.End(kE2eTimeoutMs);
    if (managerBack)
        service.Reconnect();
    ASSERT_TRUE(failed);
    ASSERT_TRUE(managerBack);

    // The selected service's line follows as after any command, with whatever state could
    // be read while no manager ran.
    ASSERT_TRUE(statusLog().WaitForTextStartingWith(SelectionLinePrefix(service.KeyName()),
                                                    outcome + 1, kE2eTimeoutMs));
    EXPECT_THAT(TextsFrom(clickAt),
                ElementsAre(texts::kStarting, service.KeyName() + texts::kFailedToStart,
                            StartsWith(SelectionLinePrefix(service.KeyName()))));
    EXPECT_TRUE(process().Running());
    EXPECT_TRUE(::IsWindowVisible(window().Handle()));
    EXPECT_FALSE(window().WaitPanelVisible());
    EXPECT_TRUE(window().ButtonEnabled(ToolbarButton::Refresh));
    // The window still works: a refresh asks the new manager.
    const std::size_t refreshAt = statusLog().Texts().size();
    window().Click(ToolbarButton::Refresh);
    EXPECT_TRUE(statusLog().WaitForText(texts::kFinishedList, refreshAt, kE2eTimeoutMs));
    EXPECT_GE(window().FindItem(service.DisplayName()), 0);
}

TEST_F(InterruptedWaitTest, TheAboutBoxHoldsTheWaitUntilClosedThenTheStartEndsNormally)
{
    RegisteredService service(UniqueDisplayName("AboutDuringWait"),
                              std::string("--start-pending-ms 4000 ") + kWaitHint);
    std::size_t clickAt = 0;
    ASSERT_NO_FATAL_FAILURE(StartWaitingOn(service, clickAt));

    window().Click(ToolbarButton::About);
    HWND aboutBox = nullptr;
    ASSERT_TRUE(PollUntil([&] { return (aboutBox = AboutBoxOf(process())) != nullptr; },
                          kE2eTimeoutMs))
        << "the about box never showed during the wait";
    // The service runs meanwhile, but the wait stands still under the box.
    ASSERT_TRUE(service.WaitForState(SERVICE_RUNNING));
    ::Sleep(kAboutBoxOpenMs);
    EXPECT_TRUE(window().WaitPanelVisible());
    for (const std::string& text : TextsFrom(clickAt))
        EXPECT_THAT(text, testing::Not(StartsWith(service.KeyName() + " ")))
            << "an outcome while the about box was open";

    ASSERT_TRUE(::PostMessageA(aboutBox, WM_COMMAND, IDOK, 0));
    std::size_t outcome = 0;
    ASSERT_TRUE(statusLog().WaitForText(service.KeyName() + texts::kStarted, clickAt,
                                        kE2eTimeoutMs, &outcome));
    ASSERT_TRUE(statusLog().WaitForTextStartingWith(SelectionLinePrefix(service.KeyName()),
                                                    outcome + 1, kE2eTimeoutMs));
    EXPECT_THAT(TextsFrom(outcome),
                ElementsAre(service.KeyName() + texts::kStarted, texts::kUpdatingList,
                            texts::kFinishedList,
                            SelectionLine(service.KeyName(), SERVICE_RUNNING)));
    EXPECT_EQ(AboutBoxOf(process()), nullptr);
    EXPECT_FALSE(window().WaitPanelVisible());
}

TEST_F(InterruptedWaitTest, ClosingTheWindowDuringTheWaitEndsVeskCleanlyWithinSeconds)
{
    RegisteredService service(UniqueDisplayName("CloseDuringWait"),
                              std::string("--start-pending-ms forever ") + kWaitHint);
    std::size_t clickAt = 0;
    ASSERT_NO_FATAL_FAILURE(StartWaitingOn(service, clickAt));
    const std::vector<DWORD> crashHandlersBefore = ProcessesNamed(kCrashHandler);

    ASSERT_TRUE(::PostMessageA(window().Handle(), WM_CLOSE, 0, 0));
    EXPECT_TRUE(process().WaitForExit(kCloseDuringWaitLimitMs, 0));
    EXPECT_THAT(VeskMainWindows(), IsEmpty());
    EXPECT_EQ(ProcessesNamed(kCrashHandler), crashHandlersBefore) << "Vesk crashed";
    // Closing gives the wait up and refreshes nothing.
    EXPECT_THAT(TextsFrom(clickAt), testing::Not(testing::Contains(texts::kUpdatingList)));
}
