#pragma once

#include <windows.h>

#include <string>

#include "ui/Handles.h"

// A program the benchmark started. Ending the object ends the process if it still runs, so
// a measurement that gives up midway leaves nothing behind on the shared desktop.
class ChildProcess {
public:
    // Throws std::runtime_error when the program cannot be started. With an output handle,
    // the child writes its standard output there.
    ChildProcess(const std::string& path, const std::string& arguments,
                 HANDLE standardOutput = nullptr);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    DWORD Id() const { return processId_; }
    HANDLE Handle() const { return process_.get(); }
    bool Running() const;
    // True when the process ended within the time.
    bool WaitForExit(DWORD timeoutMs) const;

private:
    ui::KernelHandle process_;
    ui::KernelHandle thread_;
    DWORD processId_ = 0;
};

// Runs the program to its end and returns what it wrote to its standard output. Throws
// std::runtime_error when it cannot be started, or does not end once its output is closed.
std::string RunForOutput(const std::string& path, const std::string& arguments);
