#pragma once

#include <windows.h>

#include <string>
#include <vector>

// What the service control manager itself lists, read by the test to check Vesk's list.
struct ManagerEntry {
    std::string keyName;
    std::string displayName;
    DWORD state;
};

// Every Win32 service, in the manager's order. Throws std::runtime_error on failure.
std::vector<ManagerEntry> ListWin32Services();

// The state text Vesk's list shows for a state.
std::string ListStateText(DWORD state);
