/*
 * Registers a window class for plain child panels that paint a raised inner edge around their
 * client area, and creates panels of that class as well as one-line static labels. A label
 * measures its caption in the font it is given. When the text is wider than the designed bounds,
 * the label and the control holding it widen by the same amount.
 */
#include "Panel.h"

namespace ui {

namespace {

constexpr char kPanelClass[] = "VeskPanel";

// Draws only the border. Every other message goes to the default procedure, which also erases the
// background with the class brush.
LRESULT CALLBACK PanelProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        const HDC dc = ::BeginPaint(hwnd, &paint);
        RECT client{};
        ::GetClientRect(hwnd, &client);
        ::DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
        ::EndPaint(hwnd, &paint);
        return 0;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

// Returns the text's width in pixels in the given font. The old font is put back into the device
// context before the context is released.
int TextWidth(HWND hwnd, HFONT font, const char* text)
{
    const HDC dc = ::GetDC(hwnd);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    ::SelectObject(dc, previous);
    ::ReleaseDC(hwnd, dc);
    return size.cx;
}

void RegisterPanelClass(HINSTANCE instance)
{
    WNDCLASSA windowClass{};
    // A class already registered for this instance returns early, so every panel can call this.
    if (::GetClassInfoA(instance, kPanelClass, &windowClass))
        return;
    windowClass.lpfnWndProc = PanelProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    // Adding one to a system colour index is the platform's way to name a class brush of that
    // colour.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kPanelClass;
    ::RegisterClassA(&windowClass);
}

} // namespace

void Panel::Create(const CreateContext& context)
{
    RegisterPanelClass(context.instance);
    const HWND hwnd = ::CreateWindowExA(
        WS_EX_CONTROLPARENT, kPanelClass, "",
        WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (context.visible ? WS_VISIBLE : 0),
        context.bounds.left, context.bounds.top, context.bounds.width, context.bounds.height,
        context.parentWindow, reinterpret_cast<HMENU>(INT_PTR(context.id)), context.instance,
        nullptr);
    Attach(hwnd, context.align);
}

void Label::Create(const CreateContext& context)
{
    const auto& settings = std::get<LabelSettings>(context.settings);
    const HWND hwnd = ::CreateWindowExA(
        0, "STATIC", settings.caption,
        WS_CHILD | SS_LEFTNOWORDWRAP | (context.visible ? WS_VISIBLE : 0), context.bounds.left,
        context.bounds.top, context.bounds.width, context.bounds.height, context.parentWindow,
        reinterpret_cast<HMENU>(INT_PTR(context.id)), context.instance, nullptr);
    Attach(hwnd, context.align);
    ::SendMessageA(hwnd, WM_SETFONT, WPARAM(context.font), FALSE);

    // The label is one line high: a second line would be cut off. Where the system's font
    // needs more room than designed for the whole text, the label and what holds it widen
    // just enough.
    const int extra = TextWidth(hwnd, context.font, settings.caption) - context.bounds.width;
    if (extra <= 0)
        return;
    // For example, a caption 130 pixels wide in bounds 120 wide gives extra 10, so the label and
    // its holder each grow by 10.
    Bounds label = context.bounds;
    label.width += extra;
    SetBounds(label);
    if (context.parentControl) {
        Bounds holder = context.parentControl->GetBounds();
        holder.width += extra;
        context.parentControl->SetBounds(holder);
    }
}

} // namespace ui
