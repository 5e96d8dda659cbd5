#pragma once

#include <windows.h>

#include <string>

// The text the list shows for a service state code.
std::string ServiceStateText(DWORD state);

// Which commands a service in this state offers.
struct CommandAvailability {
    bool start;
    bool stop;
};
CommandAvailability CommandsForState(DWORD state);

// The status line for the selected service: its key name and its state code in hex.
std::string SelectionStatusText(const std::string& keyName, DWORD state);
