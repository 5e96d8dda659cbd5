#pragma once

#include <windows.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ServiceManagerApi.h"

// Stands between the window and a real service manager: forwards every call unchanged,
// keeps count of the handles still open, and runs a test's action right after a chosen call
// has returned, so that the machine can change at exactly that point of a refresh or a
// command. The change itself goes through the real manager.
class InterceptingServiceManager final : public ServiceManagerApi {
public:
    explicit InterceptingServiceManager(const ServiceManagerApi& inner = SystemServiceManager())
        : inner_(inner)
    {
    }

    // Runs action once, right after the first call to entryPoint (such as
    // "GetServiceKeyNameA") whose name argument equals name: the display name for
    // GetServiceKeyNameA, the key name for OpenServiceA. An empty name matches any call.
    void RunOnceAfter(const std::string& entryPoint, const std::string& name,
                      std::function<void()> action);
    bool AllActionsRan() const { return pending_.empty(); }

    // Manager and service handles opened through this object and not closed yet.
    std::size_t openHandleCount() const { return open_.size(); }

    // What one EnumServicesStatusA call answered: its error (ERROR_SUCCESS when it
    // succeeded), the count it reported, and how many entries it filled, counted as those
    // whose names lie inside the caller's block.
    struct EnumerationReply {
        DWORD error;
        DWORD returned;
        DWORD filled;
    };
    const std::vector<EnumerationReply>& enumerationReplies() const { return replies_; }

    SC_HANDLE OpenSCManagerA(const char* machineName, const char* databaseName,
                             DWORD desiredAccess) const override;
    BOOL EnumServicesStatusA(SC_HANDLE manager, DWORD serviceType, DWORD serviceState,
                             ENUM_SERVICE_STATUSA* services, DWORD bufferSize, DWORD* bytesNeeded,
                             DWORD* servicesReturned, DWORD* resumeHandle) const override;
    BOOL EnumServicesStatusW(SC_HANDLE manager, DWORD serviceType, DWORD serviceState,
                             ENUM_SERVICE_STATUSW* services, DWORD bufferSize, DWORD* bytesNeeded,
                             DWORD* servicesReturned, DWORD* resumeHandle) const override;
    BOOL GetServiceKeyNameA(SC_HANDLE manager, const char* displayName, char* serviceName,
                            DWORD* length) const override;
    SC_HANDLE OpenServiceA(SC_HANDLE manager, const char* serviceName,
                           DWORD desiredAccess) const override;
    BOOL QueryServiceStatus(SC_HANDLE service, SERVICE_STATUS* status) const override;
    BOOL StartServiceA(SC_HANDLE service, DWORD argumentCount,
                       const char** arguments) const override;
    BOOL ControlService(SC_HANDLE service, DWORD control, SERVICE_STATUS* status) const override;
    BOOL CloseServiceHandle(SC_HANDLE handle) const override;
    DWORD GetLastError() const override { return lastError_; }

private:
    struct Action {
        std::string entryPoint;
        std::string name;
        std::function<void()> run;
    };

    // Takes the call's error, then runs the action it triggers, if any. The error is taken
    // first: the action's own calls must not overwrite what the caller will read.
    void returned(const char* entryPoint, const char* name) const;
    SC_HANDLE opened(SC_HANDLE handle) const;

    const ServiceManagerApi& inner_;
    // The calls change this object's record behind the interface's const entry points.
    mutable std::vector<Action> pending_;
    mutable std::set<SC_HANDLE> open_;
    mutable std::vector<EnumerationReply> replies_;
    mutable DWORD lastError_ = ERROR_SUCCESS;
};
