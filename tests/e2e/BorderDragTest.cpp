#include <windows.h>

#include "PersonInput.h"
#include "Polling.h"
#include "VeskTest.h"

namespace {

RECT WorkArea()
{
    RECT area{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Whether the window's thread runs the platform's loop that moves or sizes a window.
bool InMoveSizeLoop(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) &&
           (info.flags & GUI_INMOVESIZE);
}

} // namespace

// Shows the window's new size while a border is dragged, for as long as it lives, and puts
// the person's setting back afterwards.
class FullWindowDrag {
public:
    FullWindowDrag()
    {
        ::SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &previous_, 0);
        ::SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
    }
    ~FullWindowDrag() { ::SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, previous_, nullptr, 0); }
    FullWindowDrag(const FullWindowDrag&) = delete;
    FullWindowDrag& operator=(const FullWindowDrag&) = delete;

private:
    BOOL previous_ = FALSE;
};

// A person drags one border of the window near the work area's edge: that edge lands on
// the edge, and the opposite one stays where it was.
class BorderDragTest : public VeskTest {
protected:
    // Drags the border from where it stands to this height on the screen, as a person does:
    // press, wait for the platform's sizing loop to take over, move, let go once the window
    // shows the dragged edge where it should land; returns the window's rectangle once the
    // loop has ended. Letting go sooner could overtake the loop's reading of the last moves.
    RECT DragBorder(LRESULT border, LONG toY, LONG landsAtY)
    {
        const HWND handle = window().Handle();
        const RECT before = window().Frame();
        const POINT grip = window().BorderPoint(border);
        const POINT to{grip.x, toY + grip.y - (border == HTTOP ? before.top : before.bottom)};
        auto draggedEdge = [&] {
            const RECT frame = window().Frame();
            return border == HTTOP ? frame.top : frame.bottom;
        };
        person::PressLeftAt(grip);
        EXPECT_TRUE(PollUntil([&] { return InMoveSizeLoop(handle); }, kE2eTimeoutMs))
            << "pressing the border started no sizing";
        person::MoveHeldTo(grip, to);
        EXPECT_TRUE(PollUntil([&] { return draggedEdge() == landsAtY; }, kE2eTimeoutMs))
            << "while held near the edge, the dragged edge stands at " << draggedEdge();
        person::ReleaseLeftAt(to);
        EXPECT_TRUE(PollUntil([&] { return !InMoveSizeLoop(handle); }, kE2eTimeoutMs))
            << "letting go did not end the sizing";
        return window().Frame();
    }

private:
    FullWindowDrag fullWindowDrag_;
};

TEST_F(BorderDragTest, TheBottomBorderDraggedNearTheWorkAreasBottomLandsThereAndTheTopStays)
{
    ASSERT_NO_FATAL_FAILURE(StartVesk());
    const RECT area = WorkArea();
    const RECT start = window().Frame();
    constexpr LONG kTop = 200;
    ASSERT_TRUE(::SetWindowPos(window().Handle(), nullptr, start.left, kTop, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    ASSERT_LT(window().Frame().bottom, area.bottom - 50) << "the work area is too low";

    const RECT dragged = DragBorder(HTBOTTOM, area.bottom - 6, area.bottom);
    EXPECT_EQ(dragged.bottom, area.bottom);
    EXPECT_EQ(dragged.top, kTop);
    EXPECT_EQ(dragged.left, start.left);
}

TEST_F(BorderDragTest, TheTopBorderDraggedNearTheWorkAreasTopLandsThereAndTheBottomStays)
{
    ASSERT_NO_FATAL_FAILURE(StartVesk());
    const RECT area = WorkArea();
    const RECT start = window().Frame();
    ASSERT_EQ(start.bottom, area.bottom) << "Vesk starts flush with the work area's bottom";

    const RECT dragged = DragBorder(HTTOP, area.top + 6, area.top);
    EXPECT_EQ(dragged.top, area.top);
    EXPECT_EQ(dragged.bottom, area.bottom);
    EXPECT_EQ(dragged.left, start.left);
}
