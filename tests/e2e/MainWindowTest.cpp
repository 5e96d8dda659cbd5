/*
 * Starts Vesk and checks the main window's caption, its 500-pixel width and its place at the work
 * area's bottom-right corner.
 */
#include <windows.h>

#include "VeskTest.h"

using MainWindowTest = VeskTest;

TEST_F(MainWindowTest, ShowsItsCaptionAtItsWidthInTheWorkAreasBottomRightCorner)
{
    ASSERT_NO_FATAL_FAILURE(StartVesk());
    RECT area{};
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));

    const RECT frame = window().Frame();
    // Only the width is fixed; the height is read from the frame and serves only to place its top.
    const LONG height = frame.bottom - frame.top;
    EXPECT_EQ(window().Caption(), "Dostrel's Service Control ver.0.3");
    EXPECT_EQ(frame.right - frame.left, 500);
    // The work area's width and height serve as the coordinates.
    EXPECT_EQ(frame.left, (area.right - area.left) - 500);
    EXPECT_EQ(frame.top, (area.bottom - area.top) - height);
}
