/*
 * Creates the platform progress bar with its range from the settings and keeps both ends here, so
 * each setter can resend the whole range in one message. The position stays with the control and
 * is read back from it.
 */
#include "ProgressBar.h"

#include <commctrl.h>

namespace ui {

void ProgressBar::Create(const CreateContext& context)
{
    const auto& settings = std::get<ProgressBarSettings>(context.settings);
    const HWND hwnd = ::CreateWindowExA(
        0, PROGRESS_CLASSA, "", WS_CHILD | (context.visible ? WS_VISIBLE : 0),
        context.bounds.left, context.bounds.top, context.bounds.width, context.bounds.height,
        context.parentWindow, reinterpret_cast<HMENU>(INT_PTR(context.id)), context.instance,
        nullptr);
    Attach(hwnd, context.align);
    // These are stored before the range is sent, because SetMin and SetMax rely on them to supply
    // the end they leave unchanged.
    min_ = settings.min;
    max_ = settings.max;
    ::SendMessageA(hwnd, PBM_SETRANGE32, WPARAM(min_), LPARAM(max_));
}

// The platform sets both ends of the range in one call; each setter keeps the other end.
void ProgressBar::SetMin(int value)
{
    min_ = value;
    ::SendMessageA(hwnd(), PBM_SETRANGE32, WPARAM(min_), LPARAM(max_));
}

void ProgressBar::SetMax(int value)
{
    max_ = value;
    ::SendMessageA(hwnd(), PBM_SETRANGE32, WPARAM(min_), LPARAM(max_));
}

void ProgressBar::SetPosition(int value) { ::SendMessageA(hwnd(), PBM_SETPOS, WPARAM(value), 0); }

int ProgressBar::Position() const { return int(::SendMessageA(hwnd(), PBM_GETPOS, 0, 0)); }

} // namespace ui
