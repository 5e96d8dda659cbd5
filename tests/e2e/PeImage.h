#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// What the platform's loader reads from an executable before any of its code runs.
struct PeImageFacts {
    // The DLLs the loader loads for it, imported at load time or on first call.
    std::vector<std::string> importedDlls;
    std::vector<std::string> delayLoadedDlls;
    // The load configuration's DependentLoadFlags; none when it has no load configuration
    // or one too short to hold them.
    std::optional<WORD> dependentLoadFlags;
    // The size the image's directory gives the load configuration, and the size the
    // structure gives itself; the loader reads both.
    DWORD loadConfigDirectorySize = 0;
    DWORD loadConfigSize = 0;
};

// Reads a 32-bit executable file. Throws std::runtime_error when it is not one.
PeImageFacts ReadPeImageFacts(const std::string& path);
