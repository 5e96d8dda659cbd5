#pragma once

#include <windows.h>

#include <string>

// What this process holds at one moment.
struct ProcessUsage {
    long long handles = 0;
    // Committed memory that belongs to this process alone.
    long long privateBytes = 0;
};

ProcessUsage CurrentProcessUsage();

// Where the handle count comes from: Wine answers GetProcessHandleCount with 0, so there
// the benchmark counts this process's entries in the system's handle table instead.
std::string HandleCountSource();
