/*
 * Finds processes through Toolhelp snapshots and runs an outage of Wine's service manager. Begin
 * ends the single services.exe and remembers its id; End later ends every process whose parent had
 * that id, runs wineboot with --init and polls until a manager accepts a connection. End depends
 * on Begin having stored the id first. Failures come back as gtest AssertionResults carrying the
 * error, not as exceptions.
 */
#include "WineProcesses.h"

#include <tlhelp32.h>

#include <functional>

#include "Polling.h"
#include "ui/Handles.h"

namespace {

constexpr char kServiceManagerFile[] = "services.exe";
constexpr char kBootProgramFile[] = "wineboot.exe";
// How long EndProcess waits for a terminated process to be gone.
constexpr DWORD kEndTimeoutMs = 10000;

// A failed snapshot visits nothing, so the callers then see no processes at all.
void ForEachProcess(const std::function<void(const PROCESSENTRY32&)>& visit)
{
    const HANDLE taken = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (taken == INVALID_HANDLE_VALUE)
        return;
    const ui::KernelHandle snapshot(taken);
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot.get(), &entry); more;
         more = ::Process32Next(snapshot.get(), &entry))
        visit(entry);
}

::testing::AssertionResult EndProcess(DWORD id)
{
    // TerminateProcess only starts the ending, so the handle also asks for SYNCHRONIZE to wait on
    // it; the exit code is 1.
    const ui::KernelHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
    if (!process || !::TerminateProcess(process.get(), 1))
        return ::testing::AssertionFailure()
               << "ending process " << id << " failed with error " << ::GetLastError();
    if (::WaitForSingleObject(process.get(), kEndTimeoutMs) != WAIT_OBJECT_0)
        return ::testing::AssertionFailure() << "process " << id << " did not end";
    return ::testing::AssertionSuccess();
}

// Wine's own programs are native: a 32-bit test reaches the native system folder only
// through its sysnative alias, which a 32-bit Wine does not have.
std::string NativeSystemProgram(const std::string& fileName)
{
    char windows[MAX_PATH] = {};
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    // Where sysnative is missing, the system folder itself is taken, which for a test of Wine's
    // own bitness already holds the native program.
    const std::string native = std::string(windows) + "\\sysnative\\" + fileName;
    if (::GetFileAttributesA(native.c_str()) != INVALID_FILE_ATTRIBUTES)
        return native;
    char system[MAX_PATH] = {};
    ::GetSystemDirectoryA(system, MAX_PATH);
    return std::string(system) + "\\" + fileName;
}

// Opens a connection and closes it at once; it serves as the polling condition in End.
bool ServiceManagerAnswers()
{
    const SC_HANDLE manager = ::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager)
        return false;
    ::CloseServiceHandle(manager);
    return true;
}

} // namespace

// The match ignores case and may give zero, one or several ids.
std::vector<DWORD> ProcessesNamed(const std::string& fileName)
{
    std::vector<DWORD> ids;
    ForEachProcess([&](const PROCESSENTRY32& entry) {
        if (::lstrcmpiA(entry.szExeFile, fileName.c_str()) == 0)
            ids.push_back(entry.th32ProcessID);
    });
    return ids;
}

// A failed module snapshot gives an empty list.
std::vector<std::string> ModulePathsOf(DWORD processId)
{
    const HANDLE taken = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (taken == INVALID_HANDLE_VALUE)
        return {};
    const ui::KernelHandle snapshot(taken);
    std::vector<std::string> paths;
    MODULEENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Module32First(snapshot.get(), &entry); more;
         more = ::Module32Next(snapshot.get(), &entry))
        paths.emplace_back(entry.szExePath);
    return paths;
}

::testing::AssertionResult ServiceManagerOutage::Begin()
{
    // Exactly one manager must run; with none or several nothing is ended.
    const std::vector<DWORD> managers = ProcessesNamed(kServiceManagerFile);
    if (managers.size() != 1)
        return ::testing::AssertionFailure()
               << managers.size() << " processes " << kServiceManagerFile << " run, not one";
    // The id is stored before the ending, so End can still look for its orphans if EndProcess
    // fails.
    endedManager_ = managers.front();
    return EndProcess(endedManager_);
}

::testing::AssertionResult ServiceManagerOutage::End(DWORD timeoutMs)
{
    // Orphans would hold on to what the new manager's services need, such as the drivers.
    std::vector<DWORD> orphans;
    // Children are matched by their recorded parent id, all from one snapshot taken before any of
    // them is ended.
    ForEachProcess([&](const PROCESSENTRY32& entry) {
        if (entry.th32ParentProcessID == endedManager_)
            orphans.push_back(entry.th32ProcessID);
    });
    // The first orphan that fails to end stops End, leaving the manager down.
    for (DWORD orphan : orphans) {
        if (auto ended = EndProcess(orphan); !ended)
            return ended;
    }

    // Wine's boot starts the manager and returns once it listens.
    const std::string boot = NativeSystemProgram(kBootProgramFile);
    // The quoted program path is also the command line's first token; CreateProcessA takes a
    // writable command line, hence the non-const buffer.
    std::string commandLine = "\"" + boot + "\" --init";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION created{};
    if (!::CreateProcessA(boot.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                          DETACHED_PROCESS, nullptr, nullptr, &startup, &created))
        return ::testing::AssertionFailure()
               << "starting " << boot << " failed with error " << ::GetLastError();
    const ui::KernelHandle process(created.hProcess);
    const ui::KernelHandle thread(created.hThread);
    // The boot gets up to timeoutMs to finish and the manager up to timeoutMs more to answer, so
    // End can take twice timeoutMs.
    if (::WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0)
        return ::testing::AssertionFailure()
               << kBootProgramFile << " did not finish within " << timeoutMs << " ms";
    if (!PollUntil(ServiceManagerAnswers, timeoutMs))
        return ::testing::AssertionFailure()
               << "the new " << kServiceManagerFile << " did not answer within " << timeoutMs
               << " ms; last error " << ::GetLastError();
    return ::testing::AssertionSuccess();
}
