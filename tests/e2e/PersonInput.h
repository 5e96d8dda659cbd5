#pragma once

#include <windows.h>

#include <initializer_list>

// A person's mouse and keyboard: every event goes through the platform's input queue, so it
// reaches whatever window lies under the pointer or has the keyboard focus, by the same
// route as a real one. Each call returns once the events are queued; their effects follow
// when the receiving window next takes its messages. Throws std::runtime_error when the
// queue refuses an event or the pointer does not get where it was sent.
namespace person {

// Modifier keys held down around a click or a key, such as {VK_CONTROL}.
using HeldKeys = std::initializer_list<WORD>;

// A left click at a point on the screen.
void ClickAt(POINT screen, HeldKeys held = {});
// A drag in its three parts: the left button pressed at one point, the pointer moved to
// another in a few steps with the button held, and the button let go there.
void PressLeftAt(POINT screen);
void MoveHeldTo(POINT from, POINT to);
void ReleaseLeftAt(POINT screen);
// Turns the wheel with the pointer at this point; positive notches roll it away from the
// person, which scrolls a list up.
void RollWheelAt(POINT screen, int notches);

// Presses and releases one key, by its virtual-key code: PressKey(VK_F4, {VK_MENU}) is Alt+F4.
void PressKey(WORD virtualKey, HeldKeys held = {});
// Types one character: with its key (and Shift) where the keyboard layout has one, as a
// character of its own otherwise, as an input method enters €.
void Type(wchar_t character);

} // namespace person
