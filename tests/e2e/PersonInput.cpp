#include "PersonInput.h"

#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "KeyStroke.h"
#include "Polling.h"

namespace person {

namespace {

// The platform moves the pointer shortly after it takes the event.
constexpr DWORD kPointerSettleMs = 2000;
// Beyond the double-click time, for the clock's coarse steps.
constexpr DWORD kClickSpacingMarginMs = 50;

void Send(const std::vector<INPUT>& events)
{
    const UINT queued =
        ::SendInput(UINT(events.size()), const_cast<INPUT*>(events.data()), sizeof(INPUT));
    if (queued != events.size())
        throw std::runtime_error("SendInput queued " + std::to_string(queued) + " of " +
                                 std::to_string(events.size()) + " events (error " +
                                 std::to_string(::GetLastError()) + ")");
}

// Absolute pointer positions run from 0 to 65535 across the virtual screen; the platform
// takes the pixel a coordinate falls in, so each is rounded up to land inside its pixel.
LONG Normalised(LONG pixel, int origin, int extent)
{
    const long long scaled = ((long long)(pixel - origin) * 65536 + extent - 1) / extent;
    return LONG(scaled > 65535 ? 65535 : scaled);
}

// Every pointer event carries the point and the move flag: a button event without them is
// taken wherever the pointer was last seen, which under Wine may still be the place before.
INPUT MouseAt(POINT screen, DWORD flags, DWORD data = 0)
{
    INPUT event{};
    event.type = INPUT_MOUSE;
    event.mi.dx = Normalised(screen.x, ::GetSystemMetrics(SM_XVIRTUALSCREEN),
                             ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
    event.mi.dy = Normalised(screen.y, ::GetSystemMetrics(SM_YVIRTUALSCREEN),
                             ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
    event.mi.mouseData = data;
    event.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    return event;
}

INPUT Key(WORD virtualKey, bool release)
{
    INPUT event{};
    event.type = INPUT_KEYBOARD;
    event.ki.wVk = virtualKey;
    event.ki.wScan = WORD(::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    event.ki.dwFlags = (release ? KEYEVENTF_KEYUP : 0) |
                       (keystroke::IsExtendedKey(virtualKey) ? KEYEVENTF_EXTENDEDKEY : 0);
    return event;
}

INPUT UnicodeUnit(wchar_t unit, bool release)
{
    INPUT event{};
    event.type = INPUT_KEYBOARD;
    event.ki.wScan = WORD(unit);
    event.ki.dwFlags = KEYEVENTF_UNICODE | (release ? KEYEVENTF_KEYUP : 0);
    return event;
}

// The held keys go down before the events and come up after them, last first.
std::vector<INPUT> Holding(HeldKeys held, const std::vector<INPUT>& events)
{
    std::vector<INPUT> all;
    for (WORD key : held)
        all.push_back(Key(key, false));
    all.insert(all.end(), events.begin(), events.end());
    for (auto key = std::rbegin(held); key != std::rend(held); ++key)
        all.push_back(Key(*key, true));
    return all;
}

// Waits until the platform has taken the events, which it shows by the pointer standing at
// their point; the window under it takes them as it next reads its messages.
void WaitForPointerAt(POINT screen)
{
    POINT landed{};
    const bool arrived = PollUntil(
        [&] { return ::GetCursorPos(&landed) && landed.x == screen.x && landed.y == screen.y; },
        kPointerSettleMs);
    if (!arrived)
        throw std::runtime_error("the pointer went to (" + std::to_string(landed.x) + ", " +
                                 std::to_string(landed.y) + ") instead of (" +
                                 std::to_string(screen.x) + ", " + std::to_string(screen.y) +
                                 ")");
}

// The pointer standing at the events' point shows that the platform has taken them only if
// it stood elsewhere before: from that point it first moves a pixel aside.
void MoveOffIfAlreadyAt(POINT screen)
{
    POINT now{};
    if (!::GetCursorPos(&now) || now.x != screen.x || now.y != screen.y)
        return;
    const POINT aside{screen.x > 0 ? screen.x - 1 : screen.x + 1, screen.y};
    Send({MouseAt(aside, 0)});
    WaitForPointerAt(aside);
}

// Two clicks close together in time and place make a double-click, which a list view takes
// for no selection at all; a person's two clicks on one spot lie further apart. The pointer
// is one for the whole desktop, and so is its last click.
struct Click {
    POINT at;
    ULONGLONG when;
};
Click lastClick{{LONG_MIN / 2, LONG_MIN / 2}, 0};

void KeepApartFromTheLastClick(POINT screen)
{
    const bool nearby =
        std::abs(screen.x - lastClick.at.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) &&
        std::abs(screen.y - lastClick.at.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK);
    const ULONGLONG apart = lastClick.when + ::GetDoubleClickTime() + kClickSpacingMarginMs;
    const ULONGLONG now = ::GetTickCount64();
    if (nearby && now < apart)
        ::Sleep(DWORD(apart - now));
}

// Shift alone may be held to reach a character; one that needs Ctrl or Alt is typed as a
// character of its own.
constexpr SHORT kShiftState = 1;

} // namespace

void ClickAt(POINT screen, HeldKeys held)
{
    KeepApartFromTheLastClick(screen);
    MoveOffIfAlreadyAt(screen);
    Send(Holding(held, {MouseAt(screen, 0), MouseAt(screen, MOUSEEVENTF_LEFTDOWN),
                        MouseAt(screen, MOUSEEVENTF_LEFTUP)}));
    lastClick = {screen, ::GetTickCount64()};
    WaitForPointerAt(screen);
}

void PressLeftAt(POINT screen)
{
    KeepApartFromTheLastClick(screen);
    Send({MouseAt(screen, 0), MouseAt(screen, MOUSEEVENTF_LEFTDOWN)});
    WaitForPointerAt(screen);
}

void MoveHeldTo(POINT from, POINT to)
{
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps; ++step) {
        const POINT along{from.x + (to.x - from.x) * step / kSteps,
                          from.y + (to.y - from.y) * step / kSteps};
        Send({MouseAt(along, 0)});
        WaitForPointerAt(along);
    }
}

void ReleaseLeftAt(POINT screen)
{
    Send({MouseAt(screen, MOUSEEVENTF_LEFTUP)});
    lastClick = {screen, ::GetTickCount64()};
}

void RollWheelAt(POINT screen, int notches)
{
    MoveOffIfAlreadyAt(screen);
    Send({MouseAt(screen, 0), MouseAt(screen, MOUSEEVENTF_WHEEL, DWORD(notches * WHEEL_DELTA))});
    WaitForPointerAt(screen);
}

void PressKey(WORD virtualKey, HeldKeys held)
{
    Send(Holding(held, {Key(virtualKey, false), Key(virtualKey, true)}));
}

void Type(wchar_t character)
{
    const SHORT keyAndShift = ::VkKeyScanW(character);
    const SHORT shiftState = SHORT((keyAndShift >> 8) & 0xFF);
    if (keyAndShift == -1 || (shiftState & ~kShiftState) != 0) {
        Send({UnicodeUnit(character, false), UnicodeUnit(character, true)});
        return;
    }
    const WORD key = WORD(keyAndShift & 0xFF);
    if (shiftState & kShiftState)
        PressKey(key, {VK_SHIFT});
    else
        PressKey(key);
}

} // namespace person
