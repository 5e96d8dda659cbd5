#pragma once

#include <windows.h>

// The service control manager's entry points, as the service layer calls them. Production
// passes SystemServiceManager(), which forwards each call to advapi32 unchanged; tests pass
// a scripted stand-in to produce what a real manager rarely or never does.
class ServiceManagerApi {
public:
    virtual ~ServiceManagerApi() = default;

    virtual SC_HANDLE OpenSCManagerA(const char* machineName, const char* databaseName,
                                     DWORD desiredAccess) const = 0;
    virtual BOOL EnumServicesStatusA(SC_HANDLE manager, DWORD serviceType, DWORD serviceState,
                                     ENUM_SERVICE_STATUSA* services, DWORD bufferSize,
                                     DWORD* bytesNeeded, DWORD* servicesReturned,
                                     DWORD* resumeHandle) const = 0;
    // The one wide entry point: the witness of what the ANSI listing folded.
    virtual BOOL EnumServicesStatusW(SC_HANDLE manager, DWORD serviceType, DWORD serviceState,
                                     ENUM_SERVICE_STATUSW* services, DWORD bufferSize,
                                     DWORD* bytesNeeded, DWORD* servicesReturned,
                                     DWORD* resumeHandle) const = 0;
    virtual BOOL GetServiceKeyNameA(SC_HANDLE manager, const char* displayName, char* serviceName,
                                    DWORD* length) const = 0;
    virtual SC_HANDLE OpenServiceA(SC_HANDLE manager, const char* serviceName,
                                   DWORD desiredAccess) const = 0;
    virtual BOOL QueryServiceStatus(SC_HANDLE service, SERVICE_STATUS* status) const = 0;
    virtual BOOL StartServiceA(SC_HANDLE service, DWORD argumentCount,
                               const char** arguments) const = 0;
    virtual BOOL ControlService(SC_HANDLE service, DWORD control, SERVICE_STATUS* status) const = 0;
    virtual BOOL CloseServiceHandle(SC_HANDLE handle) const = 0;
    virtual DWORD GetLastError() const = 0;
};

const ServiceManagerApi& SystemServiceManager();

// Owns one manager or service handle and closes it through the same API that opened it.
// Declaring the service's owner after the manager's closes the service first.
class ScHandle {
public:
    ScHandle(const ServiceManagerApi& api, SC_HANDLE handle) : api_(api), handle_(handle) {}
    ~ScHandle()
    {
        if (handle_)
            api_.CloseServiceHandle(handle_);
    }
    ScHandle(const ScHandle&) = delete;
    ScHandle& operator=(const ScHandle&) = delete;

    explicit operator bool() const { return handle_ != nullptr; }
    SC_HANDLE get() const { return handle_; }

private:
    const ServiceManagerApi& api_;
    SC_HANDLE handle_;
};
