/*
 * Reads the service control manager's own list of Win32 services, one buffer at a time through a
 * resumable enumeration, and gives the text Vesk's list shows for each state.
 */
#include "ManagerListing.h"

#include <stdexcept>

#include "ServiceManagerApi.h"

namespace {

std::runtime_error Failure(const char* what)
{
    return std::runtime_error(std::string(what) + " failed with error " +
                              std::to_string(::GetLastError()));
}

} // namespace

std::vector<ManagerEntry> ListWin32Services()
{
    const ScHandle manager(SystemServiceManager(),
                           ::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ENUMERATE_SERVICE));
    if (!manager)
        throw Failure("OpenSCManagerA");

    std::vector<ManagerEntry> listed;
    std::vector<BYTE> buffer(64 * 1024);
    DWORD resume = 0;
    // Each call fills the buffer with as many entries as fit and moves resume past them;
    // ERROR_MORE_DATA means more entries remain for a later pass.
    for (;;) {
        DWORD needed = 0;
        DWORD returned = 0;
        const BOOL all = ::EnumServicesStatusA(
            manager.get(), SERVICE_WIN32, SERVICE_STATE_ALL,
            reinterpret_cast<ENUM_SERVICE_STATUSA*>(buffer.data()), DWORD(buffer.size()),
            &needed, &returned, &resume);
        if (!all && ::GetLastError() != ERROR_MORE_DATA)
            throw Failure("EnumServicesStatusA");
        const auto* services = reinterpret_cast<const ENUM_SERVICE_STATUSA*>(buffer.data());
        // The name pointers point into the buffer, which the next call overwrites, so each entry
        // is copied into strings now.
        for (DWORD i = 0; i < returned; ++i)
            listed.push_back({services[i].lpServiceName, services[i].lpDisplayName,
                              services[i].ServiceStatus.dwCurrentState});
        if (all)
            return listed;
        // The buffer grows only when not one entry fit, by the byte count the call reported as
        // needed; otherwise the loop simply asks again from resume.
        if (returned == 0)
            buffer.resize(buffer.size() + needed);
    }
}

std::string ListStateText(DWORD state)
{
    switch (state) {
    case SERVICE_STOPPED: return "STOPPED";
    case SERVICE_START_PENDING: return "START PENDING";
    case SERVICE_STOP_PENDING: return "STOP PENDING";
    case SERVICE_RUNNING: return "RUNNING";
    case SERVICE_CONTINUE_PENDING: return "CONTINUE PENDING";
    case SERVICE_PAUSE_PENDING: return "PAUSE PENDGIN";
    case SERVICE_PAUSED: return "PAUSED";
    // A state not listed shows its number, so 8 gives "state 8".
    default: return "state " + std::to_string(state);
    }
}
