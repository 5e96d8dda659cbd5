// After a start that succeeded, the refresh asks the manager for every key name and state,
// the slow part of a refresh; the outcome must stay on the status line meanwhile.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "RealManagerWindowTest.h"
#include "TestServices.h"

namespace {

// The status bar's text as the control holds it. Wine answers the simple text at part 0.
std::string StatusBarText(HWND statusBar)
{
    char text[256] = {};
    const LRESULT length = LOWORD(::SendMessageA(statusBar, SB_GETTEXTLENGTHA, 0, 0));
    if (length >= LRESULT(sizeof text))
        return "(a text of " + std::to_string(length) + " characters)";
    ::SendMessageA(statusBar, SB_GETTEXTA, 0, LPARAM(text));
    return text;
}

using OutcomeDuringRefreshTest = RealManagerWindowTest;

TEST_F(OutcomeDuringRefreshTest, TheStartedLineStandsWhileTheRefreshLooksUpKeyNames)
{
    RegisteredService service("Vesk outcome during refresh");
    TFormSControl& window = OpenWindow();
    const int row = RowOf(service.DisplayName());
    ASSERT_GT(row, 0);
    SelectRow(row);
    ASSERT_TRUE(window.ToolButton1.Enabled());

    std::vector<std::string> seen;
    // The command itself looks up no key name: the first lookup is the refresh's.
    scm.RunOnceAfter("GetServiceKeyNameA", "", [&] {
        seen.push_back(StatusBarText(window.StatusBar.hwnd()));
    });
    RunCommand(window.ToolButton1);

    EXPECT_THAT(seen, testing::ElementsAre(service.KeyName() + " started."));
    EXPECT_TRUE(scm.AllActionsRan());
}

} // namespace
