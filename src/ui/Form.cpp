#include "Form.h"

#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

// A constraint of 0 leaves that side unbounded.
int Clamp(int value, int low, int high)
{
    if (low && value < low)
        value = low;
    if (high && value > high)
        value = high;
    return value;
}

RECT WindowRect(HWND hwnd)
{
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return r;
}

// One axis of a rectangle: where it begins and where it ends.
struct Span {
    int low;
    int high;
};

bool Near(int edge, int to, int distance) { return std::abs(edge - to) < distance; }

// Snaps one axis of a window that is moved or sized; insets are the invisible borders at
// either end, and only visible edges snap. A move carries both edges: the pair lands on the
// work area's edges when either comes within the distance. A border drag moves one edge
// alone: only that edge may snap, the other stays where the person left it, and a snap that
// would break the size constraints does not happen.
Span SnapSpan(Span current, Span target, Span insets, Span area, Span sizeLimits, int distance)
{
    const bool lowMoves = target.low != current.low;
    const bool highMoves = target.high != current.high;
    const int visibleLow = target.low + insets.low;
    const int visibleHigh = target.high - insets.high;
    if (lowMoves == highMoves) {
        const int shift = Near(visibleLow, area.low, distance)    ? area.low - visibleLow
                          : Near(visibleHigh, area.high, distance) ? area.high - visibleHigh
                                                                   : 0;
        return {target.low + shift, target.high + shift};
    }
    Span snapped = target;
    if (lowMoves && Near(visibleLow, area.low, distance))
        snapped.low = area.low - insets.low;
    if (highMoves && Near(visibleHigh, area.high, distance))
        snapped.high = area.high + insets.high;
    const int size = snapped.high - snapped.low;
    return Clamp(size, sizeLimits.low, sizeLimits.high) == size ? snapped : target;
}

} // namespace

void Form::CreateWindowFrom(const FormSettings& settings, HINSTANCE instance)
{
    settings_ = settings;

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    if (!::GetClassInfoExA(instance, settings.className, &windowClass)) {
        windowClass.lpfnWndProc = WindowProcedure;
        windowClass.hInstance = instance;
        windowClass.hIcon = ::LoadIconA(instance, "MAINICON");
        windowClass.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = settings.className;
        ::RegisterClassExA(&windowClass);
    }

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN |
                        (settings.minimizeBox ? WS_MINIMIZEBOX : 0) |
                        (settings.maximizeBox ? WS_MAXIMIZEBOX : 0);
    RECT outer{0, 0, settings.clientWidth, settings.clientHeight};
    ::AdjustWindowRectEx(&outer, style, FALSE, 0);

    font_.reset(::CreateFontA(settings.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, settings.fontName));

    // The first size the window gets is asked of it before it is attached to this form, so
    // the constraints are applied here: the frame, and with it the outer size of the client
    // size, differs between systems and between the subsystem versions linkers write.
    ::CreateWindowExA(0, settings.className, settings.caption, style, 0, 0,
                      Clamp(outer.right - outer.left, settings.minWidth, settings.maxWidth),
                      Clamp(outer.bottom - outer.top, settings.minHeight, settings.maxHeight),
                      nullptr, nullptr, instance, this);
}

LRESULT CALLBACK Form::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        form->window_.reset(hwnd);
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, LONG_PTR(form));
    }
    auto* form = reinterpret_cast<Form*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!form)
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_NOTIFY:
        return OnNotify(wParam, lParam);
    case WM_NOTIFYFORMAT:
        return NFR_ANSI;
    case WM_SIZE:
        Realign();
        return 0;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_WINDOWPOSCHANGING:
        OnWindowPosChanging(*reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    case WM_WINDOWPOSCHANGED:
        if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW) && onShown)
            onShown();
        return ::DefWindowProcA(hwnd(), message, wParam, lParam);
    case WM_ACTIVATE:
        OnActivate(wParam);
        return 0;
    case WM_SETFOCUS:
        if (activeControl_)
            activeControl_->SetFocus();
        return 0;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        if (onSystemColoursChange)
            onSystemColoursChange();
        return 0;
    case WM_CLOSE:
        OnCloseRequest();
        return 0;
    case WM_DESTROY:
        if (onDestroy)
            onDestroy();
        return 0;
    case WM_NCDESTROY:
        ::SetWindowLongPtrA(hwnd(), GWLP_USERDATA, 0);
        // The platform has destroyed the window already; only forget the handle.
        window_.release();
        return 0;
    default:
        return ::DefWindowProcA(hwnd(), message, wParam, lParam);
    }
}

// Controls report to their parent; each report goes back to the control that sent it.
LRESULT Form::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (Control* control = Control::FromHandle(reinterpret_cast<HWND>(lParam))) {
        if (auto result = control->OnCommand(HIWORD(wParam), LOWORD(wParam)))
            return *result;
    }
    return ::DefWindowProcA(hwnd(), WM_COMMAND, wParam, lParam);
}

LRESULT Form::OnNotify(WPARAM wParam, LPARAM lParam)
{
    // Some notifications come in packed structures (a list view's key-down among them), so
    // the header may lie at any address: it is read by copy.
    NMHDR header{};
    std::memcpy(&header, reinterpret_cast<const void*>(lParam), sizeof header);
    if (Control* control = Control::FromHandle(header.hwndFrom)) {
        if (auto result = control->OnNotify(header.code, lParam))
            return *result;
    }
    return ::DefWindowProcA(hwnd(), WM_NOTIFY, wParam, lParam);
}

