#pragma once

#include <windows.h>

#include <functional>

namespace ui {

// How far the frame the user sees lies inside the window's rectangle. Windows 10 and later
// draw the resize borders invisible, and GetWindowRect includes them; elsewhere all zero.
struct FrameInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

using FrameInsetsReader = std::function<FrameInsets(HWND)>;

// A thread's DPI awareness context, as SetThreadDpiAwarenessContext takes and returns it.
using DpiAwarenessContext = HANDLE;
// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE: the thread sees physical pixels everywhere.
inline const DpiAwarenessContext kPerMonitorAwareContext = reinterpret_cast<HANDLE>(-3);

// The platform calls the frame reading rests on. Each answers as Windows documents it: the
// extended frame bounds only once the window has been shown, and in physical pixels whatever
// the caller's DPI awareness; the window rectangle in the calling thread's DPI space, which
// for this DPI-unaware program is virtualized (logical) on a scaled display.
struct FramePlatform {
    // DwmGetWindowAttribute with DWMWA_EXTENDED_FRAME_BOUNDS; false when it fails.
    std::function<bool(HWND, RECT&)> extendedFrameBounds;
    // GetWindowRect; false when it fails.
    std::function<bool(HWND, RECT&)> windowRect;
    // SetThreadDpiAwarenessContext: the context it replaced, or null when it refused. Empty
    // before Windows 10 1607, which lacks it.
    std::function<DpiAwarenessContext(DpiAwarenessContext)> setThreadDpiAwarenessContext;
};

// dwmapi.dll from the system folder, user32's GetWindowRect, and
// SetThreadDpiAwarenessContext where user32 has it.
FramePlatform SystemFramePlatform();

// Reads the insets from the extended frame bounds, both rectangles measured in physical
// pixels and the insets scaled back to the window's own logical size; all zero where they
// can't be had or make no sense.
FrameInsetsReader DwmFrameInsetsReader(FramePlatform platform);
FrameInsetsReader DwmFrameInsetsReader();

} // namespace ui
