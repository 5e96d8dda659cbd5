/*
 * Turns measured values into the table's text, with fewer decimals as values grow; every
 * floating-point value passes through one snprintf helper into a 64-byte buffer.
 */
#include "Formatting.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string Printf(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string FormatMs(double milliseconds)
{
    // For example, 4.25678 gives "4.257 ms", 123.456 gives "123.5 ms" and 2345.6 gives "2346 ms".
    if (milliseconds < 10)
        return Printf("%.3f ms", milliseconds);
    if (milliseconds < 1000)
        return Printf("%.1f ms", milliseconds);
    return Printf("%.0f ms", milliseconds);
}

std::string FormatRatio(double ratio) { return Printf(ratio < 10 ? "%.3f" : "%.1f", ratio); }

std::string FormatCount(long long count)
{
    const std::string digits = std::to_string(std::llabs(count));
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before every digit that has a multiple of three digits after it: 1234567
        // becomes "1,234,567"; the sign is put back in front afterwards.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return (count < 0 ? "-" : "") + grouped;
}

// 1,600 bytes are 1.5625 KB and print as "2 KB"; the signed form prints "+2 KB".
std::string FormatKilobytes(long long bytes) { return Printf("%.0f KB", double(bytes) / 1024.0); }

std::string FormatSignedKilobytes(long long bytes)
{
    return Printf("%+.0f KB", double(bytes) / 1024.0);
}

std::string FormatBytesExactly(long long bytes) { return FormatCount(bytes) + " B"; }
