#pragma once

#include <cstddef>
#include <string>

// How the table writes its values: enough digits to compare runs, no more.
std::string FormatMs(double milliseconds);
std::string FormatRatio(double ratio);
std::string FormatCount(long long count);
// Kilobytes of 1,024 bytes, with the exact byte count where it matters.
std::string FormatKilobytes(long long bytes);
std::string FormatSignedKilobytes(long long bytes);
std::string FormatBytesExactly(long long bytes);
