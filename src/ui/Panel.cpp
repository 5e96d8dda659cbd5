#include "Panel.h"

namespace ui {

namespace {

constexpr char kPanelClass[] = "VeskPanel";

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

void RegisterPanelClass(HINSTANCE instance)
{
    WNDCLASSA windowClass{};
    if (::GetClassInfoA(instance, kPanelClass, &windowClass))
        return;
    windowClass.lpfnWndProc = PanelProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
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
        0, "STATIC", settings.caption, WS_CHILD | SS_LEFT | (context.visible ? WS_VISIBLE : 0),
        context.bounds.left, context.bounds.top, context.bounds.width, context.bounds.height,
        context.parentWindow, reinterpret_cast<HMENU>(INT_PTR(context.id)), context.instance,
        nullptr);
    Attach(hwnd, context.align);
    ::SendMessageA(hwnd, WM_SETFONT, WPARAM(context.font), FALSE);
}

} // namespace ui
