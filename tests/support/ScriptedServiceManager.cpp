/*
 * Plays the service control manager for tests: it holds a list of scripted services, answers each
 * manager call according to a chosen mode, and records every call and every misuse. Handles are
 * small numbers kept in handles_; each is tied to a service, or to none for the manager. The
 * service calls look handles up through managerHandle or serviceHandle, which record a misuse when
 * the handle is closed or of the wrong kind. Each call appends one line to calls_, and a failing
 * one sets lastError_ through fail. Listing runs through matching, then either a Windows-style
 * paging reply or a Wine-style short-buffer reply.
 */
#include "ScriptedServiceManager.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Where an entry the manager reports but never fills points: a reserved page that no one
// may read, so a caller that follows such an entry faults instead of reading on.
class UnreadablePage {
public:
    // The page is reserved but never committed, so any read through it faults; 4096 bytes is one
    // page.
    UnreadablePage() : page_(VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS)) {}
    ~UnreadablePage()
    {
        if (page_)
            VirtualFree(page_, 0, MEM_RELEASE);
    }
    UnreadablePage(const UnreadablePage&) = delete;
    UnreadablePage& operator=(const UnreadablePage&) = delete;

    char* address() const { return static_cast<char*>(page_); }

private:
    void* page_;
};

char* UnreadableText()
{
    // One page serves the whole process; it is reserved on first use and released at exit, and
    // every unfilled entry points into it.
    static const UnreadablePage page;
    return page.address();
}

using Service = ScriptedServiceManager::Service;

// Both names with their NULs: "Svc" and "My Svc" take 4 + 7 = 11 bytes.
DWORD TextBytes(const Service& service)
{
    return DWORD(service.keyName.size() + 1 + service.displayName.size() + 1);
}

DWORD EntryBytes(const Service& service)
{
    return sizeof(ENUM_SERVICE_STATUSA) + TextBytes(service);
}

// The bytes the services from `from` to the end would need, which is what a paged reply asks for
// after its last returned entry.
DWORD TotalEntryBytes(const std::vector<const Service*>& listed, std::size_t from)
{
    DWORD total = 0;
    for (std::size_t i = from; i < listed.size(); ++i)
        total += EntryBytes(*listed[i]);
    return total;
}

// Lays the services out as the real manager does: the entries from the start of the block,
// their names packed against its end, each entry pointing at its own names.
void FillEntries(ENUM_SERVICE_STATUSA* block, DWORD bufferSize,
                 const std::vector<const Service*>& listed, std::size_t from, std::size_t count)
{
    // The names are placed downward from the block's end, display name first, while the entries
    // fill upward; callers check the sizes first, so the two never overlap.
    char* textEnd = reinterpret_cast<char*>(block) + bufferSize;
    auto place = [&textEnd](const std::string& text) {
        textEnd -= text.size() + 1;
        std::memcpy(textEnd, text.c_str(), text.size() + 1);
        return textEnd;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const Service& service = *listed[from + i];
        block[i].lpDisplayName = place(service.displayName);
        block[i].lpServiceName = place(service.keyName);
        block[i].ServiceStatus = service.status;
    }
}

void LeaveUnfilled(ENUM_SERVICE_STATUSA* block, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i) {
        // 0xCD fills the status fields with a recognisable pattern, and the name pointers are then
        // aimed at the unreadable page.
        std::memset(&block[i], 0xCD, sizeof block[i]);
        block[i].lpServiceName = UnreadableText();
        block[i].lpDisplayName = UnreadableText();
    }
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    // The four-iterator std::equal also requires equal lengths; case is folded byte by byte with
    // tolower.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool MatchesStateFilter(DWORD currentState, DWORD filter)
{
    switch (filter) {
    case SERVICE_ACTIVE:
        return currentState != SERVICE_STOPPED;
    case SERVICE_INACTIVE:
        return currentState == SERVICE_STOPPED;
    default:
        // Any other filter, SERVICE_STATE_ALL included, keeps every state; listingRefusal has
        // already rejected 0 and values above SERVICE_STATE_ALL.
        return true;
    }
}

