/*
 * Starts programs for the benchmark and reads what they print. ChildProcess takes ownership of the
 * process and thread handles from CreateProcessA, and its destructor terminates the process if it
 * still runs. RunForOutput makes a pipe, hands its write end to a ChildProcess as standard output,
 * closes its own copy, reads until the pipe ends and then waits a bounded time for the child to
 * exit.
 */
#include "ChildProcess.h"

#include <stdexcept>

namespace {

// How long a child that the benchmark ends, or that has closed its output, may take to go.
constexpr DWORD kExitTimeoutMs = 10000;

} // namespace

ChildProcess::ChildProcess(const std::string& path, const std::string& arguments,
                           HANDLE standardOutput)
{
    // With path C:\a b\x.exe and arguments "--bare-loop", the command line is "C:\a b\x.exe" in
    // quotes followed by " --bare-loop".
    std::string commandLine = "\"" + path + "\"";
    if (!arguments.empty())
        commandLine += " " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (standardOutput) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = standardOutput;
        startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION created{};
    // CreateProcessA requires a writable command line, hence data() on the local string; handles
    // are inherited only when an output handle was given.
    if (!::CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr,
                          standardOutput ? TRUE : FALSE, 0, nullptr, nullptr, &startup, &created))
        throw std::runtime_error("CreateProcessA(\"" + path + "\") failed with error " +
                                 std::to_string(::GetLastError()));
    process_.reset(created.hProcess);
    thread_.reset(created.hThread);
    processId_ = created.dwProcessId;
}

ChildProcess::~ChildProcess()
{
    // A process that ignores termination is waited for at most kExitTimeoutMs, so the destructor
    // does not hang.
    if (Running()) {
        ::TerminateProcess(process_.get(), 1);
        ::WaitForSingleObject(process_.get(), kExitTimeoutMs);
    }
}

bool ChildProcess::Running() const
{
    return ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

bool ChildProcess::WaitForExit(DWORD timeoutMs) const
{
    return ::WaitForSingleObject(process_.get(), timeoutMs) == WAIT_OBJECT_0;
}

std::string RunForOutput(const std::string& path, const std::string& arguments)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
        throw std::runtime_error("CreatePipe failed with error " +
                                 std::to_string(::GetLastError()));
    // The handles are made inheritable so the child can receive the write end, and the read end is
    // then made non-inheritable so only the write end passes to the child.
    const ui::KernelHandle reader(readEnd);
    ui::KernelHandle writer(writeEnd);
    ::SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);

    const ChildProcess child(path, arguments, writer.get());
    // Only the child holds the write end now, so the pipe reports its end when the child ends.
    writer.reset();
    std::string output;
    char chunk[4096];
    DWORD read = 0;
    // Reading stops when ReadFile fails, which it does once the child's write end is closed, or
    // when it returns no bytes.
    while (::ReadFile(reader.get(), chunk, sizeof chunk, &read, nullptr) && read > 0)
        output.append(chunk, read);
    // Throwing here unwinds child, whose destructor then terminates the process.
    if (!child.WaitForExit(kExitTimeoutMs))
        throw std::runtime_error("\"" + path + " " + arguments + "\" did not end in time");
    return output;
}
