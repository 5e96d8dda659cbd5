// vesk_test_service: a Win32 own-process service that starts, pends, stops, refuses or
// crashes as its registered arguments say (see TestServiceOptions.h).

#include "TestServiceOptions.h"

#include <climits>
#include <cstdio>
#include <mutex>

namespace {

constexpr UINT kEndedExitCode = 3;

// The handler and the service's main function report from different threads; the check
// point they move is shared.
class StatusReporter {
public:
    explicit StatusReporter(const TestServiceOptions& options) : options_(options) {}

    void Attach(SERVICE_STATUS_HANDLE handle) { handle_ = handle; }

    void BeginPending(DWORD pendingState)
    {
        std::lock_guard lock(mutex_);
        BeginPendingLocked(pendingState);
    }

    // Stopping may begin only from a settled state: a second stop request, or one that
    // arrives while the service is still starting, changes nothing.
    bool TryBeginStop()
    {
        std::lock_guard lock(mutex_);
        if (state_ != SERVICE_RUNNING && state_ != SERVICE_PAUSED)
            return false;
        BeginPendingLocked(SERVICE_STOP_PENDING);
        return true;
    }

    void AdvancePending()
    {
        std::lock_guard lock(mutex_);
        checkPoint_ += options_.checkPointStep;
        Send(state_, 0, options_.waitHintMs, checkPoint_, NO_ERROR);
    }

    void Settle(DWORD state, DWORD controlsAccepted, DWORD exitCode = NO_ERROR)
    {
        std::lock_guard lock(mutex_);
        state_ = state;
        if (!options_.keepCheckPointAtEnd)
            checkPoint_ = 0;
        Send(state_, controlsAccepted, 0, checkPoint_, exitCode);
    }

private:
    void BeginPendingLocked(DWORD pendingState)
    {
        state_ = pendingState;
        checkPoint_ = options_.firstCheckPoint;
        Send(state_, 0, options_.waitHintMs, checkPoint_, NO_ERROR);
    }

    void Send(DWORD state, DWORD controlsAccepted, DWORD waitHint, DWORD checkPoint,
              DWORD exitCode)
    {
        SERVICE_STATUS status{};
        status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
        status.dwCurrentState = state;
        status.dwControlsAccepted = controlsAccepted;
        status.dwWin32ExitCode = exitCode;
        status.dwCheckPoint = checkPoint;
        status.dwWaitHint = waitHint;
        SetServiceStatus(handle_, &status);
    }

    const TestServiceOptions& options_;
    std::mutex mutex_;
    SERVICE_STATUS_HANDLE handle_ = nullptr;
    DWORD state_ = SERVICE_STOPPED;
    DWORD checkPoint_ = 0;
};

class EventHandle {
public:
    explicit EventHandle(const char* name = nullptr)
        : handle_(CreateEventA(nullptr, TRUE, FALSE, name))
    {
    }
    ~EventHandle()
    {
        if (handle_)
            CloseHandle(handle_);
    }
    EventHandle(const EventHandle&) = delete;
    EventHandle& operator=(const EventHandle&) = delete;

    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Everything one run of the service shares between main, the service's main function and
// the control handler, which the manager calls without a context of ours.
struct ServiceRun {
    ServiceRun(const TestServiceOptions& parsed, const std::string& parseError)
        : options(parsed),
          optionsError(parseError),
          endRequested(options.endEventName.empty() ? nullptr : options.endEventName.c_str())
    {
    }

