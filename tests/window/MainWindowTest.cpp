#include <gmock/gmock.h>

#include <string>

#include "UserTexts.h"
#include "VersionCaption.h"
#include "WindowFixture.h"

using testing::ElementsAre;

namespace {

std::string Title() { return texts::kApplicationTitle; }

} // namespace

struct CaptionCase {
    DWORD fileVersionMS;
    const char* ending;
};

class VersionCaptionTest : public testing::TestWithParam<CaptionCase> {};

TEST_P(VersionCaptionTest, ShowsTheTwoBytesOfTheMinorNumber)
{
    EXPECT_EQ(VersionCaption(Title(), GetParam().fileVersionMS), Title() + GetParam().ending);
}

INSTANTIATE_TEST_SUITE_P(FileVersions, VersionCaptionTest,
                         testing::Values(CaptionCase{0x00000003, " ver.0.3"},   // 0.3.3.21
                                         CaptionCase{0x00010002, " ver.0.2"},   // 1.2.0.0
                                         CaptionCase{0x00000102, " ver.1.2"},   // 0.258.0.0
                                         CaptionCase{0xFFFFFFFF, " ver.255.255"})); // none

TEST(OwnVersionRecord, TheTestProgramWithTheProductResourcesReadsItsFileVersion)
{
    EXPECT_EQ(ReadOwnFileVersionMS(), 0x00000003u);
}

using MainWindowTest = WindowTest;

TEST_F(MainWindowTest, CreationSetsCaptionHeaderNoticeAndButtons)
{
    fileVersionMS = 0x00000102;
    TFormSControl& window = CreateForm();

    EXPECT_EQ(window.Caption(), Title() + " ver.1.2");
    EXPECT_EQ(window.StringGridServiceList.Cell(0, 0), "Service Name");
    EXPECT_EQ(window.StringGridServiceList.Cell(1, 0), "State");
    EXPECT_EQ(window.StringGridServiceList.RowCount(), 2);
    EXPECT_EQ(window.StatusBar.SimpleText(), texts::kStartupNotice);
    EXPECT_FALSE(::IsWindowVisible(window.hwnd()));
    EXPECT_FALSE(window.PanelWait.Visible());
    for (const ui::ToolButton* button :
         {&window.ToolButton1, &window.ToolButton2, &window.ToolButton3, &window.ToolButton4})
        EXPECT_TRUE(button->Enabled()) << button->Caption();
    EXPECT_EQ(window.ToolButton4.Caption(), "About this ");
    EXPECT_EQ(scm.calls().size(), 0u) << "nothing is listed before the first activation";
}

