#include "ServiceStateText.h"

#include "UserTexts.h"

std::string ServiceStateText(DWORD state)
{
    switch (state) {
    case 0xFFFFFFFF: return "NO CHANGE";
    case 0: return "UNKNOWN";
    case SERVICE_STOPPED: return "STOPPED";
    case SERVICE_START_PENDING: return "START PENDING";
    case SERVICE_STOP_PENDING: return "STOP PENDING";
    case SERVICE_RUNNING: return "RUNNING";
    case SERVICE_CONTINUE_PENDING: return "CONTINUE PENDING";
    case SERVICE_PAUSE_PENDING: return "PAUSE PENDGIN";
    case SERVICE_PAUSED: return "PAUSED";
    default: return std::to_string(state);
    }
}

// A state the list could not read offers nothing; a settled state offers the way out of
// it; a pending or unknown one offers both, for the manager to judge.
CommandAvailability CommandsForState(DWORD state)
{
    switch (state) {
    case 0: return {false, false};
    case SERVICE_STOPPED:
    case SERVICE_PAUSED: return {true, false};
    case SERVICE_RUNNING: return {false, true};
    default: return {true, true};
    }
}

// The digits are written by hand: the runtime's formatted printing would be the largest
// part of the executable for this one use.
std::string SelectionStatusText(const std::string& keyName, DWORD state)
{
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string digits(8, '0');
    for (int i = 7; i >= 0; --i, state >>= 4)
        digits[size_t(i)] = kHexDigits[state & 0xF];
    return texts::kSelectionPrefix + keyName + texts::kSelectionStatePrefix + digits +
           texts::kSelectionSuffix;
}
