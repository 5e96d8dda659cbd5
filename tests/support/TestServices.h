#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "ServiceManagerApi.h"

// Test services registered with the machine's real service control manager for the length
// of a test. Each runs vesk_test_service.exe, which the build puts beside the test
// executables; its registered arguments say how it behaves (tests/service/TestServiceOptions.h),
// and the helper adds --end-event itself. All tests of one run share one manager: key names
// are unique to their process, and tests that register services or compare listings taken
// at different times hold the ctest RESOURCE_LOCK wine_services.

// The full path of a file beside the running executable, such as "Vesk.exe".
std::string PathBesideThisExecutable(const std::string& fileName);

// How long a test waits for a real service to reach a state before calling it a failure.
constexpr DWORD kServiceStateTimeoutMs = 20000;

struct ServiceRegistration {
    std::string displayName;
    // Test-service options, such as "--start-pending-ms 2500 --wait-hint 2500".
    std::string arguments;
    // Pads the generated key name with letters to exactly this many characters; 0 keeps it
    // as short as it comes. Never shorter than the generated name.
    std::size_t keyNameLength = 0;
    // Names the code page may not carry. A non-empty wide display name replaces
    // displayName; a non-empty wide key name replaces the generated key name, and the test
    // keeps it unique.
    std::wstring wideDisplayName;
    std::wstring wideKeyName;
};

// One own-process, demand-start service, created on construction (throwing
// std::runtime_error when the manager refuses) and on destruction stopped if it is not,
// its process ended if it will not stop in time, and deleted.
class RegisteredService {
public:
    explicit RegisteredService(const ServiceRegistration& registration);
    RegisteredService(const std::string& displayName, const std::string& arguments = {});
    ~RegisteredService();
    RegisteredService(const RegisteredService&) = delete;
    RegisteredService& operator=(const RegisteredService&) = delete;

    // The names as the ANSI entry points give them, folded where the code page lacks a
    // character of the registered name.
    const std::string& KeyName() const { return keyName_; }
    const std::string& DisplayName() const { return displayName_; }
    // The key name as registered.
    const std::wstring& WideKeyName() const { return wideKeyName_; }

    // Asks the manager to start the service; does not wait beyond what the manager does.
    ::testing::AssertionResult Start() const;
    // Sends the stop control; fails when the manager or the service refuses it.
    ::testing::AssertionResult RequestStop() const;
    // Polls until the service reports the state, or fails with the last status seen.
    ::testing::AssertionResult WaitForState(DWORD state,
                                            DWORD timeoutMs = kServiceStateTimeoutMs) const;
    // Ends the service's process at once, with no further report, as a crash would, and
    // waits until it is gone. Fails when no process of this service is running.
    ::testing::AssertionResult EndProcess() const;

    // Whether a process of this service is running. Not the same as the reported state: a
    // manager may keep reporting a service whose process has gone.
    bool ProcessRunning() const;

    // The service's status as the manager reports it; all zero when the query fails.
    SERVICE_STATUS_PROCESS Status() const;

    // Connects afresh after the manager has been replaced by a new one, to which the old
    // handles mean nothing. Throws std::runtime_error when the new one refuses.
    void Reconnect();

private:
    RegisteredService(const ServiceRegistration& registration, const std::string& uniqueStem);
    // False when there was no process to signal.
    bool SignalEnd() const;
    bool WaitForProcessGone(DWORD timeoutMs) const;
    void StopOrEnd() const;

    std::wstring wideKeyName_;
    std::string keyName_;
    // Names the event by which this service's own process, and no other, can be ended.
    std::string endEventName_;
    std::string displayName_;
    // Replaced together when the manager is.
    std::optional<ScHandle> manager_;
    std::optional<ScHandle> service_;
};
