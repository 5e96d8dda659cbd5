#pragma once

#include <string>

// What this process holds of the system at one moment: its open kernel handles, its private
// bytes (the commit charge) and the bytes its heaps hand out, the figures a leak makes grow.
// The benchmark prints them; the leak tests compare them.
//
// Private bytes are what the system charges, but they move in steps that say nothing about
// a leak: a heap commits or releases a whole region, and under Wine steps of 60 to 110 KB
// come and go while the program allocates nothing of its own. The bytes in the heaps' busy
// blocks move by exactly what is allocated and not freed: the finer meter of the two.
struct ProcessUsage {
    long long handles = 0;
    long long privateBytes = 0;
    long long heapBytesInUse = 0;
};

// Throws std::runtime_error when any figure reads as zero, so that no comparison is
// ever made between two zeros.
ProcessUsage CurrentProcessUsage();

// Where the handle count comes from: Wine 8 answers GetProcessHandleCount with 0, so there
// this process's entries in the system's handle table are counted instead.
std::string HandleCountSource();
