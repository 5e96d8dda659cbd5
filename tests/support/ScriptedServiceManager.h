#pragma once

#include <windows.h>

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ServiceManagerApi.h"

// A service status as the manager reports it for a Win32 service of its own process.
SERVICE_STATUS MakeStatus(DWORD state, DWORD checkPoint = 0, DWORD waitHint = 0);

// A QueryServiceStatus reply that fails (ERROR_ACCESS_DENIED).
inline const std::optional<SERVICE_STATUS> kQueryFails;

// A service control manager held in memory: a table of services whose replies the test
// writes in advance, access checked the way the real manager checks it, and a log of every
// call. Handles are numbered in the order they are opened: the first is #1.
class ScriptedServiceManager final : public ServiceManagerApi {
public:
    struct Service {
        std::string keyName;
        std::string displayName;
        // The names as the wide entry points report them; empty: the ANSI names above,
        // widened through the code page. A name the code page folds differs from its ANSI
        // name here.
        std::wstring wideKeyName;
        std::wstring wideDisplayName;
        // What the enumeration lists and its filters see.
        SERVICE_STATUS status = MakeStatus(SERVICE_STOPPED);
        // Successive QueryServiceStatus replies; the last one repeats. Empty: status.
        std::vector<std::optional<SERVICE_STATUS>> queryReplies;
        // ERROR_SUCCESS accepts the request; any other code refuses it with that error.
        DWORD startError = ERROR_SUCCESS;
        DWORD stopError = ERROR_SUCCESS;
        // What ControlService writes into the caller's record, accepted or refused; nothing
        // when empty.
        std::optional<SERVICE_STATUS> controlReply;
        // Rights a handle to this service may hold; asking for more is refused.
        DWORD grantedRights = SERVICE_ALL_ACCESS;
    };

    // How EnumServicesStatusA answers a block too small for every matching service.
    // EnumServicesStatusW answers with every matching service or, when they do not all fit,
    // with ERROR_MORE_DATA, nothing filled and the bytes they need; it is refused as the
    // ANSI listing is.
    enum class Enumeration {
        // ERROR_MORE_DATA with the entries that fit, the bytes the rest need and a resume
        // handle to go on from.
        WindowsPaging,
        // Counts every matching service as returned whatever fits, fills only the entries
        // that fit and never touches the resume handle. With room for the entries but not
        // their names: ERROR_INSUFFICIENT_BUFFER, no bytes needed. With no room even for the
        // entries: ERROR_MORE_DATA, nothing filled, and the bytes a wide-character block
        // would need. The entries left unfilled point at memory that faults when read.
        WineShortBuffer,
        // As WindowsPaging, but the resume handle is left as it was.
        PagingWithoutResume,
        // Fails with refusalError whatever the block, returning nothing.
        Refused,
    };

    // A caller still enumerating after this many calls is going round in circles: later
    // calls are refused, so that the test fails instead of hanging.
    static constexpr std::size_t kEnumerationCallLimit = 1000;

    // What GetServiceKeyNameA leaves in the length on success.
    enum class KeyNameLength { NameLength, LeftUnchanged };

    // What one EnumServicesStatusA call was given and answered.
    struct EnumerationCall {
        DWORD bufferSize;
        DWORD resumeIn;
        BOOL result;
        DWORD error;
        DWORD returned;
        DWORD bytesNeeded;
        DWORD resumeOut;
    };

    // The added service stays at this address while more are added.
    Service& add(std::string keyName, std::string displayName);

    void grantManagerRights(DWORD rights) { managerRights_ = rights; }
    void answerEnumeration(Enumeration mode, DWORD refusalError = ERROR_ACCESS_DENIED);
    void answerKeyNameLength(KeyNameLength mode) { keyNameLength_ = mode; }

    // One line per call, such as
    //   OpenSCManagerA("", null, 0x5) -> #1
    //   OpenServiceA(#1, "Spooler", 0x14) -> #2
    //   QueryServiceStatus(#2) -> ok
    //   CloseServiceHandle(#2)
    const std::vector<std::string>& calls() const { return calls_; }
    std::vector<std::string> callsTo(std::string_view function) const;
    std::size_t countCalls(std::string_view function) const;

    const std::vector<EnumerationCall>& enumerations() const { return enumerations_; }
    // Handle numbers in the order they were closed.
    const std::vector<int>& closedHandles() const { return closed_; }
    std::size_t openHandleCount() const { return handles_.size(); }
    // Calls no correct caller makes: closing a handle twice or one never opened, passing a
    // service handle where a manager handle belongs or the reverse, enumerating past
    // kEnumerationCallLimit.
    const std::vector<std::string>& misuses() const { return misuses_; }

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
    struct OpenHandle {
        const Service* service; // null for a manager handle
        DWORD access;
    };
    struct EnumerationReply;

    SC_HANDLE openHandle(const Service* service, DWORD access) const;
    const OpenHandle* managerHandle(SC_HANDLE handle, const char* function) const;
    const OpenHandle* serviceHandle(SC_HANDLE handle, const char* function) const;
    const Service* findByKeyName(std::string_view keyName) const;
    const Service* findByDisplayName(std::string_view displayName) const;
    std::vector<const Service*> matching(DWORD serviceType, DWORD serviceState) const;
    EnumerationReply pageLikeWindows(const std::vector<const Service*>& listed, DWORD resumeIn,
                                     ENUM_SERVICE_STATUSA* services, DWORD bufferSize) const;
    EnumerationReply answerLikeWine(const std::vector<const Service*>& listed,
                                    ENUM_SERVICE_STATUSA* services, DWORD bufferSize) const;
    // Why a listing of this call is refused; ERROR_SUCCESS when it may go ahead.
    DWORD listingRefusal(const OpenHandle& handle, DWORD serviceType, DWORD serviceState) const;
    BOOL fail(DWORD error) const;
    void log(std::string line) const;

    std::deque<Service> services_;
    DWORD managerRights_ = SC_MANAGER_ALL_ACCESS;
    Enumeration enumeration_ = Enumeration::WindowsPaging;
    DWORD enumerationRefusal_ = ERROR_ACCESS_DENIED;
    KeyNameLength keyNameLength_ = KeyNameLength::NameLength;

    // The manager's own state changes behind const entry points, as a real one's does.
    mutable std::map<int, OpenHandle> handles_;
    mutable int lastHandleNumber_ = 0;
    mutable std::map<const Service*, std::size_t> queriesAnswered_;
    mutable DWORD lastError_ = ERROR_SUCCESS;
    mutable std::vector<std::string> calls_;
    mutable std::vector<EnumerationCall> enumerations_;
    mutable std::vector<int> closed_;
    mutable std::vector<std::string> misuses_;
};
