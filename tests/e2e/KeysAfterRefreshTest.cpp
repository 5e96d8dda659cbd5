#include <windows.h>

#include <gmock/gmock.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "PersonInput.h"
#include "Polling.h"
#include "TestServices.h"
#include "VeskTest.h"

namespace {

// What rebuilds the list while the grid has the keyboard focus: the first activation's
// refresh, before the person has done anything, or a later one.
enum class Rebuild { StartUp, RefreshList, SuccessfulStart };

struct RebuildCase {
    const char* name;
    Rebuild rebuild;
};

void PrintTo(const RebuildCase& c, std::ostream* out) { *out << c.name; }

} // namespace

// The refresh disables the grid while it rewrites the rows, which takes the keyboard focus
// away from it; the keys must work again afterwards without a click.
class KeysAfterRefreshTest : public VeskTest, public testing::WithParamInterface<RebuildCase> {
protected:
    // No service of Wine's own begins with a Q.
    RegisteredService service{"Quill - " + UniqueDisplayName("keys")};
};

TEST_P(KeysAfterRefreshTest, NavigationKeysAndTypingMoveTheSelectionAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartVesk());
    const int serviceItem = window().FindItem(service.DisplayName());
    const Rebuild rebuild = GetParam().rebuild;
    if (rebuild != Rebuild::StartUp) {
        ASSERT_NO_FATAL_FAILURE(SelectService(service.DisplayName(), service.KeyName()));
    }

    if (rebuild == Rebuild::RefreshList) {
        ASSERT_NO_FATAL_FAILURE(RefreshList());
    } else if (rebuild == Rebuild::SuccessfulStart) {
        const std::size_t before = statusLog().Texts().size();
        window().Click(ToolbarButton::Start);
        std::size_t finished = 0;
        ASSERT_TRUE(statusLog().WaitForText(service.KeyName() + " started.", before,
                                            kE2eTimeoutMs));
        ASSERT_TRUE(
            statusLog().WaitForText("Finished updting list.", before, kE2eTimeoutMs, &finished));
        ASSERT_TRUE(statusLog().WaitForText(SelectionLine(service.KeyName(), SERVICE_RUNNING),
                                            finished + 1, kE2eTimeoutMs));
    }
    EXPECT_TRUE(window().ListHasKeyboardFocus());

    struct KeyStep {
        const char* name;
        std::function<void()> press;
        int selects;
    };
    const int last = window().ItemCount() - 1;
    // A round of keys in which each moves the selection from where the one before left it.
    // The round begins where the first key moves the selection from where the rebuild left
    // it: a first key already satisfied would pass unseen had it been lost.
    const KeyStep fromTheTop[] = {
        {"End", [] { person::PressKey(VK_END); }, last},
        {"Up", [] { person::PressKey(VK_UP); }, last - 1},
        {"Home", [] { person::PressKey(VK_HOME); }, 0},
        {"Down", [] { person::PressKey(VK_DOWN); }, 1},
    };
    // From the top the round begins with End, from the bottom with Home.
    const std::size_t first = window().SelectedItem() == last ? 2 : 0;
    std::vector<const KeyStep*> steps;
    for (std::size_t i = 0; i < std::size(fromTheTop); ++i)
        steps.push_back(&fromTheTop[(first + i) % std::size(fromTheTop)]);
    const KeyStep typing{"q", [] { person::Type(L'q'); }, serviceItem};
    steps.push_back(&typing);

    for (const KeyStep* step : steps) {
        SCOPED_TRACE(step->name);
        ASSERT_NE(window().SelectedItem(), step->selects)
            << "the key would leave the selection where it stands";
        step->press();
        ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(step->selects));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rebuilds, KeysAfterRefreshTest,
    testing::Values(RebuildCase{"AfterStartUp", Rebuild::StartUp},
                    RebuildCase{"AfterRefreshList", Rebuild::RefreshList},
                    RebuildCase{"AfterASuccessfulStart", Rebuild::SuccessfulStart}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys pressed while the refresh holds the window wait in the queue and reach the list once
// it has ended: the refresh of a few services takes a good tenth of a second, far longer than
// the press takes to follow the click.
using KeysDuringRefreshTest = KeysAfterRefreshTest;

TEST_F(KeysDuringRefreshTest, AKeyPressedWhileTheRefreshRunsReachesTheListAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(StartVesk());
    ASSERT_NO_FATAL_FAILURE(SelectService(service.DisplayName(), service.KeyName()));
    ASSERT_GT(window().FindItem(service.DisplayName()), 0);

    const std::size_t before = statusLog().Texts().size();
    window().Click(ToolbarButton::Refresh);
    person::PressKey(VK_HOME);

    ASSERT_TRUE(statusLog().WaitForText("Finished updting list.", before, kE2eTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(0));
}
