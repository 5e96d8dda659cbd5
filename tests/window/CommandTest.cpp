/*
 * Drives the service window's start and stop commands against a scripted manager and a pacer that
 * takes the place of real sleeping. The cases follow a command from the click through the wait to
 * its outcome: the status bar lines painted in order, a list refresh only after success, the panel
 * and disabled buttons during the wait, the progress bar's range and position, painting done
 * before the first blocking sleep, and a close that arrives mid-wait. Pacer hooks run at each
 * message pump, receiving its count, and at each sleep, so a case can read or change the window in
 * the middle of the wait.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Centring.h"
#include "KeyStroke.h"
#include "UserTexts.h"
#include "WindowFixture.h"

using testing::ElementsAre;
using testing::ElementsAreArray;

// Integer halving of outer minus inner, so an odd difference loses half a pixel and a negative one
// rounds toward zero. For example, 492-249=243 gives 121, and 246-249=-3 gives -1, not -2.
TEST(CentredOffsetTest, HalvesTheDifferenceTruncatingTowardZero)
{
    EXPECT_EQ(CentredOffset(492, 249), 121); // the design width: 243 loses its half pixel
    EXPECT_EQ(CentredOffset(415, 57), 179);
    EXPECT_EQ(CentredOffset(260, 249), 5);
    EXPECT_EQ(CentredOffset(246, 249), -1); // -3 halves toward zero
}

// One command from the click to its outcome. A command of 1 clicks Start and any other clicks
// Stop. painted lists the status bar texts before the final line, and refreshed says whether the
// list is read a second time.
struct CommandCase {
    const char* name;
    int command;
    std::vector<std::optional<SERVICE_STATUS>> replies; // the first one is the list's read
    DWORD startError;
    DWORD stopError;
    std::optional<SERVICE_STATUS> controlReply;
    std::vector<std::string> painted;
    bool refreshed;
    const char* finalLine;
};

class CommandOutcomeTest : public WindowTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(CommandOutcomeTest, ReportsTheOutcomeAndRefreshesOnlyAfterASuccess)
{
    const CommandCase& c = GetParam();
    ScriptedServiceManager::Service& service = AddService("Svc", "Some Service", SERVICE_STOPPED);
    service.queryReplies = c.replies;
    service.startError = c.startError;
    service.stopError = c.stopError;
    service.controlReply = c.controlReply;
    TFormSControl& window = CreateForm();
    ShowForm();

    std::vector<std::string> duringWait;
    // At each message pump of the wait, records whether the panel shows and which of Start, Stop
    // and Refresh are enabled.
    pacer.duringWait = [&](int) {
        duringWait.push_back(std::string(window.PanelWait.Visible() ? "panel" : "no panel") +
                             (window.ToolButton1.Enabled() ? " start" : "") +
                             (window.ToolButton2.Enabled() ? " stop" : "") +
                             (window.ToolButton3.Enabled() ? " refresh" : ""));
    };
    // Built just before the click, so only the command's own paints are logged.
    StatusBarPaintLog paints(window.StatusBar.hwnd());
    (c.command == 1 ? window.ToolButton1 : window.ToolButton2).Click();

    // The selected service's line replaces the outcome once the command has ended.
    std::vector<std::string> expected = c.painted;
    expected.push_back(c.finalLine);
    EXPECT_THAT(paints.painted(), ElementsAreArray(expected));
    // The list is read once when the form is made, and once more only for a refresh.
    EXPECT_EQ(scm.countCalls("EnumServicesStatusA"), c.refreshed ? 2u : 1u);
    for (const std::string& state : duringWait)
        EXPECT_EQ(state, "panel") << "Start, Stop and Refresh stay off for the whole wait";
    EXPECT_FALSE(window.PanelWait.Visible());
    EXPECT_TRUE(window.ToolButton3.Enabled());
    EXPECT_TRUE(window.ToolButton4.Enabled());
    // Settle lets pending messages run, and the final line must still be there afterwards.
    Settle();
    EXPECT_EQ(window.StatusBar.SimpleText(), c.finalLine);
    EXPECT_EQ(scm.openHandleCount(), 0u);
}

const SERVICE_STATUS kStopped = MakeStatus(SERVICE_STOPPED);
const SERVICE_STATUS kRunning = MakeStatus(SERVICE_RUNNING);

// The states 0x00000004 and 0x00000001 are SERVICE_RUNNING and SERVICE_STOPPED. A start that
// reaches check point 3 and then falls to stopped with check point 0 fails, and a refused stop
// carries a running state. Neither refreshes the list.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, CommandOutcomeTest,
    testing::Values(
        CommandCase{"StartSucceeds", 1,
                    {kStopped, MakeStatus(SERVICE_START_PENDING, 1, 2500), kRunning},
                    ERROR_SUCCESS, ERROR_SUCCESS, std::nullopt,
                    {texts::kStarting, "Svc started.", texts::kUpdatingList, texts::kFinishedList},
                    true, " Service = Svc [state = 0x00000004]"},
        CommandCase{"StartRefused", 1, {kStopped}, ERROR_SERVICE_DISABLED, ERROR_SUCCESS,
                    std::nullopt, {texts::kStarting, "Svc failed to start."}, false,
                    " Service = Svc [state = 0x00000001]"},
        CommandCase{"StartFallsBackToStopped", 1,
                    {kStopped, MakeStatus(SERVICE_START_PENDING, 3, 0), MakeStatus(SERVICE_STOPPED, 0, 0)},
                    ERROR_SUCCESS, ERROR_SUCCESS, std::nullopt,
                    {texts::kStarting, "Svc failed to start."}, false,
                    " Service = Svc [state = 0x00000001]"},
        CommandCase{"StopSucceeds", 2,
                    {kRunning, MakeStatus(SERVICE_STOP_PENDING, 1, 1000), kStopped},
                    ERROR_SUCCESS, ERROR_SUCCESS, MakeStatus(SERVICE_STOP_PENDING, 1, 1000),
                    {texts::kStopping, "Svc stopped.", texts::kUpdatingList, texts::kFinishedList},
                    true, " Service = Svc [state = 0x00000001]"},
        CommandCase{"StopRefused", 2, {kRunning}, ERROR_SUCCESS, ERROR_DEPENDENT_SERVICES_RUNNING,
                    kRunning, {texts::kStopping, "Svc failed to stop."}, false,
                    " Service = Svc [state = 0x00000004]"}),
    [](const auto& info) { return std::string(info.param.name); });

using CommandTest = WindowTest;

// The bar as the control itself holds it: range and position.
std::string BarOf(const TFormSControl& window)
{
    const HWND bar = window.ProgressBar.hwnd();
    // Reads range and position from the control itself, so the test sees what the bar holds and
    // not what the form meant to set.
    PBRANGE range{};
    ::SendMessageA(bar, PBM_GETRANGE, FALSE, LPARAM(&range));
    return std::to_string(range.iLow) + ".." + std::to_string(range.iHigh) + ":" +
           std::to_string(::SendMessageA(bar, PBM_GETPOS, 0, 0));
}

// A 2500 ms hint gives the range 0..2. Each of the three seconds pumps once, moving the position
// through 0, 1 and 2, so the cycle sleeps 3000 ms.
TEST_F(CommandTest, TheWaitMovesTheBarByTheServicesHint)
{
    ScriptedServiceManager::Service& service = AddService("Svc", "Some Service", SERVICE_STOPPED);
    service.queryReplies = {kStopped, MakeStatus(SERVICE_START_PENDING, 1, 2500), kRunning};
    TFormSControl& window = CreateForm();
    ShowForm();

    std::vector<std::string> bar;
    pacer.duringWait = [&](int) { bar.push_back(BarOf(window)); };
    window.ToolButton1.Click();

    EXPECT_THAT(bar, ElementsAre("0..2:0", "0..2:1", "0..2:2"));
    EXPECT_EQ(pacer.sleptMilliseconds(), 3000u);
}

// A hint beyond 65,535 seconds needs the bar's 32-bit range.
TEST_F(CommandTest, AHintOfSeventyMillionMillisecondsSetsTheBarsRangeWhole)
{
    // 70,000,000 ms is 70000 whole seconds, more than 65535, so the range set must keep its upper
    // half.
    ScriptedServiceManager::Service& service = AddService("Svc", "Some Service", SERVICE_STOPPED);
    service.queryReplies = {kStopped, MakeStatus(SERVICE_START_PENDING, 1, 70'000'000),
                            kRunning};
    TFormSControl& window = CreateForm();
    ShowForm();

    std::string firstSecond;
    // At the second pump, after two sleeps, the bar has reached 1 of 70000. The posted close then
    // ends the wait.
    pacer.duringWait = [&](int pumps) {
        if (pumps != 2)
            return;
        firstSecond = BarOf(window);
        // Nobody waits out the 70,000 seconds: a close ends the wait at its next second.
        ::PostMessageA(window.hwnd(), WM_CLOSE, 0, 0);
    };
    window.ToolButton1.Click();

    EXPECT_EQ(firstSecond, "0..70000:1");
}

// The thread blocks for a second at the wait's first sleep: whatever the command changed
// must be on screen by then, not a second later.
TEST_F(CommandTest, ThePanelAndTheDisabledButtonsArePaintedBeforeTheFirstSleep)
{
    ScriptedServiceManager::Service& service = AddService("Svc", "Some Service", SERVICE_STOPPED);
    service.queryReplies = {MakeStatus(SERVICE_STOPPED), MakeStatus(SERVICE_START_PENDING, 1, 1000),
                            MakeStatus(SERVICE_RUNNING)};
    TFormSControl& window = CreateForm();
    ShowForm();
    // Settles first, so only what the click invalidates can still be unpainted at the sleep.
    Settle();
    bool slept = false;
    std::vector<std::string> unpainted;
    // Runs at every sleep but checks only at the first.
    pacer.atSleep = [&] {
        if (slept)
            return;
        slept = true;
        for (const auto& [name, control] :
             {std::pair<const char*, ui::Control*>{"panel", &window.PanelWait},
              {"label", &window.Label1},
              {"progress bar", &window.ProgressBar},
              {"toolbar", &window.ToolBar},
              {"status bar", &window.StatusBar}}) {
            // A nonzero result means the control still has an area waiting to be painted.
            if (::GetUpdateRect(control->hwnd(), nullptr, FALSE))
                unpainted.push_back(name);
        }
    };

    window.ToolButton1.Click();

    EXPECT_TRUE(slept);
    EXPECT_THAT(unpainted, testing::IsEmpty());
}

// What the wait label's whole text needs in the label's own font.
int LabelTextWidth(const TFormSControl& window)
{
    // Measures the text in the label's own font selected into the label's device context. The
    // previous object is restored before the context is released.
    const HWND label = window.Label1.hwnd();
    const auto font = reinterpret_cast<HFONT>(::SendMessageA(label, WM_GETFONT, 0, 0));
    char text[128] = {};
    ::GetWindowTextA(label, text, sizeof text);
    const HDC dc = ::GetDC(label);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    ::SelectObject(dc, previous);
    ::ReleaseDC(label, dc);
    return size.cx;
}

// The wait label is one line, whole: where the system's font needs more than the designed
// 231 pixels, the label and its panel widen by just that much.
TEST_F(CommandTest, TheWaitLabelShowsItsWholeTextOnOneLine)
{
    TFormSControl& window = CreateForm();
    const int needed = LabelTextWidth(window);
    const ui::Bounds label = window.Label1.GetBounds();

    // The label never shrinks below the designed 231 by 17 pixels, and the panel stays 18 pixels
    // wider than the label: 249 minus 231.
    EXPECT_EQ(label.width, std::max(231, needed));
    EXPECT_EQ(label.height, 17);
    EXPECT_EQ(window.PanelWait.Width(), 249 + (label.width - 231));
    // SS_LEFTNOWORDWRAP keeps the text on one line, clipped and never wrapped.
    EXPECT_EQ(::GetWindowLongA(window.Label1.hwnd(), GWL_STYLE) & SS_TYPEMASK,
              SS_LEFTNOWORDWRAP);
}

// Command 3 is neither start nor stop. It makes no manager call, the status bar shows only the
// service line, and the panel is placed centred but stays hidden with the buttons on.
TEST_F(CommandTest, AnyOtherCodeRunsOnlyTheFrameAroundTheCentredPanel)
{
    AddService("Svc", "Some Service", SERVICE_STOPPED);
    TFormSControl& window = CreateForm();
    ShowForm();
    ::SetWindowPos(window.hwnd(), nullptr, 0, 0, 500, 651, SWP_NOMOVE | SWP_NOZORDER);
    const size_t callsBefore = scm.calls().size();
    window.StatusBar.SetSimpleText("before");

    StatusBarPaintLog paints(window.StatusBar.hwnd());
    window.RunServiceCommand(3, "Svc");

    EXPECT_EQ(scm.calls().size(), callsBefore);
    EXPECT_THAT(paints.painted(), ElementsAre(" Service = Svc [state = 0x00000001]"));
    const ui::Bounds panel = window.PanelWait.GetBounds();
    // 249 wide as designed, or wider by what the system's font needs beyond the label's 231.
    const int width = 249 + std::max(0, LabelTextWidth(window) - 231);
    // Centred as (client - panel) / 2 along each axis, with the panel 57 pixels high.
    EXPECT_EQ(panel.left, (window.ClientWidth() - width) / 2);
    EXPECT_EQ(panel.top, (window.ClientHeight() - 57) / 2);
    EXPECT_EQ(panel.width, width);
    EXPECT_EQ(panel.height, 57);
    EXPECT_FALSE(window.PanelWait.Visible());
    EXPECT_TRUE(window.ToolButton3.Enabled());
    EXPECT_TRUE(window.ToolButton1.Enabled());
    EXPECT_EQ(window.StatusBar.SimpleText(), " Service = Svc [state = 0x00000001]");
}

TEST_F(CommandTest, AnEmptyKeyNameFailsWithNothingBeforeTheBlank)
{
    TFormSControl& window = CreateForm();
    ShowForm();
    StatusBarPaintLog paints(window.StatusBar.hwnd());
    // An empty key gives outcome texts with nothing before the blank. Both commands write to the
    // same paint log, so the second expectation lists all four paints.
    window.RunServiceCommand(1, "");
    EXPECT_THAT(paints.painted(), ElementsAre(texts::kStarting, " failed to start."));
    window.RunServiceCommand(2, "");
    EXPECT_THAT(paints.painted(), ElementsAre(texts::kStarting, " failed to start.",
                                              texts::kStopping, " failed to stop."));
}

TEST_F(CommandTest, TheCommandActsOnTheServiceSelectedAtTheClick)
{
    ScriptedServiceManager::Service& first = AddService("first", "First", SERVICE_STOPPED);
    first.queryReplies = {kStopped, MakeStatus(SERVICE_START_PENDING, 1, 1000), kRunning};
    AddService("second", "Second", SERVICE_RUNNING);
    TFormSControl& window = CreateForm();
    ShowForm();

    std::string lineDuringWait;
    bool startOrStopOfferedDuringWait = true;
    pacer.duringWait = [&](int pumps) {
        // At the first pump the selection moves down to "second" and the status line follows it.
        // Start and Stop stay off, and the two clicks start nothing, so only "first" is ever
        // started.
        if (pumps == 1) {
            ::SendMessageA(window.StringGridServiceList.hwnd(), WM_KEYDOWN, VK_DOWN,
                           keystroke::KeyDownData(VK_DOWN));
            Settle();
            lineDuringWait = window.StatusBar.SimpleText();
            startOrStopOfferedDuringWait =
                window.ToolButton1.Enabled() || window.ToolButton2.Enabled();
            // A click that still arrives while the command waits starts nothing.
            window.ToolButton2.Click();
            window.ToolButton1.Click();
        }
    };
    window.ToolButton1.Click();

    // 0x14 is the start rights, asked for the service that was selected at the click.
    EXPECT_THAT(scm.callsTo("OpenServiceA"),
                testing::Contains(testing::HasSubstr("\"first\", 0x14")));
    EXPECT_EQ(scm.countCalls("StartServiceA"), 1u);
    EXPECT_EQ(scm.countCalls("ControlService"), 0u);
    EXPECT_EQ(lineDuringWait, " Service = second [state = 0x00000004]");
    EXPECT_FALSE(startOrStopOfferedDuringWait) << "the paint must not offer a second command";
    Settle();
    // Row 2, where "second" was selected, stays selected. That service is running, so once the
    // wait has ended Start is off and Stop is on.
    EXPECT_EQ(window.StringGridServiceList.Row(), 2);
    EXPECT_EQ(window.StatusBar.SimpleText(), " Service = second [state = 0x00000004]");
    EXPECT_FALSE(window.ToolButton1.Enabled());
    EXPECT_TRUE(window.ToolButton2.Enabled());
}

TEST_F(CommandTest, ClosingDuringTheWaitEndsItThenClosesTheWindow)
{
    ScriptedServiceManager::Service& service = AddService("Svc", "Some Service", SERVICE_STOPPED);
    // A 30000 ms hint gives a 31-second cycle, and no reply is scripted after it. The close posted
    // at the second pump ends the wait after the third second.
    service.queryReplies = {kStopped, MakeStatus(SERVICE_START_PENDING, 1, 30000)};
    TFormSControl& window = CreateForm();
    ShowForm();
    bool closed = false;
    // Records when the window actually closes.
    window.onClose = [&] { closed = true; };

    pacer.duringWait = [&](int pumps) {
        if (pumps == 2)
            ::PostMessageA(window.hwnd(), WM_CLOSE, 0, 0);
    };
    StatusBarPaintLog paints(window.StatusBar.hwnd());
    window.ToolButton1.Click();

    EXPECT_EQ(pacer.sleptMilliseconds(), 3000u) << "the wait ends at the next second";
    EXPECT_THAT(paints.painted(), ElementsAre(texts::kStarting, "Svc failed to start.",
                                              " Service = Svc [state = 0x00000001]"));
    EXPECT_EQ(scm.countCalls("EnumServicesStatusA"), 1u);
    EXPECT_EQ(scm.openHandleCount(), 0u);
    // The close is only posted. The window goes once Settle runs its messages, after the command
    // has reported failure and closed every handle.
    EXPECT_TRUE(::IsWindow(window.hwnd())) << "the window outlives the command";
    EXPECT_FALSE(closed);

    Settle();
    EXPECT_TRUE(closed);
    EXPECT_EQ(window.hwnd(), nullptr);
}
