/*
 * Control's window operations act on the handle stored by Attach. Attach also stores a pointer to
 * the control as a window property, which FromHandle reads back so that a form can route a child
 * window's messages to the control that owns it.
 */
#include "Control.h"

namespace ui {

namespace {
constexpr char kControlProperty[] = "Vesk.Control";
}

void Control::Attach(HWND hwnd, Align align)
{
    hwnd_ = hwnd;
    align_ = align;
    ::SetPropA(hwnd, kControlProperty, this);
}

Control* Control::FromHandle(HWND hwnd)
{
    // A window that never went through Attach carries no such property, so GetPropA returns null
    // for it.
    return hwnd ? static_cast<Control*>(::GetPropA(hwnd, kControlProperty)) : nullptr;
}

void Control::SetBounds(const Bounds& b)
{
    ::SetWindowPos(hwnd_, nullptr, b.left, b.top, b.width, b.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

Bounds Control::GetBounds() const
{
    RECT r{};
    ::GetWindowRect(hwnd_, &r);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Control::SetVisible(bool visible)
{
    if (visible) {
        // A shown control lies above its siblings, as the later control of a form does.
        ::SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ::ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

bool Control::Visible() const { return ::IsWindowVisible(hwnd_) != FALSE; }

void Control::SetEnabled(bool enabled) { ::EnableWindow(hwnd_, enabled); }

bool Control::Enabled() const { return ::IsWindowEnabled(hwnd_) != FALSE; }

void Control::Repaint()
{
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Control::SetFocus() { ::SetFocus(hwnd_); }

} // namespace ui