std::wstring WideName(const std::wstring& wide, const std::string& ansi)
{
    // An explicit wide name wins. Otherwise the ANSI name is converted with the ANSI code page,
    // and the result is cut to the count written, which leaves it empty if the conversion fails.
    if (!wide.empty() || ansi.empty())
        return wide;
    std::wstring widened(ansi.size(), L'\0');
    widened.resize(size_t(MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()),
                                              widened.data(), int(widened.size()))));
    return widened;
}

std::string Quoted(const char* text)
{
    // A null pointer is logged as null without quotes, so the log tells it apart from an empty
    // string.
    return text ? "\"" + std::string(text) + "\"" : "null";
}

std::string Hex(DWORD value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
    return text;
}

std::string HandleName(SC_HANDLE handle)
{
    return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(handle));
}

std::string Outcome(BOOL result, DWORD error)
{
    return result ? " -> ok" : " -> error " + std::to_string(error);
}

} // namespace

SERVICE_STATUS MakeStatus(DWORD state, DWORD checkPoint, DWORD waitHint)
{
    SERVICE_STATUS status{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    // Only RUNNING accepts stop; every other state accepts no control, and the exit codes stay 0.
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    status.dwCheckPoint = checkPoint;
    status.dwWaitHint = waitHint;
    return status;
}

// What one listing call answers before it is copied to the caller's out-parameters; an empty
// resumeOut leaves the caller's resume handle untouched.
struct ScriptedServiceManager::EnumerationReply {
    BOOL result;
    DWORD error;
    DWORD returned;
    DWORD bytesNeeded;
    std::optional<DWORD> resumeOut;
};

ScriptedServiceManager::Service& ScriptedServiceManager::add(std::string keyName,
                                                             std::string displayName)
{
    Service& service = services_.emplace_back();
    service.keyName = std::move(keyName);
    service.displayName = std::move(displayName);
    return service;
}

void ScriptedServiceManager::answerEnumeration(Enumeration mode, DWORD refusalError)
{
    enumeration_ = mode;
    enumerationRefusal_ = refusalError;
}

// A line matches only when the name is followed directly by '(', so "EnumServicesStatus" matches
// neither the A call nor the W call.
std::vector<std::string> ScriptedServiceManager::callsTo(std::string_view function) const
{
    std::vector<std::string> found;
    for (const std::string& line : calls_) {
        if (line.size() > function.size() && line.compare(0, function.size(), function) == 0 &&
            line[function.size()] == '(')
            found.push_back(line);
    }
    return found;
}

std::size_t ScriptedServiceManager::countCalls(std::string_view function) const
{
    return callsTo(function).size();
}

SC_HANDLE ScriptedServiceManager::OpenSCManagerA(const char* machineName,
                                                 const char* databaseName,
                                                 DWORD desiredAccess) const
{
    std::string line = "OpenSCManagerA(" + Quoted(machineName) + ", " + Quoted(databaseName) +
                       ", " + Hex(desiredAccess) + ")";
    SC_HANDLE handle = nullptr;
    // Only a null database name or the active database name opens; any other name fails before the
    // access is checked.
    if (databaseName && std::strcmp(databaseName, SERVICES_ACTIVE_DATABASEA) != 0)
        fail(ERROR_DATABASE_DOES_NOT_EXIST);
    else if (desiredAccess & ~managerRights_)
        fail(ERROR_ACCESS_DENIED);
    else
        handle = openHandle(nullptr, desiredAccess);
    log(line + (handle ? " -> " + HandleName(handle) : Outcome(FALSE, lastError_)));
    return handle;
}

BOOL ScriptedServiceManager::EnumServicesStatusA(SC_HANDLE manager, DWORD serviceType,
                                                 DWORD serviceState,
                                                 ENUM_SERVICE_STATUSA* services, DWORD bufferSize,
                                                 DWORD* bytesNeeded, DWORD* servicesReturned,
                                                 DWORD* resumeHandle) const
{
    // The resume handle is read before anything is written, so the log line and the record show
    // the value the caller passed in.
    const DWORD resumeIn = resumeHandle ? *resumeHandle : 0;
    const std::string line = "EnumServicesStatusA(" + HandleName(manager) + ", " +
                             Hex(serviceType) + ", " + std::to_string(serviceState) + ", " +
                             std::to_string(bufferSize) + " bytes, resume " +
                             std::to_string(resumeIn) + ")";
    const OpenHandle* handle = managerHandle(manager, "EnumServicesStatusA");
    // A bad handle takes precedence over missing out-pointers, and no out-parameter is written on
    // this path.
    if (!handle || !bytesNeeded || !servicesReturned) {
        fail(handle ? ERROR_INVALID_ADDRESS : ERROR_INVALID_HANDLE);
        log(line + Outcome(FALSE, lastError_));
        return FALSE;
    }

    EnumerationReply reply{FALSE, ERROR_SUCCESS, 0, 0, std::nullopt};
    // The refusals come in a fixed order: rights, parameters and a scripted refusal first, then
    // the call limit, and only then a reply in the chosen mode.
    if (const DWORD refusal = listingRefusal(*handle, serviceType, serviceState)) {
        reply.error = refusal;
    } else if (enumerations_.size() >= kEnumerationCallLimit) {
        misuses_.push_back("EnumServicesStatusA called more than " +
                           std::to_string(kEnumerationCallLimit) + " times");
        reply.error = ERROR_ACCESS_DENIED;
    } else if (enumeration_ == Enumeration::WineShortBuffer) {
        reply = answerLikeWine(matching(serviceType, serviceState), services, bufferSize);
    } else {
        reply = pageLikeWindows(matching(serviceType, serviceState), resumeIn, services,
                                bufferSize);
    }
    // This mode keeps the Windows-style paging but never writes the resume handle back, so a
    // caller that does not advance the handle itself asks for the same page again.
    if (enumeration_ == Enumeration::PagingWithoutResume)
        reply.resumeOut.reset();

    *bytesNeeded = reply.bytesNeeded;
    *servicesReturned = reply.returned;
    if (reply.resumeOut && resumeHandle)
        *resumeHandle = *reply.resumeOut;
    // The record keeps the resume value after the call, or 0 when the caller passed no resume
    // handle.
    enumerations_.push_back({bufferSize, resumeIn, reply.result, reply.error, reply.returned,
                             reply.bytesNeeded, resumeHandle ? *resumeHandle : 0});
    // Only a failure touches lastError_; a successful call leaves it as it was.
    if (!reply.result)
        fail(reply.error);
    log(line + Outcome(reply.result, reply.error) + ", " + std::to_string(reply.returned) +
        " returned");
    return reply.result;
}

BOOL ScriptedServiceManager::EnumServicesStatusW(SC_HANDLE manager, DWORD serviceType,
                                                 DWORD serviceState,
                                                 ENUM_SERVICE_STATUSW* services, DWORD bufferSize,
                                                 DWORD* bytesNeeded, DWORD* servicesReturned,
                                                 DWORD* resumeHandle) const
{
    const DWORD resumeIn = resumeHandle ? *resumeHandle : 0;
    const std::string line = "EnumServicesStatusW(" + HandleName(manager) + ", " +
                             Hex(serviceType) + ", " + std::to_string(serviceState) + ", " +
                             std::to_string(bufferSize) + " bytes, resume " +
                             std::to_string(resumeIn) + ")";
    const OpenHandle* handle = managerHandle(manager, "EnumServicesStatusW");
    if (!handle || !bytesNeeded || !servicesReturned) {
        fail(handle ? ERROR_INVALID_ADDRESS : ERROR_INVALID_HANDLE);
        log(line + Outcome(FALSE, lastError_));
        return FALSE;
    }
    *bytesNeeded = 0;
    *servicesReturned = 0;
    // The out-values were zeroed first, so a refusal here reports 0 needed and 0 returned.
    if (const DWORD refusal = listingRefusal(*handle, serviceType, serviceState)) {
        fail(refusal);
        log(line + Outcome(FALSE, lastError_) + ", 0 returned");
        return FALSE;
    }

    const std::vector<const Service*> listed = matching(serviceType, serviceState);
    std::vector<std::pair<std::wstring, std::wstring>> names;
    DWORD total = 0;
    for (const Service* service : listed) {
        names.emplace_back(WideName(service->wideKeyName, service->keyName),
                           WideName(service->wideDisplayName, service->displayName));
        // Each entry costs its fixed part plus both wide names and their two terminators.
        total += DWORD(sizeof(ENUM_SERVICE_STATUSW) +
                       sizeof(wchar_t) * (names.back().first.size() + names.back().second.size() + 2));
    }
    // The wide call has no paging: too small a block returns no entries and only the total, and
    // the resume handle is never touched.
    if (total > bufferSize) {
        *bytesNeeded = total;
        fail(ERROR_MORE_DATA);
        log(line + Outcome(FALSE, lastError_) + ", 0 returned");
        return FALSE;
    }
    // The names are packed wide against the block's end, display name first, in the same layout
    // FillEntries uses for the ANSI call.
    wchar_t* textEnd = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(services) + bufferSize);
    auto place = [&textEnd](const std::wstring& text) {
        textEnd -= text.size() + 1;
        std::memcpy(textEnd, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        return textEnd;
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        services[i].lpDisplayName = place(names[i].second);
        services[i].lpServiceName = place(names[i].first);
        services[i].ServiceStatus = listed[i]->status;
    }
    *servicesReturned = DWORD(names.size());
    log(line + Outcome(TRUE, ERROR_SUCCESS) + ", " + std::to_string(names.size()) + " returned");
    return TRUE;
}

DWORD ScriptedServiceManager::listingRefusal(const OpenHandle& handle, DWORD serviceType,
                                             DWORD serviceState) const
{
    if (!(handle.access & SC_MANAGER_ENUMERATE_SERVICE))
        return ERROR_ACCESS_DENIED;
    // SERVICE_ACTIVE, SERVICE_INACTIVE and SERVICE_STATE_ALL are the only state filters accepted;
    // a type of 0 is refused as well.
    if (serviceType == 0 || serviceState == 0 || serviceState > SERVICE_STATE_ALL)
        return ERROR_INVALID_PARAMETER;
    // A scripted refusal comes after the checks on rights and parameters, so a call with bad
    // arguments still gets the error for those.
    if (enumeration_ == Enumeration::Refused)
        return enumerationRefusal_;
    return ERROR_SUCCESS;
}

ScriptedServiceManager::EnumerationReply
ScriptedServiceManager::pageLikeWindows(const std::vector<const Service*>& listed,
                                        DWORD resumeIn, ENUM_SERVICE_STATUSA* services,
                                        DWORD bufferSize) const
{
    // resumeIn counts the services already returned; a value at or past the end gives an empty
    // page that succeeds.
    const std::size_t first = std::min<std::size_t>(resumeIn, listed.size());
    std::size_t fitting = 0;
    DWORD used = 0;
    // Example: with entries of 60, 70 and 80 bytes and a 140-byte block, the first two fit (130
    // bytes), and the call fails with ERROR_MORE_DATA, returns 2, asks for 80 bytes and sets the
    // resume handle to 2.
    while (first + fitting < listed.size() &&
           used + EntryBytes(*listed[first + fitting]) <= bufferSize)
        used += EntryBytes(*listed[first + fitting++]);
    FillEntries(services, bufferSize, listed, first, fitting);

    // The last page succeeds with 0 bytes needed and sets the resume handle back to 0.
    if (first + fitting == listed.size())
        return {TRUE, ERROR_SUCCESS, DWORD(fitting), 0, DWORD(0)};
    return {FALSE, ERROR_MORE_DATA, DWORD(fitting), TotalEntryBytes(listed, first + fitting),
            DWORD(first + fitting)};
}

ScriptedServiceManager::EnumerationReply
ScriptedServiceManager::answerLikeWine(const std::vector<const Service*>& listed,
                                       ENUM_SERVICE_STATUSA* services, DWORD bufferSize) const
{
    const DWORD count = DWORD(listed.size());
    const DWORD entriesBytes = count * sizeof(ENUM_SERVICE_STATUSA);
    // When even the fixed entries do not fit, every slot the block can hold is marked unfilled,
    // while returned reports the full count. bytesNeeded is sized for wide entries with every name
    // byte doubled: three services with 30 name bytes need 3 wide entries plus 60.
    if (entriesBytes > bufferSize) {
        LeaveUnfilled(services, 0, bufferSize / sizeof(ENUM_SERVICE_STATUSA));
        const DWORD wideBytes = count * sizeof(ENUM_SERVICE_STATUSW) +
                                2 * (TotalEntryBytes(listed, 0) - entriesBytes);
        return {FALSE, ERROR_MORE_DATA, count, wideBytes, std::nullopt};
    }

    std::size_t fitting = 0;
    // Room for every fixed entry is reserved first, and the names are then fitted in list order
    // into what is left.
    DWORD used = entriesBytes;
    while (fitting < listed.size() && used + TextBytes(*listed[fitting]) <= bufferSize)
        used += TextBytes(*listed[fitting++]);
    FillEntries(services, bufferSize, listed, 0, fitting);
    if (fitting == listed.size())
        return {TRUE, ERROR_SUCCESS, count, 0, std::nullopt};
    // The services whose names did not fit keep entries pointing at the unreadable page. The call
    // fails with ERROR_INSUFFICIENT_BUFFER and 0 bytes needed, while returned still holds the full
    // count.
    LeaveUnfilled(services, fitting, count);
    return {FALSE, ERROR_INSUFFICIENT_BUFFER, count, 0, std::nullopt};
}

BOOL ScriptedServiceManager::GetServiceKeyNameA(SC_HANDLE manager, const char* displayName,
                                                char* serviceName, DWORD* length) const
{
    const std::string line = "GetServiceKeyNameA(" + HandleName(manager) + ", " +
                             Quoted(displayName) + ", length " +
                             (length ? std::to_string(*length) : "null") + ")";
    BOOL result = FALSE;
    // The service is found by its display name, with case ignored, and the first match wins.
    const Service* service = displayName ? findByDisplayName(displayName) : nullptr;
    if (!managerHandle(manager, "GetServiceKeyNameA") || !length) {
        fail(ERROR_INVALID_HANDLE);
    } else if (!service) {
        // For an unknown name, a non-empty buffer is set to an empty string.
        if (serviceName && *length > 0)
            serviceName[0] = '\0';
        fail(displayName ? ERROR_SERVICE_DOES_NOT_EXIST : ERROR_INVALID_NAME);
    } else if (!serviceName || service->keyName.size() + 1 > *length) {
        // Too small a buffer is left as it was.
        *length = DWORD(service->keyName.size());
        // length is set to the name's length without its NUL: key "Svc" in a 3-byte buffer gets
        // length 3, and a retry with that length fails again.
        fail(ERROR_INSUFFICIENT_BUFFER);
    } else {
        std::memcpy(serviceName, service->keyName.c_str(), service->keyName.size() + 1);
        // In NameLength mode a success also sets length to the key name's length without its NUL;
        // in the other mode length keeps the caller's value.
        if (keyNameLength_ == KeyNameLength::NameLength)
            *length = DWORD(service->keyName.size());
        result = TRUE;
    }
    log(line + Outcome(result, lastError_));
    return result;
}

SC_HANDLE ScriptedServiceManager::OpenServiceA(SC_HANDLE manager, const char* serviceName,
                                               DWORD desiredAccess) const
{
    const std::string line = "OpenServiceA(" + HandleName(manager) + ", " +
                             Quoted(serviceName) + ", " + Hex(desiredAccess) + ")";
    SC_HANDLE handle = nullptr;
    const Service* service = serviceName ? findByKeyName(serviceName) : nullptr;
    if (!managerHandle(manager, "OpenServiceA"))
        fail(ERROR_INVALID_HANDLE);
    else if (!service)
        fail(serviceName ? ERROR_SERVICE_DOES_NOT_EXIST : ERROR_INVALID_NAME);
    else if (desiredAccess & ~service->grantedRights)
        fail(ERROR_ACCESS_DENIED);
    else
        handle = openHandle(service, desiredAccess);
    log(line + (handle ? " -> " + HandleName(handle) : Outcome(FALSE, lastError_)));
    return handle;
}

BOOL ScriptedServiceManager::QueryServiceStatus(SC_HANDLE service, SERVICE_STATUS* status) const
{
    const std::string line = "QueryServiceStatus(" + HandleName(service) + ")";
    const OpenHandle* handle = serviceHandle(service, "QueryServiceStatus");
    std::optional<SERVICE_STATUS> reply;
    if (!handle || !status) {
        fail(ERROR_INVALID_HANDLE);
    } else if (!(handle->access & SERVICE_QUERY_STATUS)) {
        fail(ERROR_ACCESS_DENIED);
    } else {
        // Scripted replies are handed out in order for each service, with the last one repeating:
        // replies {A, B} answer A, B, B and so on. An empty list means the service's status every
        // time, and an empty optional in the list makes that query fail with ERROR_ACCESS_DENIED.
        const auto& replies = handle->service->queryReplies;
        // The counter is kept per service, so several handles to one service share the same
        // sequence.
        std::size_t& answered = queriesAnswered_[handle->service];
        reply = replies.empty() ? handle->service->status
                                : replies[std::min(answered, replies.size() - 1)];
        ++answered;
        if (reply)
            *status = *reply;
        else
            fail(ERROR_ACCESS_DENIED);
    }
    log(line + Outcome(reply.has_value(), lastError_));
    return reply ? TRUE : FALSE;
}

BOOL ScriptedServiceManager::StartServiceA(SC_HANDLE service, DWORD argumentCount,
                                           const char** arguments) const
{
    const std::string line = "StartServiceA(" + HandleName(service) + ", " +
                             std::to_string(argumentCount) + ", " +
                             (arguments ? "arguments" : "null") + ")";
    const OpenHandle* handle = serviceHandle(service, "StartServiceA");
    BOOL result = FALSE;
    if (!handle)
        fail(ERROR_INVALID_HANDLE);
    else if (!(handle->access & SERVICE_START))
        fail(ERROR_ACCESS_DENIED);
    else if (handle->service->startError != ERROR_SUCCESS)
        fail(handle->service->startError);
    else
        result = TRUE;
    log(line + Outcome(result, lastError_));
    return result;
}

BOOL ScriptedServiceManager::ControlService(SC_HANDLE service, DWORD control,
                                            SERVICE_STATUS* status) const
{
    const std::string line =
        "ControlService(" + HandleName(service) + ", " + std::to_string(control) + ")";
    const OpenHandle* handle = serviceHandle(service, "ControlService");
    BOOL result = FALSE;
    if (!handle || !status) {
        fail(ERROR_INVALID_HANDLE);
    } else if (control != SERVICE_CONTROL_STOP) {
        fail(ERROR_INVALID_SERVICE_CONTROL);
    } else if (!(handle->access & SERVICE_STOP)) {
        fail(ERROR_ACCESS_DENIED);
    } else {
        // A scripted control reply is written even when the stop then fails; with no reply
        // scripted, status is left as the caller passed it.
        if (handle->service->controlReply)
            *status = *handle->service->controlReply;
        if (handle->service->stopError != ERROR_SUCCESS)
            fail(handle->service->stopError);
        else
            result = TRUE;
    }
    log(line + Outcome(result, lastError_));
    return result;
}

BOOL ScriptedServiceManager::CloseServiceHandle(SC_HANDLE handle) const
{
    log("CloseServiceHandle(" + HandleName(handle) + ")");
    const int number = int(reinterpret_cast<std::uintptr_t>(handle));
    // Closing removes the number, so a second close, or the close of a number never opened, fails
    // and is recorded as a misuse.
    if (handles_.erase(number) == 0) {
        misuses_.push_back("CloseServiceHandle on " + HandleName(handle) + ", which is not open");
        return fail(ERROR_INVALID_HANDLE);
    }
    closed_.push_back(number);
    return TRUE;
}

SC_HANDLE ScriptedServiceManager::openHandle(const Service* service, DWORD access) const
{
    // Numbers only grow, so a closed number is never handed out again, and a stale handle cannot
    // reach a newer one.
    const int number = ++lastHandleNumber_;
    handles_[number] = {service, access};
    return reinterpret_cast<SC_HANDLE>(static_cast<std::uintptr_t>(number));
}

const ScriptedServiceManager::OpenHandle*
ScriptedServiceManager::managerHandle(SC_HANDLE handle, const char* function) const
{
    const auto found = handles_.find(int(reinterpret_cast<std::uintptr_t>(handle)));
    // A number tied to a service is not a manager handle; both kinds of mismatch are recorded, so
    // a test can tell a wrong-kind handle from a closed one only by the message.
    if (found == handles_.end() || found->second.service) {
        misuses_.push_back(std::string(function) + " on " + HandleName(handle) +
                           ", which is no open manager handle");
        return nullptr;
    }
    return &found->second;
}

const ScriptedServiceManager::OpenHandle*
ScriptedServiceManager::serviceHandle(SC_HANDLE handle, const char* function) const
{
    const auto found = handles_.find(int(reinterpret_cast<std::uintptr_t>(handle)));
    if (found == handles_.end() || !found->second.service) {
        misuses_.push_back(std::string(function) + " on " + HandleName(handle) +
                           ", which is no open service handle");
        return nullptr;
    }
    return &found->second;
}

const Service* ScriptedServiceManager::findByKeyName(std::string_view keyName) const
{
    // The services are searched in the order they were added, and the first match ignoring case
    // wins, so a later service whose name differs only in case is never found.
    for (const Service& service : services_) {
        if (EqualIgnoringCase(service.keyName, keyName))
            return &service;
    }
    return nullptr;
}

const Service* ScriptedServiceManager::findByDisplayName(std::string_view displayName) const
{
    for (const Service& service : services_) {
        if (EqualIgnoringCase(service.displayName, displayName))
            return &service;
    }
    return nullptr;
}

std::vector<const Service*> ScriptedServiceManager::matching(DWORD serviceType,
                                                            DWORD serviceState) const
{
    std::vector<const Service*> listed;
    for (const Service& service : services_) {
        // A service matches when its type shares any bit with the filter and its state passes the
        // filter; the order is the order of addition, which is what the resume indices count.
        if ((service.status.dwServiceType & serviceType) &&
            MatchesStateFilter(service.status.dwCurrentState, serviceState))
            listed.push_back(&service);
    }
    return listed;
}

BOOL ScriptedServiceManager::fail(DWORD error) const
{
    // Returning FALSE lets a caller end with `return fail(error);`.
    lastError_ = error;
    return FALSE;
}

void ScriptedServiceManager::log(std::string line) const
{
    calls_.push_back(std::move(line));
}
