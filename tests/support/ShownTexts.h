#pragma once

#include <windows.h>

#include <string>

// The texts the window shows, written out here on their own so that a test compares the
// window with what a user must read, not with the window's own formatting.

// The state column's text for a service state code.
std::string StateTextAsShown(DWORD state);

// The status line for a selected service: " Service = <key> [state = 0x<8 hex digits>]".
std::string SelectionLineAsShown(const std::string& keyName, DWORD state);
