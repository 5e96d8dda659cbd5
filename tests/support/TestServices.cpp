/*
 * Registers real services with the local service control manager for the length of a test, and
 * removes them afterwards. A stem made of the process id and a counter names both the generated
 * key and an end event. The event's name reaches the service process through its command line, and
 * whether the event can still be opened is how the helpers tell that the process runs. Waiting is
 * done by polling, either the reported status or the event's existence, every kPollIntervalMs
 * until a deadline. The manager and service handles sit in optionals so that Reconnect can replace
 * both, and the destructor runs StopOrEnd before DeleteService.
 */
#include "TestServices.h"

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

constexpr DWORD kPollIntervalMs = 50;

// A test is over when its service is cleaned up; a service that takes longer than this to
// stop has its process ended rather than waited for.
constexpr DWORD kCleanupStopTimeoutMs = 10000;

// Closes its handle on destruction. Copying is deleted so the handle is closed once, and a failed
// open leaves it null and false.
class EventHandle {
public:
    explicit EventHandle(HANDLE handle) : handle_(handle) {}
    ~EventHandle()
    {
        if (handle_)
            CloseHandle(handle_);
    }
    EventHandle(const EventHandle&) = delete;
    EventHandle& operator=(const EventHandle&) = delete;

    explicit operator bool() const { return handle_ != nullptr; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

const char* StateName(DWORD state)
{
    switch (state) {
    case SERVICE_STOPPED: return "STOPPED";
    case SERVICE_START_PENDING: return "START_PENDING";
    case SERVICE_STOP_PENDING: return "STOP_PENDING";
    case SERVICE_RUNNING: return "RUNNING";
    case SERVICE_CONTINUE_PENDING: return "CONTINUE_PENDING";
    case SERVICE_PAUSE_PENDING: return "PAUSE_PENDING";
    case SERVICE_PAUSED: return "PAUSED";
    default: return "no state";
    }
}

// Unique across the processes of one test run, which share the manager.
std::string MakeUniqueStem()
{
    // Counts over every service this process registers, so process 1234 yields "1234_0" and then
    // "1234_1". It is atomic so that two threads cannot draw the same number.
    static std::atomic<unsigned> sequence{0};
    return std::to_string(GetCurrentProcessId()) + "_" + std::to_string(sequence++);
}

std::string PadTo(std::string name, std::size_t length)
{
    // A name already at or past the length comes back unchanged, so length 0 keeps any name.
    // "VeskTest_1234_0" (15 characters) padded to 20 gains "kkkkk".
    if (name.size() < length)
        name.append(length - name.size(), 'k');
    return name;
}

SC_HANDLE OpenManagerOrThrow()
{
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!manager)
        throw std::runtime_error("OpenSCManagerA failed with error " +
                                 std::to_string(GetLastError()));
    return manager;
}

std::wstring Widened(const std::string& text)
{
    // There is room for one wide character per byte, because a byte sequence never converts to
    // more UTF-16 units than it has bytes. The string is cut to the count converted, which leaves
    // it empty on failure.
    std::wstring wide(text.size(), L'\0');
    wide.resize(size_t(MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()),
                                           wide.data(), int(wide.size()))));
    return wide;
}

std::string Narrowed(const std::wstring& text)
{
    std::string narrow(text.size() * 2, '\0');
    narrow.resize(size_t(WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()),
                                             narrow.data(), int(narrow.size()), nullptr,
                                             nullptr)));
    return narrow;
}

// Through the wide entry point, so that names outside the code page are registered as
// they are.
SC_HANDLE CreateOrThrow(SC_HANDLE manager, const std::wstring& keyName,
                        const std::wstring& displayName, const std::string& endEventName,
                        const std::string& arguments)
{
    // The executable path is quoted so that a directory with spaces stays one argument. The
    // command becomes the quoted path, then --end-event VeskTestEnd_<stem>, then any test options.
    std::string binaryPath = "\"" + PathBesideThisExecutable("vesk_test_service.exe") +
                             "\" --end-event " + endEventName;
    if (!arguments.empty())
        binaryPath += " " + arguments;
    SC_HANDLE service = CreateServiceW(manager, keyName.c_str(), displayName.c_str(),
                                       SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
                                       SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                       Widened(binaryPath).c_str(), nullptr, nullptr, nullptr,
                                       nullptr, nullptr);
    if (!service)
        throw std::runtime_error("CreateServiceW(\"" + Narrowed(keyName) + "\", \"" +
                                 Narrowed(displayName) + "\") failed with error " +
                                 std::to_string(GetLastError()));
    return service;
}

