#include <windows.h>

#include <gmock/gmock.h>

#include <cstddef>
#include <functional>
#include <string>

#include "PersonInput.h"
#include "Polling.h"
#include "TestServices.h"
#include "VeskTest.h"

using testing::ElementsAre;

// A stopped and a running service, listed below Wine's own with room to spare under them,
// selected and acted on with the mouse as a person does.
class MouseSelectionTest : public VeskTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(running.Start());
        ASSERT_TRUE(running.WaitForState(SERVICE_RUNNING));
        ASSERT_NO_FATAL_FAILURE(StartVesk());
    }

    const RegisteredService& ServiceIn(DWORD state) const
    {
        return state == SERVICE_RUNNING ? running : stopped;
    }

    // Clicks the service's row and waits until the row, its line and the buttons show it.
    void ClickRowOf(const RegisteredService& service, DWORD state)
    {
        const int item = window().FindItem(service.DisplayName());
        ASSERT_GE(item, 0) << "Vesk does not list \"" << service.DisplayName() << "\"";
        ASSERT_NO_FATAL_FAILURE(ClickAndSelect(item));
        const std::string line = SelectionLine(service.KeyName(), state);
        std::string shown;
        ASSERT_TRUE(
            PollUntil([&] { return (shown = window().StatusText()) == line; }, kE2eTimeoutMs))
            << "the status line shows \"" << shown << "\"";
    }

    RegisteredService stopped{UniqueDisplayName("stopped")};
    RegisteredService running{UniqueDisplayName("running")};
};

TEST_F(MouseSelectionTest, AClickOnARowSelectsItAndTheButtonsFollowItsState)
{
    struct RowCase {
        DWORD state;
        bool startOffered;
        bool stopOffered;
    };
    // From Wine's first row to one service, to the other and back.
    const RowCase cases[] = {
        {SERVICE_STOPPED, true, false},
        {SERVICE_RUNNING, false, true},
        {SERVICE_STOPPED, true, false},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(SelectionLine(ServiceIn(c.state).KeyName(), c.state));
        ASSERT_NO_FATAL_FAILURE(ClickRowOf(ServiceIn(c.state), c.state));
        EXPECT_EQ(window().ButtonEnabled(ToolbarButton::Start), c.startOffered);
        EXPECT_EQ(window().ButtonEnabled(ToolbarButton::Stop), c.stopOffered);
        EXPECT_TRUE(window().ButtonEnabled(ToolbarButton::Refresh));
        EXPECT_TRUE(window().ListHasKeyboardFocus());
    }
}

// A single-selection list view lets a person clear its selection: Wine's by a click on empty
// space, Windows' also by Ctrl with a click or the space bar. The grid always has a selected
// row, so each must leave the row selected as it was. Wine's list view never clears the
// selection on Ctrl+click or Ctrl+Space, so those two rows can only fail on Windows; the
// window tests clear a row's state as Windows does and see it come back.
TEST_F(MouseSelectionTest, WhateverIsClickedOrPressedTheSelectedRowStaysSelected)
{
    struct KeepCase {
        const char* name;
        std::function<void(const VeskWindow& window, int selected)> act;
    };
    const KeepCase cases[] = {
        {"a click on the empty space below the rows",
         [](const VeskWindow& window, int) { person::ClickAt(window.PointBelowRows()); }},
        {"a Ctrl+click on the selected row",
         [](const VeskWindow& window, int selected) {
             person::ClickAt(window.ItemPoint(selected), {VK_CONTROL});
         }},
        {"Ctrl+Space", [](const VeskWindow&, int) { person::PressKey(VK_SPACE, {VK_CONTROL}); }},
    };
    const int item = window().FindItem(running.DisplayName());
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(ClickRowOf(running, SERVICE_RUNNING));

        c.act(window(), item);
        // Taken in order after the act, so the act has had all its effects by then.
        ASSERT_NO_FATAL_FAILURE(RefreshList());

        EXPECT_EQ(window().SelectedCount(), 1);
        EXPECT_EQ(window().SelectedItem(), item);
        EXPECT_EQ(window().StatusText(), SelectionLine(running.KeyName(), SERVICE_RUNNING));
        EXPECT_FALSE(window().ButtonEnabled(ToolbarButton::Start));
        EXPECT_TRUE(window().ButtonEnabled(ToolbarButton::Stop));
    }
}

TEST_F(MouseSelectionTest, AClickOnADisabledButtonStartsOrStopsNothing)
{
    struct DisabledCase {
        DWORD state;
        ToolbarButton button;
    };
    const DisabledCase cases[] = {
        {SERVICE_STOPPED, ToolbarButton::Stop},
        {SERVICE_RUNNING, ToolbarButton::Start},
    };
    for (const DisabledCase& c : cases) {
        const RegisteredService& service = ServiceIn(c.state);
        SCOPED_TRACE(SelectionLine(service.KeyName(), c.state));
        ASSERT_NO_FATAL_FAILURE(ClickRowOf(service, c.state));
        ASSERT_FALSE(window().ButtonEnabled(c.button));

        const std::size_t before = statusLog().Texts().size();
        window().Click(c.button);
        ASSERT_NO_FATAL_FAILURE(RefreshList());

        EXPECT_THAT(TextsFrom(before),
                    ElementsAre("Updating service list ....", "Finished updting list.",
                                SelectionLine(service.KeyName(), c.state)))
            << "only the refresh set texts";
        EXPECT_EQ(service.Status().dwCurrentState, c.state) << "as the manager reports";
    }
}
