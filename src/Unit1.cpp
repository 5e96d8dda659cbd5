#include "Unit1.h"

#include "UserTexts.h"
#include "VersionCaption.h"
#include "ui/FormDefinition.h"

const ui::FormDefinition<TFormSControl>& FormSControlDefinition();

TFormSControl* FormSControl = nullptr;

TFormSControl::TFormSControl(ui::Application& application, const FormEnvironment& environment)
    : application_(application), environment_(environment)
{
    SetFrameInsetsReader(environment_.frameInsets);
}

void TFormSControl::Create(HINSTANCE instance)
{
    ui::BuildForm(*this, FormSControlDefinition(), instance);
    onShown = [this] { PlaceOnceShown(); };
    onSystemColoursChange = [this] { ColourToolbarImages(); };
    ColourToolbarImages();
}

// Under a dark high-contrast scheme the toolbar is black, and black shapes on it vanish: they
// take the colour of the buttons' text then, which the scheme makes readable.
void TFormSControl::ColourToolbarImages()
{
    const bool highContrast = environment_.highContrast && environment_.highContrast();
    if (ImageListMenu.SetShapeColour(highContrast ? std::optional(::GetSysColor(COLOR_BTNTEXT))
                                                  : std::nullopt))
        ToolBar.Repaint();
}

void TFormSControl::FormCreate()
{
    FirstActivation = true;
    StatusBar.SetSimpleText(texts::kStartupNotice);
    StringGridServiceList.SetCell(0, 0, texts::kHeaderServiceName);
    StringGridServiceList.SetCell(1, 0, texts::kHeaderState);

    PlaceInWorkAreaCorner();
    SetCaption(VersionCaption(application_.Title(), environment_.fileVersionMS()));
}

void TFormSControl::FormActivate()
{
    if (!FirstActivation)
        return;
    FirstActivation = false;
    PlaceOnceShown();
    RefreshServiceList();
}

// Windows tells where the visible frame lies only once the window has been shown, so the
// placement of FormCreate measured the outer rectangle. It is measured again as soon as it
// can be: at the first activation, which comes within the show and before the first
// refresh, so that the first frame painted is in its place; or, for a window shown without
// being activated, once it is visible, so that it doesn't jump at the person's first
// click. A window started minimised keeps the place it was given.
void TFormSControl::PlaceOnceShown()
{
    if (placedOnceShown_ || !::IsWindowVisible(hwnd()) || ::IsIconic(hwnd()))
        return;
    placedOnceShown_ = true;
    PlaceInWorkAreaCorner();
}

// The work area's width and height serve as coordinates: flush in the bottom-right corner
// when the work area starts at the screen's top-left corner. Left, top and the size are
// those of the frame the user sees.
void TFormSControl::PlaceInWorkAreaCorner()
{
    const RECT area = environment_.workArea();
    SetLeft((area.right - area.left) - Width());
    SetTop((area.bottom - area.top) - Height());
}

void TFormSControl::FormClose() {}

TFormSControl::ModalScope::ModalScope(TFormSControl& form) : form_(form) { ++form_.modalDepth_; }

TFormSControl::ModalScope::~ModalScope()
{
    if (--form_.modalDepth_ == 0 && form_.closeRequested_)
        ::PostMessageA(form_.hwnd(), WM_CLOSE, 0, 0);
}

void TFormSControl::ToolButton4Click()
{
    const ModalScope modal(*this);
    environment_.messageBox(texts::kAboutText, texts::kAboutCaption, MB_ICONINFORMATION);
}

// Destroying the window under a handler that is still running its own loop would pull the
// controls away from under it. So a close asked for then is held only until those loops end:
// the about boxes close as their OK button would, a start or stop wait ends at its next
// second, and the window closes once the last such handler has returned.
void TFormSControl::OnCloseRequest()
{
    if (modalDepth_ > 0) {
        closeRequested_ = true;
        environment_.closeMessageBoxes();
        return;
    }
    ui::Form::OnCloseRequest();
}
