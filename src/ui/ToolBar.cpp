#include "ToolBar.h"

#include <algorithm>

#include "ImageList.h"

namespace ui {

namespace {

COLORREF Blend(COLORREF from, COLORREF to, int step, int steps)
{
    auto mix = [&](int a, int b) { return a + (b - a) * step / (steps > 1 ? steps - 1 : 1); };
    return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
               mix(GetBValue(from), GetBValue(to)));
}

} // namespace

void ToolBar::Create(const CreateContext& context)
{
    const auto& settings = std::get<ToolBarSettings>(context.settings);
    gradient_ = settings.gradient;
    // Not a tab stop: only the grid takes the keyboard focus. The form places it, as high as
    // its buttons: left to itself, a toolbar adds borders of its own around them.
    const HWND hwnd = ::CreateWindowExA(
        0, TOOLBARCLASSNAMEA, "",
        WS_CHILD | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_TOP | CCS_NODIVIDER |
            CCS_NORESIZE | CCS_NOPARENTALIGN | (context.visible ? WS_VISIBLE : 0),
        context.bounds.left, context.bounds.top, context.bounds.width, context.bounds.height,
        context.parentWindow, reinterpret_cast<HMENU>(INT_PTR(context.id)), context.instance,
        nullptr);
    Attach(hwnd, context.align);
    ::SendMessageA(hwnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageA(hwnd, WM_SETFONT, WPARAM(context.font), FALSE);
    if (settings.images) {
        if (auto* images = dynamic_cast<ImageList*>(context.lookup(settings.images)))
            ::SendMessageA(hwnd, TB_SETIMAGELIST, 0, LPARAM(images->handle()));
    }
    // The designed width, unless a system's font needs more to show the whole caption:
    // a cut caption ("Start Ser...") helps nobody.
    ::SendMessageA(hwnd, TB_SETPADDING, 0, MAKELPARAM(4, 6));
    ::SendMessageA(hwnd, TB_SETBUTTONWIDTH, 0,
                   MAKELPARAM(settings.buttonWidth, settings.buttonWidth * 2));
    buttonWidth_ = settings.buttonWidth;
    buttonHeight_ = settings.buttonHeight;
}

void ToolBar::AddButton(ToolButton& button, int id, const std::string& caption, int imageIndex)
{
    button.toolbar_ = hwnd();
    button.id_ = id;
    button.caption_ = caption;
    buttons_.push_back(&button);

    // The toolbar keeps its own copy of the caption; a trailing zero pair ends its list.
    std::string texts = caption;
    texts.push_back('\0');
    const INT_PTR textIndex = ::SendMessageA(hwnd(), TB_ADDSTRINGA, 0, LPARAM(texts.c_str()));

    TBBUTTON tb{};
    tb.iBitmap = imageIndex;
    tb.idCommand = id;
    tb.fsState = TBSTATE_ENABLED;
    tb.fsStyle = BTNS_BUTTON | BTNS_SHOWTEXT;
    tb.iString = textIndex;
    ::SendMessageA(hwnd(), TB_ADDBUTTONSA, 1, LPARAM(&tb));

    // A size set before a button is added doesn't hold for it. Every button takes the width
    // of the widest caption's, at least the designed one.
    RECT added{};
    ::SendMessageA(hwnd(), TB_GETITEMRECT, WPARAM(buttons_.size() - 1), LPARAM(&added));
    buttonWidth_ = std::max(buttonWidth_, int(added.right - added.left));
    ::SendMessageA(hwnd(), TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonWidth_, buttonHeight_));
    ::SendMessageA(hwnd(), TB_AUTOSIZE, 0, 0);
}

std::optional<LRESULT> ToolBar::OnCommand(WORD, WORD id)
{
    for (ToolButton* button : buttons_) {
        if (button->id() == id) {
            button->Click();
            return 0;
        }
    }
    return std::nullopt;
}

std::optional<LRESULT> ToolBar::OnNotify(UINT code, LPARAM notification)
{
    if (code == NM_CUSTOMDRAW && gradient_)
        return PaintGradientBackground(*reinterpret_cast<NMTBCUSTOMDRAW*>(notification));
    return std::nullopt;
}

LRESULT ToolBar::PaintGradientBackground(NMTBCUSTOMDRAW& draw) const
{
    if (draw.nmcd.dwDrawStage != CDDS_PREPAINT)
        return CDRF_DODEFAULT;
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    const COLORREF top = ::GetSysColor(COLOR_WINDOW);
    const COLORREF bottom = ::GetSysColor(COLOR_BTNFACE);
    const int height = client.bottom - client.top;
    for (int y = 0; y < height; ++y) {
        RECT line{client.left, client.top + y, client.right, client.top + y + 1};
        const BrushHandle brush(::CreateSolidBrush(Blend(top, bottom, y, height)));
        ::FillRect(draw.nmcd.hdc, &line, brush.get());
    }
    return CDRF_DODEFAULT;
}

void ToolButton::Create(const CreateContext& context)
{
    const auto& settings = std::get<ToolButtonSettings>(context.settings);
    auto* toolbar = dynamic_cast<ToolBar*>(context.parentControl);
    toolbar->AddButton(*this, context.id, settings.caption, settings.imageIndex);
}

void ToolButton::SetEnabled(bool enabled)
{
    // Writing the state it already has must not make the toolbar repaint.
    if (Enabled() != enabled)
        ::SendMessageA(toolbar_, TB_ENABLEBUTTON, WPARAM(id_), MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

bool ToolButton::Enabled() const
{
    return ::SendMessageA(toolbar_, TB_ISBUTTONENABLED, WPARAM(id_), 0) != 0;
}

void ToolButton::Click()
{
    if (Enabled() && onClick)
        onClick();
}

} // namespace ui