// Only the grid takes the keyboard focus, and it has it whenever the window is activated:
// keys work without a click in the list first.
TEST_F(MainWindowTest, ActivationGivesTheGridTheKeyboardFocus)
{
    TFormSControl& window = CreateForm();
    ShowForm();
    const HWND grid = window.StringGridServiceList.hwnd();
    EXPECT_EQ(::GetFocus(), grid);

    ::SetFocus(window.ToolBar.hwnd());
    ::SendMessageA(window.hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(::GetFocus(), grid);
}

TEST_F(MainWindowTest, SizeIsHeldToTheConstraints)
{
    TFormSControl& window = CreateForm();
    EXPECT_EQ(window.Width(), 500);

    ::SetWindowPos(window.hwnd(), nullptr, 0, 0, 700, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(window.Width(), 500);
    EXPECT_EQ(window.Height(), 300);

    ::SetWindowPos(window.hwnd(), nullptr, 0, 0, 300, 900, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(window.Width(), 500);
    EXPECT_EQ(window.Height(), 900);
    EXPECT_EQ(::GetWindowLongA(window.hwnd(), GWL_STYLE) & WS_MAXIMIZEBOX, 0);
}

TEST_F(MainWindowTest, GridFillsTheSpaceBetweenToolbarAndStatusBar)
{
    TFormSControl& window = CreateForm();
    ::SetWindowPos(window.hwnd(), nullptr, 0, 0, 500, 700, SWP_NOMOVE | SWP_NOZORDER);

    const ui::Bounds toolbar = window.ToolBar.GetBounds();
    const ui::Bounds grid = window.StringGridServiceList.GetBounds();
    const ui::Bounds status = window.StatusBar.GetBounds();
    EXPECT_EQ(toolbar.top, 0);
    EXPECT_EQ(grid.top, toolbar.top + toolbar.height);
    EXPECT_EQ(grid.top + grid.height, status.top);
    EXPECT_EQ(status.top + status.height, window.ClientHeight());
    EXPECT_EQ(grid.width, window.ClientWidth());
}

RECT WindowRectOf(HWND hwnd)
{
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    return rect;
}

RECT RectInParent(HWND child)
{
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The toolbar is as high as its buttons, which stand side by side from the left edge, 89
// pixels wide or as wide as the system's font needs for the longest caption, whatever the
// system's toolbar would add around them; the grid starts right below.
TEST_F(MainWindowTest, ToolbarIsItsButtonsHighWithTheGridRightBelow)
{
    TFormSControl& window = CreateForm();
    ShowForm();

    const RECT toolbar = RectInParent(window.ToolBar.hwnd());
    EXPECT_EQ(toolbar.top, 0);
    EXPECT_EQ(toolbar.bottom, 22);
    RECT first{};
    ASSERT_TRUE(::SendMessageA(window.ToolBar.hwnd(), TB_GETITEMRECT, 0, LPARAM(&first)));
    const int width = first.right - first.left;
    EXPECT_GE(width, 89);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("button " + std::to_string(i + 1));
        RECT button{};
        ASSERT_TRUE(::SendMessageA(window.ToolBar.hwnd(), TB_GETITEMRECT, WPARAM(i),
                                   LPARAM(&button)));
        EXPECT_EQ(button.left, width * i);
        EXPECT_EQ(button.right, width * (i + 1));
        EXPECT_EQ(button.top, 0);
        EXPECT_EQ(button.bottom, 22);
    }
    EXPECT_EQ(RectInParent(window.StringGridServiceList.hwnd()).top, 22);
}

// Windows gives programs linked for its newer versions a thicker frame than Wine draws, and
// users may widen it: less client width then lies inside the 500 pixels.
class WideFrameTest : public WindowTest {
protected:
    WideFrameTest()
    {
        ::SystemParametersInfoA(SPI_GETBORDER, 0, &border_, 0);
        ::SystemParametersInfoA(SPI_SETBORDER, UINT(border_ + 8), nullptr, 0);
    }
    ~WideFrameTest() override { ::SystemParametersInfoA(SPI_SETBORDER, UINT(border_), nullptr, 0); }

private:
    int border_ = 0;
};

TEST_F(WideFrameTest, TheWindowIs500WideFromItsCreationAndTheGridScrollsOnlyUpAndDown)
{
    for (int i = 0; i < 60; ++i)
        AddService("svc" + std::to_string(i), "Service " + std::to_string(i), SERVICE_STOPPED);
    TFormSControl& window = CreateForm();
    const RECT created = WindowRectOf(window.hwnd());
    RECT frame{0, 0, 492, 415};
    ::AdjustWindowRectEx(&frame, DWORD(::GetWindowLongA(window.hwnd(), GWL_STYLE)), FALSE, 0);
    ASSERT_GT(frame.right - frame.left, 500) << "the frame is no thicker than Wine's own";
    EXPECT_EQ(created.right - created.left, 500);

    ShowForm();
    const HWND grid = window.StringGridServiceList.hwnd();
    EXPECT_EQ(::SendMessageA(grid, LVM_GETCOLUMNWIDTH, 0, 0), 345);
    EXPECT_EQ(::SendMessageA(grid, LVM_GETCOLUMNWIDTH, 1, 0), 120);
    EXPECT_NE(::GetWindowLongA(grid, GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_EQ(::GetWindowLongA(grid, GWL_STYLE) & WS_HSCROLL, 0);
}

// The list view destroys its small image list with itself unless told the list is shared;
// the grid owns the list, so it must outlive the list view and go once, with the grid.
TEST_F(MainWindowTest, TheGridsImageListOutlivesTheListViewAndGoesWithTheGrid)
{
    TFormSControl& window = CreateForm();
    const auto images = reinterpret_cast<HIMAGELIST>(::SendMessageA(
        window.StringGridServiceList.hwnd(), LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    ASSERT_NE(images, nullptr);
    int width = 0;
    int height = 0;

    ::DestroyWindow(window.hwnd());
    EXPECT_TRUE(::ImageList_GetIconSize(images, &width, &height))
        << "the list view destroyed the grid's image list";
    form.reset();
    EXPECT_FALSE(::ImageList_GetIconSize(images, &width, &height))
        << "the grid left its image list behind";
}


// Windows 10 and 11 draw the resize borders of this window invisible, 7 pixels wide.
constexpr ui::FrameInsets kInvisibleBorders{7, 0, 7, 7};

struct PlacementCase {
    const char* screen;
    RECT workArea;
    ui::FrameInsets insets;
    // Where the window's rectangle lands: its right and bottom edges.
    int right;
    int bottom;
};

class PlacementTest : public WindowTest, public testing::WithParamInterface<PlacementCase> {};

// The work area's width and height are used as coordinates, so a task bar on the left
// leaves the window short of the right edge by its thickness. The frame the user sees is
// what lands there.
TEST_P(PlacementTest, PutsTheVisibleFrameByTheWorkAreaSize)
{
    workArea = GetParam().workArea;
    frameInsets = GetParam().insets;
    TFormSControl& window = CreateForm();

    const RECT rect = WindowRectOf(window.hwnd());
    EXPECT_EQ(rect.right, GetParam().right);
    EXPECT_EQ(rect.bottom, GetParam().bottom);
    EXPECT_EQ(rect.right - rect.left, 500);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlacementTest,
    testing::Values(
        PlacementCase{"TaskBarAtTheBottom", {0, 0, 1920, 1040}, {}, 1920, 1040},
        PlacementCase{"TaskBarOnTheLeft", {60, 0, 1920, 1080}, {}, 1860, 1080},
        PlacementCase{"TaskBarAtTheTop", {0, 40, 1920, 1080}, {}, 1920, 1040},
        PlacementCase{"InvisibleBordersTaskBarAtTheBottom", {0, 0, 1920, 1040},
                      kInvisibleBorders, 1927, 1047},
        PlacementCase{"InvisibleBordersTaskBarOnTheLeft", {60, 0, 1920, 1080},
                      kInvisibleBorders, 1867, 1087}),
    [](const auto& info) { return std::string(info.param.screen); });

struct SnapCase {
    const char* name;
    ui::FrameInsets insets;
    // How far the visible right and bottom edges are moved from the work area's edges.
    int gap;
    bool snaps;
};

class SnapTest : public WindowTest, public testing::WithParamInterface<SnapCase> {};

// A window moved close to the edges of its monitor's work area lands on them: its visible
// edges do, wherever the invisible borders put its rectangle.
TEST_P(SnapTest, AVisibleEdgeMovedNearTheWorkAreasEdgeLandsOnIt)
{
    const SnapCase& c = GetParam();
    frameInsets = c.insets;
    TFormSControl& window = CreateForm();
    const RECT size = WindowRectOf(window.hwnd());
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromWindow(window.hwnd(), MONITOR_DEFAULTTOPRIMARY),
                                  &monitor));
    const RECT& area = monitor.rcWork;
    const int width = size.right - size.left;
    const int height = size.bottom - size.top;

    ::SetWindowPos(window.hwnd(), nullptr, area.right - c.gap - width + c.insets.right,
                   area.bottom - c.gap - height + c.insets.bottom, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    const RECT rect = WindowRectOf(window.hwnd());
    const int expectedGap = c.snaps ? 0 : c.gap;
    EXPECT_EQ(rect.right - c.insets.right, area.right - expectedGap);
    EXPECT_EQ(rect.bottom - c.insets.bottom, area.bottom - expectedGap);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SnapTest,
    testing::Values(SnapCase{"FivePixelsAway", {}, 5, true},
                    SnapCase{"NinePixelsAway", {}, 9, true},
                    SnapCase{"TenPixelsAway", {}, 10, false},
                    SnapCase{"InvisibleBordersFivePixelsAway", kInvisibleBorders, 5, true},
                    SnapCase{"InvisibleBordersTenPixelsAway", kInvisibleBorders, 10, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, FirstActivationRefreshesOnceAndLaterOnesDoNot)
{
    AddService("Alpha", "Alpha Service", SERVICE_RUNNING);
    TFormSControl& window = CreateForm();
    ShowForm();
    EXPECT_EQ(scm.countCalls("EnumServicesStatusA"), 1u);
    EXPECT_EQ(window.StringGridServiceList.Cell(0, 1), "Alpha Service");

    window.FormActivate();
    ::SendMessageA(window.hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    Settle();
    EXPECT_EQ(scm.countCalls("EnumServicesStatusA"), 1u);
}

TEST_F(MainWindowTest, AboutBoxHasItsCaptionStyleAndFiveLines)
{
    TFormSControl& window = CreateForm();
    window.ToolButton4.Click();
    window.ToolButton4.Click();

    ASSERT_EQ(messageBoxes.size(), 2u) << "each click opens a box of its own";
    EXPECT_EQ(messageBoxes[0].caption, "About this");
    EXPECT_EQ(messageBoxes[0].style, UINT(MB_ICONINFORMATION));
    const std::string& text = messageBoxes[0].text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_EQ(text.find("\r"), std::string::npos);
    EXPECT_NE(text.find("\n\n"), std::string::npos) << "the third line is empty";
}

// The box's own loop runs inside the click, so the window must outlive it; the box is
// closed for the user, and the window goes as soon as the box has.
TEST_F(MainWindowTest, ACloseAskedForWhileTheAboutBoxIsOpenClosesTheBoxAndThenTheWindow)
{
    TFormSControl& window = CreateForm();
    ShowForm();
    bool windowSurvivedTheBox = false;
    int boxesClosedMeanwhile = 0;
    whileMessageBoxOpen = [&] {
        ::PostMessageA(window.hwnd(), WM_CLOSE, 0, 0);
        application.ProcessMessages();
        windowSurvivedTheBox = ::IsWindow(window.hwnd()) != FALSE;
        boxesClosedMeanwhile = messageBoxesClosed;
    };
    window.ToolButton4.Click();
    EXPECT_TRUE(windowSurvivedTheBox);
    EXPECT_EQ(boxesClosedMeanwhile, 1);

    Settle();
    EXPECT_EQ(window.hwnd(), nullptr);
}
