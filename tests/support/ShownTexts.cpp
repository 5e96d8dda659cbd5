/*
 * Spells out, apart from the window's own formatting, the state text and the status line a user
 * reads for a service state code.
 */
#include "ShownTexts.h"

#include <cstdio>

std::string StateTextAsShown(DWORD state)
{
    switch (state) {
    case 0xFFFFFFFF: return "NO CHANGE";
    case 0: return "UNKNOWN";
    case 1: return "STOPPED";
    case 2: return "START PENDING";
    case 3: return "STOP PENDING";
    case 4: return "RUNNING";
    case 5: return "CONTINUE PENDING";
    case 6: return "PAUSE PENDGIN";
    case 7: return "PAUSED";
    default: return std::to_string(static_cast<unsigned long>(state));
    }
}

std::string SelectionLineAsShown(const std::string& keyName, DWORD state)
{
    char digits[9];
    // Eight zero-padded uppercase hex digits and the terminator fill the nine-byte buffer, so
    // state 4 gives "00000004".
    std::snprintf(digits, sizeof digits, "%08lX", static_cast<unsigned long>(state));
    return " Service = " + keyName + " [state = 0x" + digits + "]";
}
