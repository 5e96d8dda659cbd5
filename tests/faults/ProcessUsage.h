#pragma once

#include <windows.h>

#include <cstddef>

// What this process holds of the system: its open kernel handles and its private bytes
// (the commit charge), the two figures a leak makes grow.
struct ProcessUsage {
    DWORD handles;
    std::size_t privateBytes;
};

// Throws std::runtime_error when either figure cannot be read, so that a leak check never
// compares two zeros.
ProcessUsage MeasureProcessUsage();
