#include "VisibleFrame.h"

#include <dwmapi.h>

#include <memory>

#include "SystemLibrary.h"

namespace ui {

namespace {

// Wider than any frame a system draws; a larger difference is a reading gone wrong.
constexpr int kLargestInset = 64;

bool Plausible(const FrameInsets& insets)
{
    for (const int inset : {insets.left, insets.top, insets.right, insets.bottom}) {
        if (inset < 0 || inset > kLargestInset)
            return false;
    }
    return true;
}

// The window rectangle in physical pixels, read with the thread made per-monitor aware for
// the moment; without that call (before Windows 10 1607) the system scales no DPI-unaware
// window, so its logical rectangle is the physical one.
bool PhysicalWindowRect(const FramePlatform& platform, HWND hwnd, const RECT& logical,
                        RECT& physical)
{
    physical = logical;
    if (!platform.setThreadDpiAwarenessContext)
        return true;
    const DpiAwarenessContext previous =
        platform.setThreadDpiAwarenessContext(kPerMonitorAwareContext);
    if (!previous)
        return true;
    const bool read = platform.windowRect(hwnd, physical);
    platform.setThreadDpiAwarenessContext(previous);
    return read;
}

} // namespace

FrameInsetsReader DwmFrameInsetsReader(FramePlatform platform)
{
    return [platform = std::move(platform)](HWND hwnd) {
        RECT logical{};
        RECT physical{};
        RECT visible{};
        if (!platform.windowRect(hwnd, logical) ||
            !PhysicalWindowRect(platform, hwnd, logical, physical) ||
            !platform.extendedFrameBounds(hwnd, visible))
            return FrameInsets{};
        const int physicalWidth = physical.right - physical.left;
        const int physicalHeight = physical.bottom - physical.top;
        if (physicalWidth <= 0 || physicalHeight <= 0)
            return FrameInsets{};
        // The system stretches a DPI-unaware window as a whole, so each inset shrinks by the
        // ratio of the window's logical to its physical size.
        const int logicalWidth = logical.right - logical.left;
        const int logicalHeight = logical.bottom - logical.top;
        const FrameInsets insets{
            ::MulDiv(visible.left - physical.left, logicalWidth, physicalWidth),
            ::MulDiv(visible.top - physical.top, logicalHeight, physicalHeight),
            ::MulDiv(physical.right - visible.right, logicalWidth, physicalWidth),
            ::MulDiv(physical.bottom - visible.bottom, logicalHeight, physicalHeight)};
        return Plausible(insets) ? insets : FrameInsets{};
    };
}

FramePlatform SystemFramePlatform()
{
    using GetWindowAttribute = HRESULT WINAPI(HWND, DWORD, PVOID, DWORD);
    using SetThreadDpiAwareness = DpiAwarenessContext WINAPI(DpiAwarenessContext);
    auto dwmapi = std::make_shared<ModuleHandle>(LoadSystemLibrary("dwmapi.dll"));
    GetWindowAttribute* const getAttribute =
        ProcedureOf<GetWindowAttribute>(dwmapi->get(), "DwmGetWindowAttribute");
    // user32 is loaded for as long as the process runs.
    SetThreadDpiAwareness* const setAwareness = ProcedureOf<SetThreadDpiAwareness>(
        ::GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext");

    FramePlatform platform;
    platform.extendedFrameBounds = [dwmapi, getAttribute](HWND hwnd, RECT& bounds) {
        return getAttribute &&
               SUCCEEDED(getAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds));
    };
    platform.windowRect = [](HWND hwnd, RECT& rect) { return ::GetWindowRect(hwnd, &rect) != FALSE; };
    if (setAwareness)
        platform.setThreadDpiAwarenessContext = setAwareness;
    return platform;
}

FrameInsetsReader DwmFrameInsetsReader() { return DwmFrameInsetsReader(SystemFramePlatform()); }

} // namespace ui
