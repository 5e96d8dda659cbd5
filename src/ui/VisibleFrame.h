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

// Reads the insets from the desktop window manager's extended frame bounds, through
// dwmapi.dll from the system folder; all zero where they can't be had.
FrameInsetsReader DwmFrameInsetsReader();

} // namespace ui