    const TestServiceOptions options;
    const std::string optionsError;
    StatusReporter reporter{options};
    EventHandle stopRequested;
    // Unnamed, and so never set, when the options name no end event.
    EventHandle endRequested;
};

ServiceRun* g_run = nullptr;

// Ends the process the way a crash would: no report, no clean-up.
[[noreturn]] void EndProcessNow()
{
    TerminateProcess(GetCurrentProcess(), kEndedExitCode);
    ExitProcess(kEndedExitCode);
}

// Waits until the event (if any) is set or the time has passed; ends the process at once
// when the end event is set first.
void WaitUnlessEnded(HANDLE event, DWORD milliseconds)
{
    const HANDLE handles[] = {g_run->endRequested.get(), event};
    const DWORD count = event ? 2 : 1;
    if (WaitForMultipleObjects(count, handles, FALSE, milliseconds) == WAIT_OBJECT_0)
        EndProcessNow();
}

// Stays in the pending state just begun for the given time, one report per interval, the
// last interval cut short so the phase ends on time.
void PendFor(DWORD duration)
{
    const ULONGLONG deadline =
        duration == kPendForever ? ULLONG_MAX : GetTickCount64() + duration;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return;
        const ULONGLONG pause = deadline - now < g_run->options.reportMs
                                    ? deadline - now
                                    : g_run->options.reportMs;
        WaitUnlessEnded(nullptr, DWORD(pause));
        if (GetTickCount64() >= deadline)
            return;
        g_run->reporter.AdvancePending();
    }
}

DWORD WINAPI HandleControl(DWORD control, DWORD, void*, void*)
{
    switch (control) {
    case SERVICE_CONTROL_STOP:
        if (!g_run->options.acceptStop || !g_run->reporter.TryBeginStop())
            return ERROR_CALL_NOT_IMPLEMENTED;
        SetEvent(g_run->stopRequested.get());
        return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE:
        return NO_ERROR;
    default:
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

void WINAPI RunService(DWORD argc, char** argv)
{
    SERVICE_STATUS_HANDLE handle =
        RegisterServiceCtrlHandlerExA(argc > 0 ? argv[0] : "", HandleControl, nullptr);
    if (!handle)
        return;
    const TestServiceOptions& options = g_run->options;
    StatusReporter& reporter = g_run->reporter;
    reporter.Attach(handle);

    reporter.BeginPending(SERVICE_START_PENDING);
    if (!g_run->optionsError.empty()) {
        reporter.Settle(SERVICE_STOPPED, 0, ERROR_BAD_ARGUMENTS);
        return;
    }
    PendFor(options.startPendingMs);
    if (options.crashIn == PendingPhase::Start)
        EndProcessNow();
    if (options.endState == SERVICE_STOPPED) {
        reporter.Settle(SERVICE_STOPPED, 0);
        return;
    }
    reporter.Settle(options.endState, options.acceptStop ? SERVICE_ACCEPT_STOP : 0);

    // The handler has already reported the first STOP_PENDING when this returns.
    WaitUnlessEnded(g_run->stopRequested.get(), INFINITE);
    PendFor(options.stopPendingMs);
    if (options.crashIn == PendingPhase::Stop)
        EndProcessNow();
    reporter.Settle(SERVICE_STOPPED, 0);
}

} // namespace

int main(int argc, char** argv)
{
    // A bad option still lets the service connect, so the manager's record shows
    // ERROR_BAD_ARGUMENTS rather than a start that timed out.
    TestServiceOptions options;
    std::string optionsError;
    ParseTestServiceOptions(argc, argv, options, optionsError);
    ServiceRun run(options, optionsError);
    g_run = &run;

    char serviceName[] = "VeskTestService";
    SERVICE_TABLE_ENTRYA table[] = {{serviceName, RunService}, {nullptr, nullptr}};
    // The dispatcher returns as soon as the service reports itself stopped, while the
    // service's thread may still be leaving that report and the lock `run` owns. Ending the
    // process here stops that thread first; returning would pull `run` from under it.
    if (StartServiceCtrlDispatcherA(table))
        ExitProcess(0);

    std::fprintf(stderr, "vesk_test_service runs only under the service control manager "
                         "(error %lu); its options are described in TestServiceOptions.h\n",
                 GetLastError());
    if (!run.optionsError.empty())
        std::fprintf(stderr, "%s\n", run.optionsError.c_str());
    return 1;
}
