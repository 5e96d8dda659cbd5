#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The manager's own listing, taken straight from EnumServicesStatusExA into one block
// large enough for all of it: what the service layer's answers are checked against.
struct ListedService {
    std::string keyName;
    std::string displayName;
    DWORD state;
};

// Throws std::runtime_error when the manager cannot be opened or will not list.
std::vector<ListedService> ListServicesFromManager(DWORD serviceType, DWORD serviceState);

std::vector<std::string> DisplayNamesOf(const std::vector<ListedService>& services);
