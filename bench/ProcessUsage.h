#pragma once

#include <string>

// What this process holds of the system at one moment: its open kernel handles and its
// private bytes (the commit charge), the two figures a leak makes grow. The benchmark
// prints them; the leak tests compare them.
struct ProcessUsage {
    long long handles = 0;
    long long privateBytes = 0;
};

// Throws std::runtime_error when either figure reads as zero, so that no comparison is
// ever made between two zeros.
ProcessUsage CurrentProcessUsage();

// Where the handle count comes from: Wine 8 answers GetProcessHandleCount with 0, so there
// this process's entries in the system's handle table are counted instead.
std::string HandleCountSource();
