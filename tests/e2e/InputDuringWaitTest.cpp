#include <windows.h>

#include <gmock/gmock.h>

#include <cstddef>
#include <string>
#include <vector>

#include "ManagerListing.h"
#include "PersonInput.h"
#include "Polling.h"
#include "TestServices.h"
#include "VeskTest.h"

using testing::ElementsAre;

namespace {

// Long enough for the person's acts and the test's questions below: while Vesk waits, it
// takes each within a second. A 2-second hint makes the bar's maximum 2.
constexpr char kPendingService[] = "--start-pending-ms 20000 --wait-hint 2000";
constexpr int kBarMaximum = 2;

} // namespace

// While a start waits, the window still takes clicks and keys once a second: they move the
// selection, and its line shows, but no second command can begin.
class InputDuringWaitTest : public VeskTest {
protected:
    // Waits until the selected row's line shows.
    void WaitForLine(const std::string& line)
    {
        std::string shown;
        ASSERT_TRUE(PollUntil([&] { return (shown = window().StatusText()) == line; },
                              kE2eTimeoutMs))
            << "the status line shows \"" << shown << "\"";
    }

    void ExpectNoCommandOffered()
    {
        EXPECT_FALSE(window().ButtonEnabled(ToolbarButton::Start));
        EXPECT_FALSE(window().ButtonEnabled(ToolbarButton::Stop));
        EXPECT_FALSE(window().ButtonEnabled(ToolbarButton::Refresh));
        EXPECT_TRUE(window().WaitPanelVisible());
    }

    RegisteredService pending{UniqueDisplayName("pending"), kPendingService};
    // No service of Wine's own begins with a Q.
    RegisteredService other{"Quill - " + UniqueDisplayName("other")};
};

TEST_F(InputDuringWaitTest, ClicksAndKeysMoveOnlyTheSelectionUntilTheStartEnds)
{
    const std::vector<ListedService> listed =
        ListServicesFromManager(SERVICE_WIN32, SERVICE_STATE_ALL);
    ASSERT_FALSE(listed.empty());
    ASSERT_NO_FATAL_FAILURE(StartVesk());
    // Asked before the wait, when each question is quick.
    const int otherItem = window().FindItem(other.DisplayName());
    std::size_t clickAt = 0;
    ASSERT_NO_FATAL_FAILURE(StartWaitingOn(pending, kBarMaximum, clickAt));

    window().ClickItem(0);
    ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(0));
    ASSERT_NO_FATAL_FAILURE(WaitForLine(SelectionLine(listed[0].keyName, listed[0].state)));

    person::Type(L'q');
    ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(otherItem));
    ASSERT_NO_FATAL_FAILURE(WaitForLine(SelectionLine(other.KeyName(), SERVICE_STOPPED)));
    // Both rows were painted selected; a paint that set the buttons by the row would have
    // offered Start for the stopped service.
    ExpectNoCommandOffered();

    // The selected service is stopped, but no start of it may begin inside this one. The
    // window takes its input in order: rows clicked and typed to after Start, and seen
    // selected before the outcome, show that the click on Start was taken during the wait.
    window().Click(ToolbarButton::Start);
    const std::size_t clickedStartAgain = statusLog().Texts().size();
    window().ClickItem(0);
    std::size_t firstRowShown = 0;
    ASSERT_TRUE(statusLog().WaitForText(SelectionLine(listed[0].keyName, listed[0].state),
                                        clickedStartAgain, kE2eTimeoutMs, &firstRowShown));
    person::Type(L'q');
    std::size_t otherShownAgain = 0;
    ASSERT_TRUE(statusLog().WaitForText(SelectionLine(other.KeyName(), SERVICE_STOPPED),
                                        firstRowShown + 1, kE2eTimeoutMs, &otherShownAgain));
    ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(otherItem));

    std::size_t outcome = 0;
    ASSERT_TRUE(statusLog().WaitForText(pending.KeyName() + " started.", clickAt,
                                        kE2eTimeoutMs, &outcome));
    ASSERT_GT(outcome, otherShownAgain)
        << "the input after the second click on Start was taken only after the wait, and so "
           "was that click; or the service pends too briefly";
    ASSERT_TRUE(statusLog().WaitForText(SelectionLine(other.KeyName(), SERVICE_STOPPED),
                                        outcome + 1, kE2eTimeoutMs));
    EXPECT_THAT(TextsFrom(outcome),
                ElementsAre(pending.KeyName() + " started.", "Updating service list ....",
                            "Finished updting list.",
                            SelectionLine(other.KeyName(), SERVICE_STOPPED)));
    EXPECT_THAT(TextsFrom(clickAt),
                testing::Contains("Starting current service ....").Times(1));
    EXPECT_EQ(other.Status().dwCurrentState, SERVICE_STOPPED) << "as the manager reports";
    EXPECT_TRUE(window().ButtonEnabled(ToolbarButton::Start));
    EXPECT_FALSE(window().ButtonEnabled(ToolbarButton::Stop));
    EXPECT_TRUE(window().ButtonEnabled(ToolbarButton::Refresh));
}
