/*
 * Supplies the production ServiceManagerApi: a class with no state whose methods pass their
 * arguments unchanged to the platform function of the same name and return its result, and a
 * function that hands out one shared instance of it. Because the class holds nothing, that single
 * instance serves every caller. The handles it returns belong to the caller, who closes them
 * through CloseServiceHandle, as ScHandle does.
 */
#include "ServiceManagerApi.h"

namespace {

class Advapi32ServiceManager final : public ServiceManagerApi {
public:
    SC_HANDLE OpenSCManagerA(const char* machineName, const char* databaseName,
                             DWORD desiredAccess) const override
    {
        return ::OpenSCManagerA(machineName, databaseName, desiredAccess);
    }
    BOOL EnumServicesStatusA(SC_HANDLE manager, DWORD serviceType, DWORD serviceState,
                             ENUM_SERVICE_STATUSA* services, DWORD bufferSize, DWORD* bytesNeeded,
                             DWORD* servicesReturned, DWORD* resumeHandle) const override
    {
        return ::EnumServicesStatusA(manager, serviceType, serviceState, services, bufferSize,
                                     bytesNeeded, servicesReturned, resumeHandle);
    }
    // The wide listing is forwarded alongside the ANSI one so that the same manager can be read in
    // both widths.
    BOOL EnumServicesStatusW(SC_HANDLE manager, DWORD serviceType, DWORD serviceState,
                             ENUM_SERVICE_STATUSW* services, DWORD bufferSize, DWORD* bytesNeeded,
                             DWORD* servicesReturned, DWORD* resumeHandle) const override
    {
        return ::EnumServicesStatusW(manager, serviceType, serviceState, services, bufferSize,
                                     bytesNeeded, servicesReturned, resumeHandle);
    }
    BOOL GetServiceKeyNameA(SC_HANDLE manager, const char* displayName, char* serviceName,
                            DWORD* length) const override
    {
        return ::GetServiceKeyNameA(manager, displayName, serviceName, length);
    }
    SC_HANDLE OpenServiceA(SC_HANDLE manager, const char* serviceName,
                           DWORD desiredAccess) const override
    {
        return ::OpenServiceA(manager, serviceName, desiredAccess);
    }
    BOOL QueryServiceStatus(SC_HANDLE service, SERVICE_STATUS* status) const override
    {
        return ::QueryServiceStatus(service, status);
    }
    BOOL StartServiceA(SC_HANDLE service, DWORD argumentCount,
                       const char** arguments) const override
    {
        return ::StartServiceA(service, argumentCount, arguments);
    }
    BOOL ControlService(SC_HANDLE service, DWORD control, SERVICE_STATUS* status) const override
    {
        return ::ControlService(service, control, status);
    }
    BOOL CloseServiceHandle(SC_HANDLE handle) const override
    {
        return ::CloseServiceHandle(handle);
    }
    // Reads the calling thread's last error, so it must come straight after the failing call,
    // before any other call on the thread can overwrite it.
    DWORD GetLastError() const override { return ::GetLastError(); }
};

} // namespace

const ServiceManagerApi& SystemServiceManager()
{
    // A function-local static is built once, on the first call, and lives until the program exits.
    // Returning a reference gives every caller the same object.
    static const Advapi32ServiceManager instance;
    return instance;
}
