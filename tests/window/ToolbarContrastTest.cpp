
/*
 * Checks that the form's toolbar images take the system button-text colour under high contrast and
 * keep their drawn colours otherwise. Each test sets COLOR_BTNTEXT to white in the constructor,
 * and the destructor restores the saved colour. DrawStopImage draws image 1 onto a green 16 by 16
 * bitmap and reads one pixel in the middle and one in a corner. The tests set the fixture's
 * highContrast flag and send WM_SETTINGCHANGE or WM_SYSCOLORCHANGE to the form before each new
 * draw.
 */
#include "WindowFixture.h"

#include <commctrl.h>

namespace {

// Green is neither black nor white, so a shape pixel and a see-through corner can always be told
// apart.
constexpr COLORREF kGround = RGB(0, 128, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// One toolbar image drawn on a green ground: the colour of the stop square's middle, and of
// a corner, which lies outside every shape.
struct DrawnImage {
    COLORREF shape;
    COLORREF corner;
};

DrawnImage DrawStopImage(HIMAGELIST images)
{
    const HDC screen = ::GetDC(nullptr);
    const HDC canvas = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
    const HGDIOBJ previous = ::SelectObject(canvas, bitmap);
    const HBRUSH ground = ::CreateSolidBrush(kGround);
    const RECT all{0, 0, 16, 16};
    ::FillRect(canvas, &all, ground);
    ::ImageList_Draw(images, 1, canvas, 0, 0, ILD_NORMAL);
    // Both pixels are read while the bitmap is still selected into the canvas, before the cleanup
    // below deletes it.
    const DrawnImage drawn{::GetPixel(canvas, 8, 8), ::GetPixel(canvas, 0, 0)};
    ::SelectObject(canvas, previous);
    ::DeleteObject(ground);
    ::DeleteObject(bitmap);
    ::DeleteDC(canvas);
    ::ReleaseDC(nullptr, screen);
    return drawn;
}

} // namespace

// A dark high-contrast scheme: white button text on a black face.
class ToolbarContrastTest : public WindowTest {
protected:
    ToolbarContrastTest()
    {
        // SetSysColors changes the colour for the whole session, so the old value is saved here
        // for the destructor to put back.
        original_ = ::GetSysColor(COLOR_BTNTEXT);
        SetButtonText(kWhite);
    }
    ~ToolbarContrastTest() override { SetButtonText(original_); }

    static void SetButtonText(COLORREF colour)
    {
        const INT element = COLOR_BTNTEXT;
        ::SetSysColors(1, &element, &colour);
    }

    HIMAGELIST Images() { return form->ImageListMenu.handle(); }

private:
    COLORREF original_ = 0;
};

TEST_F(ToolbarContrastTest, UnderHighContrastTheShapesTakeTheButtonTextColour)
{
    highContrast = true;
    CreateForm();

    const DrawnImage drawn = DrawStopImage(Images());
    EXPECT_EQ(drawn.shape, kWhite);
    EXPECT_EQ(drawn.corner, kGround) << "the ground stays transparent";
}

TEST_F(ToolbarContrastTest, TheShapesFollowHighContrastWhenTheSettingOrTheColoursChange)
{
    CreateForm();
    EXPECT_EQ(DrawStopImage(Images()).shape, kBlack) << "the images as drawn, otherwise";

    highContrast = true;
    ::SendMessageA(form->hwnd(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    EXPECT_EQ(DrawStopImage(Images()).shape, kWhite);

    // Yellow differs from the white the constructor set, so the shape shows the images follow a
    // colour change while high contrast stays on.
    SetButtonText(RGB(255, 255, 0));
    ::SendMessageA(form->hwnd(), WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(DrawStopImage(Images()).shape, RGB(255, 255, 0));

    // Turning the setting off again must bring back the black shapes, and the corner must stay
    // see-through.
    highContrast = false;
    ::SendMessageA(form->hwnd(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    const DrawnImage drawn = DrawStopImage(Images());
    EXPECT_EQ(drawn.shape, kBlack);
    EXPECT_EQ(drawn.corner, kGround);
}
