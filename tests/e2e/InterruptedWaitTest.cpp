#include <windows.h>

#include <gmock/gmock.h>

#include <cstddef>
#include <string>
#include <vector>

#include "PersonInput.h"
#include "Polling.h"
#include "TestServices.h"
#include "VeskTest.h"
#include "WineProcesses.h"

using testing::ElementsAre;
using testing::StartsWith;

namespace {

// Vesk lets its window run once a second while it waits, so it answers within that.
constexpr DWORD kWaitStepMs = 1000;
// How long the about box stays open after the service runs: past a whole wait cycle, so a
// wait that went on under the box would have reported by then.
constexpr DWORD kAboutBoxOpenMs = 3 * kWaitStepMs;

// Every service here hints 2 s, so a wait cycle is 2 s and the bar's maximum 2.
constexpr char kWaitHint[] = "--wait-hint 2000";
constexpr int kBarMaximum = 2;

} // namespace

// What a start does when something else happens while it waits: the manager dies, or the
// user reads the about box. Closing the window meanwhile is in ClosingTest.
using InterruptedWaitTest = VeskTest;

TEST_F(InterruptedWaitTest, TheManagerEndingDuringTheWaitFailsTheCommandAndTheWindowStays)
{
    RegisteredService service(UniqueDisplayName("ManagerEnds"),
                              std::string("--start-pending-ms forever ") + kWaitHint);
    ASSERT_NO_FATAL_FAILURE(StartVesk());
    std::size_t clickAt = 0;
    ASSERT_NO_FATAL_FAILURE(StartWaitingOn(service, kBarMaximum, clickAt));

    ServiceManagerOutage outage;
    ASSERT_TRUE(outage.Begin());
    std::size_t outcome = 0;
    const auto failed =
        statusLog().WaitForText(service.KeyName() + " failed to start.", clickAt,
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
                ElementsAre("Starting current service ....",
                            service.KeyName() + " failed to start.",
                            StartsWith(SelectionLinePrefix(service.KeyName()))));
    EXPECT_TRUE(process().Running());
    EXPECT_TRUE(::IsWindowVisible(window().Handle()));
    EXPECT_FALSE(window().WaitPanelVisible());
    EXPECT_TRUE(window().ButtonEnabled(ToolbarButton::Refresh));
    // The window still works: a refresh asks the new manager, which lists a service
    // registered after the outage.
    RegisteredService later(UniqueDisplayName("AfterTheOutage"));
    ASSERT_LT(window().FindItem(later.DisplayName()), 0);
    const std::size_t refreshAt = statusLog().Texts().size();
    window().Click(ToolbarButton::Refresh);
    EXPECT_TRUE(statusLog().WaitForText("Finished updting list.", refreshAt, kE2eTimeoutMs));
    EXPECT_GE(window().FindItem(later.DisplayName()), 0);
    EXPECT_GE(window().FindItem(service.DisplayName()), 0);
}

TEST_F(InterruptedWaitTest, TheAboutBoxHoldsTheWaitUntilClosedThenTheStartEndsNormally)
{
    RegisteredService service(UniqueDisplayName("AboutDuringWait"),
                              std::string("--start-pending-ms 4000 ") + kWaitHint);
    ASSERT_NO_FATAL_FAILURE(StartVesk());
    std::size_t clickAt = 0;
    ASSERT_NO_FATAL_FAILURE(StartWaitingOn(service, kBarMaximum, clickAt));

    HWND aboutBox = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenAboutBox(aboutBox));
    // The service runs meanwhile, but the wait stands still under the box.
    ASSERT_TRUE(service.WaitForState(SERVICE_RUNNING));
    ::Sleep(kAboutBoxOpenMs);
    EXPECT_TRUE(window().WaitPanelVisible());
    for (const std::string& text : TextsFrom(clickAt))
        EXPECT_THAT(text, testing::Not(StartsWith(service.KeyName() + " ")))
            << "an outcome while the about box was open";

    person::ClickAt(OkButtonPoint(aboutBox));
    std::size_t outcome = 0;
    ASSERT_TRUE(statusLog().WaitForText(service.KeyName() + " started.", clickAt,
                                        kE2eTimeoutMs, &outcome));
    ASSERT_TRUE(statusLog().WaitForTextStartingWith(SelectionLinePrefix(service.KeyName()),
                                                    outcome + 1, kE2eTimeoutMs));
    EXPECT_THAT(TextsFrom(outcome),
                ElementsAre(service.KeyName() + " started.", "Updating service list ....",
                            "Finished updting list.",
                            SelectionLine(service.KeyName(), SERVICE_RUNNING)));
    EXPECT_EQ(AboutBox(), nullptr);
    EXPECT_FALSE(window().WaitPanelVisible());
}