std::string Describe(const SERVICE_STATUS_PROCESS& status)
{
    return std::string(StateName(status.dwCurrentState)) + " (state " +
           std::to_string(status.dwCurrentState) + ", check point " +
           std::to_string(status.dwCheckPoint) + ", wait hint " +
           std::to_string(status.dwWaitHint) + ", exit code " +
           std::to_string(status.dwWin32ExitCode) + ")";
}

// The service process owns the only lasting handle to its end event, so the event exists
// exactly as long as that process runs.
bool EndEventExists(const std::string& name)
{
    // The probe's own handle is closed before returning, so asking does not keep the event, and so
    // the answer, alive.
    return static_cast<bool>(EventHandle(OpenEventA(SYNCHRONIZE, FALSE, name.c_str())));
}

} // namespace

std::string PathBesideThisExecutable(const std::string& fileName)
{
    // Starts at MAX_PATH and doubles. A path that does not fit comes back truncated, with a length
    // equal to the buffer size: a 300-character path returns 260, and the loop tries again with
    // 520.
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            throw std::runtime_error("GetModuleFileNameA failed with error " +
                                     std::to_string(GetLastError()));
        if (length < path.size()) {
            std::string own(path.data(), length);
            // With no separator, find_last_of gives npos, npos + 1 wraps to 0, and the result is
            // the bare file name.
            return own.substr(0, own.find_last_of("\\/") + 1) + fileName;
        }
        path.resize(path.size() * 2);
    }
}

RegisteredService::RegisteredService(const ServiceRegistration& registration)
    : RegisteredService(registration, MakeUniqueStem())
{
}

// wideKeyName_ is declared before keyName_, so it is already set when keyName_ is narrowed from
// it. The end event takes the stem even when the test supplies its own key, so it stays unique.
RegisteredService::RegisteredService(const ServiceRegistration& registration,
                                     const std::string& uniqueStem)
    : wideKeyName_(registration.wideKeyName.empty()
                       ? Widened(PadTo("VeskTest_" + uniqueStem, registration.keyNameLength))
                       : registration.wideKeyName),
      keyName_(Narrowed(wideKeyName_)),
      endEventName_("VeskTestEnd_" + uniqueStem)
{
    const std::wstring wideDisplayName = registration.wideDisplayName.empty()
                                             ? Widened(registration.displayName)
                                             : registration.wideDisplayName;
    displayName_ = Narrowed(wideDisplayName);
    // The manager is opened before the service is created through its handle. If creation throws,
    // the constructor never completes, so no destructor stops or deletes anything.
    manager_.emplace(SystemServiceManager(), OpenManagerOrThrow());
    service_.emplace(SystemServiceManager(),
                     CreateOrThrow(manager_->get(), wideKeyName_, wideDisplayName, endEventName_,
                                   registration.arguments));
}

RegisteredService::RegisteredService(const std::string& displayName,
                                     const std::string& arguments)
    : RegisteredService(ServiceRegistration{displayName, arguments, 0, {}, {}})
{
}

RegisteredService::~RegisteredService()
{
    // Cleanup failures are recorded with ADD_FAILURE rather than thrown, since this runs in a
    // destructor.
    StopOrEnd();
    if (!DeleteService(service_->get()))
        ADD_FAILURE() << "DeleteService(\"" << keyName_ << "\") failed with error "
                      << GetLastError();
}

::testing::AssertionResult RegisteredService::Start() const
{
    if (StartServiceA(service_->get(), 0, nullptr))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "StartServiceA(\"" << keyName_ << "\") failed with error " << GetLastError();
}

::testing::AssertionResult RegisteredService::RequestStop() const
{
    SERVICE_STATUS status{};
    if (ControlService(service_->get(), SERVICE_CONTROL_STOP, &status))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "ControlService(\"" << keyName_
                                         << "\", STOP) failed with error " << GetLastError();
}

