#pragma once

#include <windows.h>

#include <string>

// The block in which a hooked Vesk appends every status text it sets and from which a test
// reads them back. Vesk's one UI thread is the only writer; a reader takes slot after slot
// until it meets one whose text is not yet whole.
namespace status_log {

inline constexpr LONG kCapacity = 1024;
inline constexpr int kTextChars = 256;

struct Entry {
    volatile LONG complete;
    char text[kTextChars];
};

struct Block {
    // How many slots writers have claimed; more than kCapacity means texts were lost.
    volatile LONG claimed;
    Entry entries[kCapacity];
};

// Each Vesk process has a log of its own, named after its process id.
inline std::string MappingName(DWORD processId)
{
    return "VeskE2eStatusLog_" + std::to_string(processId);
}

} // namespace status_log
