#include <string>

#include "WindowFixture.h"
#include "ui/VisibleFrame.h"

namespace {

constexpr int kUnscaledDpi = 96;
// Windows 10 and 11 draw the resize borders of a sizeable window invisible, 7 pixels wide at
// 100 %, on the left, right and bottom.
constexpr int kInvisibleBorder = 7;

// Answers the frame reader's platform calls as Windows 10 and 11 do for this DPI-unaware
// program on a display scaled to dpi: the window rectangle virtualized (logical pixels,
// here Wine's own rectangle) unless the thread is per-monitor aware; the extended frame
// bounds in physical pixels, and not at all until the window has been shown.
class ScaledDisplay {
public:
    explicit ScaledDisplay(int dpi) : dpi_(dpi) {}

    int Physical(int logical) const { return ::MulDiv(logical, dpi_, kUnscaledDpi); }

    // The frame the person sees, in physical pixels.
    RECT VisibleFrame(HWND hwnd) const
    {
        const RECT outer = PhysicalWindowRect(hwnd);
        const int border = Physical(kInvisibleBorder);
        return {outer.left + border, outer.top, outer.right - border, outer.bottom - border};
    }

    ui::FramePlatform Platform()
    {
        ui::FramePlatform platform;
        platform.extendedFrameBounds = [this](HWND hwnd, RECT& bounds) {
            shownOnce_ = shownOnce_ || ::IsWindowVisible(hwnd);
            if (!shownOnce_)
                return false;
            bounds = VisibleFrame(hwnd);
            return true;
        };
        platform.windowRect = [this](HWND hwnd, RECT& rect) {
            rect = perMonitorAware_ ? PhysicalWindowRect(hwnd) : LogicalWindowRect(hwnd);
            return true;
        };
        platform.setThreadDpiAwarenessContext = [this](ui::DpiAwarenessContext context) {
            const ui::DpiAwarenessContext previous =
                perMonitorAware_ ? ui::kPerMonitorAwareContext : kUnawareContext;
            perMonitorAware_ = context == ui::kPerMonitorAwareContext;
            return previous;
        };
        return platform;
    }

private:
    // DPI_AWARENESS_CONTEXT_UNAWARE.
    static inline const ui::DpiAwarenessContext kUnawareContext = reinterpret_cast<HANDLE>(-1);

    static RECT LogicalWindowRect(HWND hwnd)
    {
        RECT rect{};
        ::GetWindowRect(hwnd, &rect);
        return rect;
    }
    RECT PhysicalWindowRect(HWND hwnd) const
    {
        const RECT logical = LogicalWindowRect(hwnd);
        return {Physical(logical.left), Physical(logical.top), Physical(logical.right),
                Physical(logical.bottom)};
    }

    int dpi_;
    bool perMonitorAware_ = false;
    bool shownOnce_ = false;
};

RECT PrimaryWorkArea(HWND hwnd)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoA(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

} // namespace

struct ScaleCase {
    const char* name;
    int dpi;
};

class VisibleFrameTest : public WindowTest, public testing::WithParamInterface<ScaleCase> {
protected:
    VisibleFrameTest() : display(GetParam().dpi)
    {
        frameInsetsReader = ui::DwmFrameInsetsReader(display.Platform());
    }

    // Rounding to whole pixels both ways may leave a physical edge one pixel off; never a
    // whole logical pixel.
    int Tolerance() const { return (GetParam().dpi - 1) / kUnscaledDpi; }

    ScaledDisplay display;
};

// The reader sees nothing before the first show, then the 7-pixel borders at every scale,
// measured in one space.
TEST_P(VisibleFrameTest, TheReaderFindsTheInvisibleBordersOnlyOnceTheWindowHasBeenShown)
{
    TFormSControl& window = CreateForm();
    const ui::FrameInsets hidden = frameInsetsReader(window.hwnd());
    EXPECT_EQ(hidden.left + hidden.top + hidden.right + hidden.bottom, 0);

    ShowForm();
    const ui::FrameInsets shown = frameInsetsReader(window.hwnd());
    EXPECT_EQ(shown.left, kInvisibleBorder);
    EXPECT_EQ(shown.top, 0);
    EXPECT_EQ(shown.right, kInvisibleBorder);
    EXPECT_EQ(shown.bottom, kInvisibleBorder);
}

// What the person sees after the start: the visible frame flush in the work area's corner;
// and a visible edge moved near the monitor's work area lands on it.
TEST_P(VisibleFrameTest, TheVisibleFrameLiesInTheCornerAfterTheFirstShowAndSnapsToTheEdges)
{
    TFormSControl& window = CreateForm();
    ShowForm();

    RECT visible = display.VisibleFrame(window.hwnd());
    EXPECT_NEAR(visible.right, display.Physical(workArea.right), Tolerance());
    EXPECT_NEAR(visible.bottom, display.Physical(workArea.bottom), Tolerance());

    const RECT area = PrimaryWorkArea(window.hwnd());
    RECT outer{};
    ::GetWindowRect(window.hwnd(), &outer);
    constexpr int kGap = 5;
    ::SetWindowPos(window.hwnd(), nullptr, area.right - kGap - (outer.right - outer.left) + kInvisibleBorder,
                   area.bottom - kGap - (outer.bottom - outer.top) + kInvisibleBorder, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    visible = display.VisibleFrame(window.hwnd());
    EXPECT_NEAR(visible.right, display.Physical(area.right), Tolerance());
    EXPECT_NEAR(visible.bottom, display.Physical(area.bottom), Tolerance());
}

// A window shown behind another program's is not activated: it is placed once visible, not
// at the person's first click on it.
TEST_P(VisibleFrameTest, AWindowShownWithoutActivationLiesInTheCornerBeforeItsFirstActivation)
{
    TFormSControl& window = CreateForm();
    ::ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
    Settle();
    ASSERT_EQ(scm.countCalls("EnumServicesStatusA"), 0u) << "the window was activated";

    const RECT visible = display.VisibleFrame(window.hwnd());
    EXPECT_NEAR(visible.right, display.Physical(workArea.right), Tolerance());
    EXPECT_NEAR(visible.bottom, display.Physical(workArea.bottom), Tolerance());
}

INSTANTIATE_TEST_SUITE_P(Scales, VisibleFrameTest,
                         testing::Values(ScaleCase{"At100Percent", 96},
                                         ScaleCase{"At125Percent", 120},
                                         ScaleCase{"At150Percent", 144},
                                         ScaleCase{"At200Percent", 192}),
                         [](const auto& info) { return std::string(info.param.name); });

// Before Windows 10 1607 there is no per-monitor context to switch to, and no scaling that
// would need it: the window rectangle is read as it comes.
using FrameReaderTest = WindowTest;

TEST_F(FrameReaderTest, WithoutThreadDpiContextsTheReaderMeasuresTheRectangleItHas)
{
    ScaledDisplay display(kUnscaledDpi);
    ui::FramePlatform platform = display.Platform();
    platform.setThreadDpiAwarenessContext = nullptr;
    frameInsetsReader = ui::DwmFrameInsetsReader(platform);
    TFormSControl& window = CreateForm();
    ShowForm();

    const ui::FrameInsets insets = frameInsetsReader(window.hwnd());
    EXPECT_EQ(insets.left, kInvisibleBorder);
    EXPECT_EQ(insets.right, kInvisibleBorder);
    EXPECT_EQ(insets.bottom, kInvisibleBorder);
    RECT outer{};
    ::GetWindowRect(window.hwnd(), &outer);
    EXPECT_EQ(outer.right - kInvisibleBorder, workArea.right);
}
