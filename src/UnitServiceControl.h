#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ServiceManagerApi.h"
#include "ServiceWaitHost.h"

// The one place that talks to the service control manager. Every function opens its own
// connection, closes every handle it opened before returning, and reports failure only
// through its result: false, state 0 or an empty text. Nothing is cached between calls.

// One entry of the listing: the display name, and the key name the manager listed beside
// it, or empty when the ANSI entry points would take that key to another service (see
// ForgetKeyNamesTheCodePageFolds).
struct TEnumeratedService {
    std::string DisplayName;
    std::string KeyName;
};

// Appends the matching services to services, in the manager's order. True when the manager
// was opened, whatever the enumeration then gave.
bool EnumerateServiceDisplayNames(const std::string& machineName, DWORD serviceType,
                                  DWORD serviceState, std::vector<TEnumeratedService>& services,
                                  const ServiceManagerApi& scm = SystemServiceManager());

// The key name of the service with this display name; empty when the lookup fails.
std::string LookupServiceKeyName(const std::string& machineName, const std::string& displayName,
                                 const ServiceManagerApi& scm = SystemServiceManager());

// The service's current state code; 0 when no state was obtained.
DWORD QueryServiceState(const std::string& machineName, const std::string& keyName,
                        const ServiceManagerApi& scm = SystemServiceManager());

// Ask the manager to start or stop the service and wait, paced by its wait hint, until it
// reports the target state or the wait ends otherwise. True when the last status seen is
// SERVICE_RUNNING (start) or SERVICE_STOPPED (stop).
bool StartServiceAndWait(const std::string& machineName, const std::string& keyName,
                         ServiceWaitHost& host,
                         const ServiceManagerApi& scm = SystemServiceManager());
bool StopServiceAndWait(const std::string& machineName, const std::string& keyName,
                        ServiceWaitHost& host,
                        const ServiceManagerApi& scm = SystemServiceManager());