void Form::OnActivate(WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE)
        return;
    if (activeControl_ && !HIWORD(wParam))
        activeControl_->SetFocus();
    if (onActivate)
        onActivate();
}

void Form::OnCloseRequest()
{
    if (onClose)
        onClose();
    window_.reset();
}

void Form::Close() { ::SendMessageA(hwnd(), WM_CLOSE, 0, 0); }

void Form::OnGetMinMaxInfo(MINMAXINFO& info) const
{
    if (settings_.minWidth)
        info.ptMinTrackSize.x = settings_.minWidth;
    if (settings_.minHeight)
        info.ptMinTrackSize.y = settings_.minHeight;
    if (settings_.maxWidth)
        info.ptMaxTrackSize.x = settings_.maxWidth;
    if (settings_.maxHeight)
        info.ptMaxTrackSize.y = settings_.maxHeight;
}

// Holds the outer size within the constraints whoever moves or sizes the window, and snaps
// its edges to the work area of its monitor.
void Form::OnWindowPosChanging(WINDOWPOS& position) const
{
    if (!(position.flags & SWP_NOSIZE)) {
        position.cx = Clamp(position.cx, settings_.minWidth, settings_.maxWidth);
        position.cy = Clamp(position.cy, settings_.minHeight, settings_.maxHeight);
    }
    if (settings_.snapDistance <= 0 || (position.flags & SWP_NOMOVE) || ::IsIconic(hwnd()))
        return;
    const RECT current = WindowRect(hwnd());
    const int width = (position.flags & SWP_NOSIZE) ? current.right - current.left : position.cx;
    const int height = (position.flags & SWP_NOSIZE) ? current.bottom - current.top : position.cy;
    const RECT target{position.x, position.y, position.x + width, position.y + height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoA(::MonitorFromRect(&target, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    // The edges that snap are those the user sees.
    const RECT& area = monitor.rcWork;
    const FrameInsets insets = Insets();
    const Span horizontal = SnapSpan({current.left, current.right}, {target.left, target.right},
                                     {insets.left, insets.right}, {area.left, area.right},
                                     {settings_.minWidth, settings_.maxWidth},
                                     settings_.snapDistance);
    const Span vertical = SnapSpan({current.top, current.bottom}, {target.top, target.bottom},
                                   {insets.top, insets.bottom}, {area.top, area.bottom},
                                   {settings_.minHeight, settings_.maxHeight},
                                   settings_.snapDistance);
    position.x = horizontal.low;
    position.y = vertical.low;
    if (!(position.flags & SWP_NOSIZE)) {
        position.cx = horizontal.high - horizontal.low;
        position.cy = vertical.high - vertical.low;
    }
}

FrameInsets Form::Insets() const { return frameInsets_ ? frameInsets_(hwnd()) : FrameInsets{}; }

// Top-aligned controls stack from the top, bottom-aligned ones from the bottom, and a
// client-aligned control takes what is left between them.
void Form::Realign()
{
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    for (Control* control : aligned_) {
        const Bounds b = control->GetBounds();
        const int width = client.right - client.left;
        switch (control->align()) {
        case Align::Top:
            control->SetBounds({client.left, client.top, width, b.height});
            client.top += b.height;
            break;
        case Align::Bottom:
            control->SetBounds({client.left, client.bottom - b.height, width, b.height});
            client.bottom -= b.height;
            break;
        default:
            break;
        }
    }
    for (Control* control : aligned_) {
        if (control->align() == Align::Client)
            control->SetBounds({client.left, client.top, client.right - client.left,
                                client.bottom - client.top});
    }
}

void Form::SetCaption(const std::string& caption) { ::SetWindowTextA(hwnd(), caption.c_str()); }

std::string Form::Caption() const
{
    std::string text(size_t(::GetWindowTextLengthA(hwnd())) + 1, '\0');
    text.resize(size_t(::GetWindowTextA(hwnd(), text.data(), int(text.size()))));
    return text;
}

int Form::Left() const { return WindowRect(hwnd()).left + Insets().left; }
int Form::Top() const { return WindowRect(hwnd()).top + Insets().top; }
int Form::Width() const
{
    const RECT r = WindowRect(hwnd());
    const FrameInsets insets = Insets();
    return r.right - r.left - insets.left - insets.right;
}
int Form::Height() const
{
    const RECT r = WindowRect(hwnd());
    const FrameInsets insets = Insets();
    return r.bottom - r.top - insets.top - insets.bottom;
}

void Form::SetLeft(int left)
{
    const RECT r = WindowRect(hwnd());
    ::SetWindowPos(hwnd(), nullptr, left - Insets().left, r.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetTop(int top)
{
    const RECT r = WindowRect(hwnd());
    ::SetWindowPos(hwnd(), nullptr, r.left, top - Insets().top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Form::ClientWidth() const
{
    RECT r{};
    ::GetClientRect(hwnd(), &r);
    return r.right;
}

int Form::ClientHeight() const
{
    RECT r{};
    ::GetClientRect(hwnd(), &r);
    return r.bottom;
}

} // namespace ui
