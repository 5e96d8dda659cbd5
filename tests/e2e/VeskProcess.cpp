/*
 * Starts one Vesk process, finds its windows and ends it. Construction creates the process,
 * suspended or not, and keeps its process and thread handles with their ids. Window queries list
 * every top-level window and filter by owning process, visibility, class and caption. The waits
 * poll or block on the process handle, and the destructor kills a process still running so a
 * failed test leaves none behind.
 */
#include "VeskProcess.h"

#include <stdexcept>
#include <string>

#include "Polling.h"
#include "TestServices.h"

namespace {

// Both VeskMainWindows and WaitForMainWindow recognise the main window by this class name.
constexpr char kMainWindowClass[] = "TFormSControl";

// How long a process killed after a failed test may take to go.
constexpr DWORD kKillTimeoutMs = 10000;

// EnumWindows callback: found carries the address of the vector, and returning TRUE keeps the
// enumeration going.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM found)
{
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

DWORD OwnerProcess(HWND hwnd)
{
    DWORD processId = 0;
    ::GetWindowThreadProcessId(hwnd, &processId);
    return processId;
}

std::string ClassOf(HWND hwnd)
{
    // The buffer is zeroed and a name longer than 255 characters is cut short, so it can never
    // compare equal to a longer expected name.
    char name[256] = {};
    ::GetClassNameA(hwnd, name, sizeof name);
    return name;
}

std::string CaptionOf(HWND hwnd)
{
    char caption[256] = {};
    ::GetWindowTextA(hwnd, caption, sizeof caption);
    return caption;
}

} // namespace

// Nothing filters by process here, so windows of other Vesk runs are included; Close filters by
// owner itself.
std::vector<HWND> VeskMainWindows()
{
    std::vector<HWND> windows;
    for (HWND hwnd : TopLevelWindows()) {
        if (ClassOf(hwnd) == kMainWindowClass)
            windows.push_back(hwnd);
    }
    return windows;
}

VeskProcess VeskProcess::Start() { return VeskProcess(PathBesideThisExecutable("Vesk.exe"), false); }

VeskProcess VeskProcess::StartFrom(const std::string& path) { return VeskProcess(path, false); }

VeskProcess VeskProcess::StartSuspendedFrom(const std::string& path)
{
    return VeskProcess(path, true);
}

VeskProcess::VeskProcess(const std::string& path, bool suspended)
{
    // The part before the last slash or backslash becomes the working folder; C:\t\Vesk.exe gives
    // C:\t.
    const std::string folder = path.substr(0, path.find_last_of("\\/"));
    // Quotes keep a path that contains spaces as one argument.
    std::string commandLine = "\"" + path + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION created{};
    // FALSE means the new process inherits no handles from the test.
    if (!::CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                          suspended ? CREATE_SUSPENDED : 0, nullptr, folder.c_str(), &startup,
                          &created))
        throw std::runtime_error("CreateProcessA(\"" + path + "\") failed with error " +
                                 std::to_string(::GetLastError()));
    // From here the handles belong to the object and are closed with it.
    process_.reset(created.hProcess);
    thread_.reset(created.hThread);
    processId_ = created.dwProcessId;
    threadId_ = created.dwThreadId;
}

VeskProcess::~VeskProcess()
{
    // Only a process that is still running is killed, with exit code 1. The bounded wait lets it
    // go before the next test starts, unless it takes longer than kKillTimeoutMs.
    if (process_ && Running()) {
        ::TerminateProcess(process_.get(), 1);
        ::WaitForSingleObject(process_.get(), kKillTimeoutMs);
    }
}

void VeskProcess::Resume() const
{
    // ResumeThread returns the previous suspend count, or DWORD(-1) on failure; on a thread that
    // was never suspended it changes nothing.
    if (::ResumeThread(thread_.get()) == DWORD(-1))
        throw std::runtime_error("ResumeThread failed with error " +
                                 std::to_string(::GetLastError()));
}

bool VeskProcess::Running() const
{
    // A zero-timeout wait returns WAIT_TIMEOUT only while the process is unsignalled; any other
    // result, failure included, counts as not running.
    return ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

std::vector<HWND> VeskProcess::VisibleWindows() const
{
    std::vector<HWND> windows;
    for (HWND hwnd : TopLevelWindows()) {
        if (OwnerProcess(hwnd) == processId_ && ::IsWindowVisible(hwnd))
            windows.push_back(hwnd);
    }
    return windows;
}

// Returns the first window in enumeration order whose class and caption match exactly, case
// included.
HWND VeskProcess::VisibleWindow(const std::string& className, const std::string& caption) const
{
    for (HWND hwnd : VisibleWindows()) {
        if (ClassOf(hwnd) == className && CaptionOf(hwnd) == caption)
            return hwnd;
    }
    return nullptr;
}

::testing::AssertionResult VeskProcess::WaitForMainWindow(DWORD timeoutMs,
                                                          HWND& mainWindow) const
{
    // Kept outside the poll so the failure message lists what was visible at the last poll.
    std::vector<HWND> shown;
    const bool found = PollUntil(
        [&] {
            shown = VisibleWindows();
            for (HWND hwnd : shown) {
                if (ClassOf(hwnd) == kMainWindowClass) {
                    mainWindow = hwnd;
                    return true;
                }
            }
            // Ending the poll when the process has gone makes a crash fail at once instead of
            // waiting out the timeout.
            return !Running();
        },
        timeoutMs);
    // found is also true when the process ended, so Running is checked again.
    if (found && Running())
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    if (!Running())
        failure << "Vesk ended before showing its window";
    else
        failure << "Vesk showed no " << kMainWindowClass << " window within " << timeoutMs
                << " ms";
    for (HWND hwnd : shown)
        failure << "; it shows a window of class \"" << ClassOf(hwnd) << "\"";
    return failure;
}

::testing::AssertionResult VeskProcess::WaitForExit(DWORD timeoutMs,
                                                    DWORD expectedExitCode) const
{
    // A timeout and a failed wait both count as not ended.
    if (::WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0)
        return ::testing::AssertionFailure()
               << "Vesk (process " << processId_ << ") did not end within " << timeoutMs
               << " ms";
    DWORD exitCode = 0;
    if (!::GetExitCodeProcess(process_.get(), &exitCode))
        return ::testing::AssertionFailure()
               << "GetExitCodeProcess failed with error " << ::GetLastError();
    if (exitCode != expectedExitCode)
        return ::testing::AssertionFailure() << "Vesk ended with exit code " << exitCode
                                             << ", expected " << expectedExitCode;
    return ::testing::AssertionSuccess();
}

// Posted rather than clicked: this ends a run of Vesk that a test is done with, whatever
// state the test left the window in (covered, or with the about box on top after a failure).
// Closing by the close box and Alt+F4 as a person does is what ClosingTest is about.
::testing::AssertionResult VeskProcess::Close(DWORD timeoutMs) const
{
    // PostMessageA does not wait for the window to handle the message; WaitForExit does the
    // waiting and requires exit code 0.
    for (HWND hwnd : VeskMainWindows()) {
        if (OwnerProcess(hwnd) == processId_)
            ::PostMessageA(hwnd, WM_CLOSE, 0, 0);
    }
    return WaitForExit(timeoutMs, 0);
}
