#include "StatusBar.h"

#include <commctrl.h>

namespace ui {

void StatusBar::Create(const CreateContext& context)
{
    // Keeps the system's status-bar font: no WM_SETFONT.
    const HWND hwnd = ::CreateWindowExA(
        0, STATUSCLASSNAMEA, "",
        WS_CHILD | WS_CLIPSIBLINGS | SBARS_SIZEGRIP | CCS_BOTTOM | (context.visible ? WS_VISIBLE : 0),
        context.bounds.left, context.bounds.top, context.bounds.width, context.bounds.height,
        context.parentWindow, reinterpret_cast<HMENU>(INT_PTR(context.id)), context.instance,
        nullptr);
    Attach(hwnd, context.align);
    ::SendMessageA(hwnd, SB_SIMPLE, TRUE, 0);
}

void StatusBar::SetSimpleText(const std::string& text)
{
    // The same text again must not make the bar repaint: the grid writes it once per cell.
    if (text == text_)
        return;
    text_ = text;
    ::SendMessageA(hwnd(), SB_SETTEXTA, SB_SIMPLEID, LPARAM(text_.c_str()));
}

} // namespace ui
