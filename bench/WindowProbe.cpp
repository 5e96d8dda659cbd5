/*
 * Finds another process's shown window and its list view by enumerating windows, and probes them
 * through the update region and through timed messages. Each enumeration callback returns FALSE to
 * stop at the first match, which it writes through the LPARAM pointer.
 */
#include "WindowProbe.h"

#include <commctrl.h>

#include <cstring>

namespace {

bool HasClass(HWND window, const char* className)
{
    // When the call fails, the zeroed buffer reads as empty, so the window simply fails to match.
    char name[256] = {};
    ::GetClassNameA(window, name, sizeof name);
    return std::strcmp(name, className) == 0;
}

bool WaitsToBePainted(HWND window) { return ::GetUpdateRect(window, nullptr, FALSE) != FALSE; }

struct ShownWindowSearch {
    DWORD processId;
    const char* className;
    HWND found;
};

BOOL CALLBACK MatchShownWindow(HWND window, LPARAM parameter)
{
    auto& search = *reinterpret_cast<ShownWindowSearch*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !::IsWindowVisible(window) ||
        !HasClass(window, search.className))
        return TRUE;
    search.found = window;
    return FALSE;
}

BOOL CALLBACK MatchListView(HWND child, LPARAM parameter)
{
    // EnumChildWindows also visits grandchildren, so the first list view at any depth is returned.
    if (!HasClass(child, WC_LISTVIEWA))
        return TRUE;
    *reinterpret_cast<HWND*>(parameter) = child;
    return FALSE;
}

BOOL CALLBACK MatchWaitingToBePainted(HWND child, LPARAM parameter)
{
    if (!::IsWindowVisible(child) || !WaitsToBePainted(child))
        return TRUE;
    *reinterpret_cast<bool*>(parameter) = true;
    return FALSE;
}

} // namespace

HWND FindShownWindow(DWORD processId, const char* className)
{
    ShownWindowSearch search{processId, className, nullptr};
    ::EnumWindows(MatchShownWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindListView(HWND window)
{
    HWND found = nullptr;
    ::EnumChildWindows(window, MatchListView, reinterpret_cast<LPARAM>(&found));
    return found;
}

int ListItemCount(HWND listView, DWORD timeoutMs)
{
    DWORD_PTR count = 0;
    // The call fails on a timeout or on any other error, and both give -1.
    if (!::SendMessageTimeoutA(listView, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, timeoutMs, &count))
        return -1;
    return int(count);
}

bool NothingLeftToPaint(HWND window)
{
    if (WaitsToBePainted(window))
        return false;
    bool pending = false;
    ::EnumChildWindows(window, MatchWaitingToBePainted, reinterpret_cast<LPARAM>(&pending));
    return !pending;
}

bool AnswersWithin(HWND window, DWORD timeoutMs)
{
    DWORD_PTR ignored = 0;
    // WM_NULL does nothing; only whether a reply came in time matters.
    return ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &ignored) != 0;
}
