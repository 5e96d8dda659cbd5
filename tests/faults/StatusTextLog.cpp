/*
 * Subclasses the status bar for as long as the log lives and hands this object to the callback as
 * the subclass's reference data, so only texts set during its lifetime are recorded.
 */
#include "StatusTextLog.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr UINT_PTR kSubclassId = 0x5354; // any number not used by another subclass of the bar

} // namespace

StatusTextLog::StatusTextLog(HWND statusBar) : statusBar_(statusBar)
{
    ::SetWindowSubclass(statusBar_, Subclass, kSubclassId, DWORD_PTR(this));
}

StatusTextLog::~StatusTextLog() { ::RemoveWindowSubclass(statusBar_, Subclass, kSubclassId); }

bool StatusTextLog::Contains(const std::string& text) const
{
    return std::find(texts_.begin(), texts_.end(), text) != texts_.end();
}

LRESULT CALLBACK StatusTextLog::Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR self)
{
    // Only ANSI set-text messages that carry a text are recorded. Every message is still passed
    // on, so the bar shows what it was given.
    if (message == SB_SETTEXTA && lParam)
        reinterpret_cast<StatusTextLog*>(self)->texts_.emplace_back(
            reinterpret_cast<const char*>(lParam));
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}