::testing::AssertionResult RegisteredService::WaitForState(DWORD state, DWORD timeoutMs) const
{
    // The status is read before the deadline is checked, so a state already reached succeeds even
    // with timeout 0. A failed query reads as state 0 and keeps the loop polling.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        const SERVICE_STATUS_PROCESS status = Status();
        if (status.dwCurrentState == state)
            return ::testing::AssertionSuccess();
        if (GetTickCount64() >= deadline)
            return ::testing::AssertionFailure()
                   << "service \"" << keyName_ << "\" did not reach " << StateName(state)
                   << " within " << timeoutMs << " ms; last seen " << Describe(status);
        Sleep(kPollIntervalMs);
    }
}

::testing::AssertionResult RegisteredService::EndProcess() const
{
    // A signal that finds no event means there is no process, so this fails at once rather than
    // waiting.
    if (!SignalEnd())
        return ::testing::AssertionFailure()
               << "service \"" << keyName_ << "\" has no running process to end";
    if (WaitForProcessGone(kServiceStateTimeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the process of service \"" << keyName_
                                         << "\" did not end within " << kServiceStateTimeoutMs
                                         << " ms";
}

SERVICE_STATUS_PROCESS RegisteredService::Status() const
{
    SERVICE_STATUS_PROCESS status{};
    DWORD needed = 0;
    // On failure the all-zero status has state 0, shown as "no state", and no accepted controls,
    // so StopOrEnd sends no stop.
    if (!QueryServiceStatusEx(service_->get(), SC_STATUS_PROCESS_INFO,
                              reinterpret_cast<BYTE*>(&status), sizeof(status), &needed))
        return SERVICE_STATUS_PROCESS{};
    return status;
}

void RegisteredService::Reconnect()
{
    // The service handle is closed before the manager handle it came through. The new one is
    // opened by the wide key, so a name outside the code page is found as registered.
    service_.reset();
    manager_.reset();
    manager_.emplace(SystemServiceManager(), OpenManagerOrThrow());
    const SC_HANDLE service =
        OpenServiceW(manager_->get(), wideKeyName_.c_str(), SERVICE_ALL_ACCESS);
    if (!service)
        throw std::runtime_error("OpenServiceW(\"" + keyName_ + "\") failed with error " +
                                 std::to_string(GetLastError()));
    service_.emplace(SystemServiceManager(), service);
}

bool RegisteredService::SignalEnd() const
{
    // EVENT_MODIFY_STATE is the right SetEvent needs. The open, and so the signal, fails when no
    // process holds the event.
    const EventHandle endEvent(OpenEventA(EVENT_MODIFY_STATE, FALSE, endEventName_.c_str()));
    return endEvent && SetEvent(endEvent.get());
}

bool RegisteredService::ProcessRunning() const
{
    return EndEventExists(endEventName_);
}

bool RegisteredService::WaitForProcessGone(DWORD timeoutMs) const
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (ProcessRunning()) {
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(kPollIntervalMs);
    }
    return true;
}

// Waits for the process rather than for STOPPED: a manager may never notice that a
// service's process has gone and keep its last report, and deleting such a service is
// sound once the process is gone.
void RegisteredService::StopOrEnd() const
{
    if (!ProcessRunning())
        return;
    const SERVICE_STATUS_PROCESS status = Status();
    // A process that has reported STOPPED is on its way out already.
    bool stopping = status.dwCurrentState == SERVICE_STOP_PENDING ||
                    status.dwCurrentState == SERVICE_STOPPED;
    // When the service accepts stop, the request's outcome decides. Otherwise stopping rests on
    // the reported state, so STOP_PENDING without stop accepted still waits.
    if (status.dwControlsAccepted & SERVICE_ACCEPT_STOP)
        stopping = static_cast<bool>(RequestStop());
    // A stop that has not ended the process within kCleanupStopTimeoutMs falls through to the end
    // event.
    if (stopping && WaitForProcessGone(kCleanupStopTimeoutMs))
        return;
    // A signal that fails means the process ended after the check above, which is not counted as a
    // failure.
    if (SignalEnd() && !WaitForProcessGone(kServiceStateTimeoutMs))
        ADD_FAILURE() << "cleaning up: the process of service \"" << keyName_
                      << "\" did not end";
}
