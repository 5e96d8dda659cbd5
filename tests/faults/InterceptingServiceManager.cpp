/*
 * Forwards each service-manager call to inner_ and, right after it returns, hands control to the
 * first queued test action that matches the call. Every entry point calls inner_ first and then
 * returned(), which saves inner_'s last error before running any action, so GetLastError keeps
 * reporting the forwarded call's own error. Handles from OpenSCManagerA and OpenServiceA join
 * open_ and leave it only when CloseServiceHandle succeeds. Each EnumServicesStatusA call also
 * appends one reply record holding its error, the count it reported and how many entries it
 * actually filled.
 */
#include "InterceptingServiceManager.h"

namespace {

// Entries a reply left unfilled hold whatever the block held before, which may point
// anywhere: only the entries that lie inside the block are read, and only their pointers.
DWORD FilledEntries(const ENUM_SERVICE_STATUSA* services, DWORD bufferSize, DWORD returned)
{
    // A null block, as in a call that only asks for the size needed, has no entries to count.
    if (!services)
        return 0;
    const auto* begin = reinterpret_cast<const char*>(services);
    const auto inside = [&](const char* text) {
        return text >= begin && text < begin + bufferSize;
    };
    // Room caps the loop at whole entries that fit in the block: with a block two and a half
    // entries long, room is 2, so a third reported entry is never read.
    const DWORD room = bufferSize / sizeof(ENUM_SERVICE_STATUSA);
    DWORD filled = 0;
    for (DWORD i = 0; i < returned && i < room; ++i) {
        // Only the two name pointers are compared against the block's bounds; they are never
        // followed, so stale pointers left in unfilled entries are harmless.
        if (inside(services[i].lpServiceName) && inside(services[i].lpDisplayName))
            ++filled;
    }
    return filled;
}

} // namespace

void InterceptingServiceManager::RunOnceAfter(const std::string& entryPoint,
                                              const std::string& name,
                                              std::function<void()> action)
{
    // Actions queue in the order given; two identical requests stay separate, and each runs once,
    // on its own matching call.
    pending_.push_back({entryPoint, name, std::move(action)});
}

void InterceptingServiceManager::returned(const char* entryPoint, const char* name) const
{
    lastError_ = inner_.GetLastError();
    // The first matching action in queue order wins, and at most one action runs per call.
    for (auto action = pending_.begin(); action != pending_.end(); ++action) {
        // A null name matches only an action queued with an empty name.
        const bool namesIt = action->name.empty() || (name && action->name == name);
        if (action->entryPoint == entryPoint && namesIt) {
            // The function is moved out and its entry erased before it runs, so the loop's
            // iterator is never used after the action, which may itself queue more actions.
            const std::function<void()> run = std::move(action->run);
            pending_.erase(action);
            run();
            return;
        }
    }
}

SC_HANDLE InterceptingServiceManager::opened(SC_HANDLE handle) const
{
    // A failed open returns a null handle, which is not tracked.
    if (handle)
        open_.insert(handle);
    return handle;
}

SC_HANDLE InterceptingServiceManager::OpenSCManagerA(const char* machineName,
                                                     const char* databaseName,
                                                     DWORD desiredAccess) const
{
    const SC_HANDLE handle = inner_.OpenSCManagerA(machineName, databaseName, desiredAccess);
    // An empty name here means only actions queued with an empty name can fire after this call.
    returned("OpenSCManagerA", "");
    return opened(handle);
}

BOOL InterceptingServiceManager::EnumServicesStatusA(SC_HANDLE manager, DWORD serviceType,
                                                     DWORD serviceState,
                                                     ENUM_SERVICE_STATUSA* services,
                                                     DWORD bufferSize, DWORD* bytesNeeded,
                                                     DWORD* servicesReturned,
                                                     DWORD* resumeHandle) const
{
    const BOOL result = inner_.EnumServicesStatusA(manager, serviceType, serviceState, services,
                                                   bufferSize, bytesNeeded, servicesReturned,
                                                   resumeHandle);
    // The error is read before returned() runs an action, so the reply records this call's own
    // outcome.
    const DWORD error = result ? ERROR_SUCCESS : inner_.GetLastError();
    // A null count pointer is treated as zero entries returned.
    const DWORD returnedCount = servicesReturned ? *servicesReturned : 0;
    // A reply is recorded for failed calls too, which is how a first reply of ERROR_MORE_DATA or
    // ERROR_INSUFFICIENT_BUFFER becomes visible.
    replies_.push_back({error, returnedCount, FilledEntries(services, bufferSize, returnedCount)});
    returned("EnumServicesStatusA", "");
    return result;
}

BOOL InterceptingServiceManager::EnumServicesStatusW(SC_HANDLE manager, DWORD serviceType,
                                                     DWORD serviceState,
                                                     ENUM_SERVICE_STATUSW* services,
                                                     DWORD bufferSize, DWORD* bytesNeeded,
                                                     DWORD* servicesReturned,
                                                     DWORD* resumeHandle) const
{
    const BOOL result = inner_.EnumServicesStatusW(manager, serviceType, serviceState, services,
                                                   bufferSize, bytesNeeded, servicesReturned,
                                                   resumeHandle);
    // The wide enumeration records no reply; enumerationReplies() covers the ANSI calls only.
    returned("EnumServicesStatusW", "");
    return result;
}

BOOL InterceptingServiceManager::GetServiceKeyNameA(SC_HANDLE manager, const char* displayName,
                                                    char* serviceName, DWORD* length) const
{
    const BOOL result = inner_.GetServiceKeyNameA(manager, displayName, serviceName, length);
    // The display name is the name actions match against; OpenServiceA below matches on the key
    // name.
    returned("GetServiceKeyNameA", displayName);
    return result;
}

SC_HANDLE InterceptingServiceManager::OpenServiceA(SC_HANDLE manager, const char* serviceName,
                                                   DWORD desiredAccess) const
{
    const SC_HANDLE handle = inner_.OpenServiceA(manager, serviceName, desiredAccess);
    returned("OpenServiceA", serviceName);
    return opened(handle);
}

BOOL InterceptingServiceManager::QueryServiceStatus(SC_HANDLE service,
                                                    SERVICE_STATUS* status) const
{
    const BOOL result = inner_.QueryServiceStatus(service, status);
    returned("QueryServiceStatus", "");
    return result;
}

BOOL InterceptingServiceManager::StartServiceA(SC_HANDLE service, DWORD argumentCount,
                                               const char** arguments) const
{
    const BOOL result = inner_.StartServiceA(service, argumentCount, arguments);
    returned("StartServiceA", "");
    return result;
}

BOOL InterceptingServiceManager::ControlService(SC_HANDLE service, DWORD control,
                                                SERVICE_STATUS* status) const
{
    const BOOL result = inner_.ControlService(service, control, status);
    returned("ControlService", "");
    return result;
}

BOOL InterceptingServiceManager::CloseServiceHandle(SC_HANDLE handle) const
{
    const BOOL result = inner_.CloseServiceHandle(handle);
    returned("CloseServiceHandle", "");
    // A failed close leaves the handle counted, so openHandleCount still reports it.
    if (result)
        open_.erase(handle);
    return result;
}
