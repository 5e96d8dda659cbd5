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

} // namespace

FrameInsetsReader DwmFrameInsetsReader()
{
    using GetWindowAttribute = HRESULT WINAPI(HWND, DWORD, PVOID, DWORD);
    auto dwmapi = std::make_shared<ModuleHandle>(LoadSystemLibrary("dwmapi.dll"));
    GetWindowAttribute* const getAttribute =
        ProcedureOf<GetWindowAttribute>(dwmapi->get(), "DwmGetWindowAttribute");
    return [dwmapi, getAttribute](HWND hwnd) {
        RECT window{};
        RECT visible{};
        if (!getAttribute || !::GetWindowRect(hwnd, &window) ||
            FAILED(getAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &visible, sizeof visible)))
            return FrameInsets{};
        const FrameInsets insets{visible.left - window.left, visible.top - window.top,
                                 window.right - visible.right, window.bottom - visible.bottom};
        return Plausible(insets) ? insets : FrameInsets{};
    };
}

} // namespace ui
