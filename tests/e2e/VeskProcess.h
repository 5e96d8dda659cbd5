#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Handles.h"

// One run of Vesk.exe, the one beside the test executable. Ending the object ends the
// process if the test has not closed it, so a test that fails midway leaves nothing behind.
class VeskProcess {
public:
    // Starts Vesk.exe and lets it run. Throws std::runtime_error when it cannot be started.
    static VeskProcess Start();
    // Starts a copy of Vesk.exe elsewhere, in its own folder as its working folder.
    static VeskProcess StartFrom(const std::string& path);
    // The same with its first thread, its UI thread, held until Resume().
    static VeskProcess StartSuspendedFrom(const std::string& path);

    VeskProcess(VeskProcess&&) = default;
    ~VeskProcess();

    void Resume() const;

    DWORD Id() const { return processId_; }
    DWORD UiThreadId() const { return threadId_; }
    HANDLE Handle() const { return process_.get(); }
    bool Running() const;

    // The visible top-level windows this process owns, of any class.
    std::vector<HWND> VisibleWindows() const;
    // The visible top-level window of this process with this class and caption, or null.
    HWND VisibleWindow(const std::string& className, const std::string& caption) const;
    // Waits until this process shows a Vesk main window; fails with what it shows instead.
    ::testing::AssertionResult WaitForMainWindow(DWORD timeoutMs, HWND& mainWindow) const;
    // Waits until the process has ended and checks that it ended with this exit code.
    ::testing::AssertionResult WaitForExit(DWORD timeoutMs, DWORD expectedExitCode) const;
    // Asks every Vesk main window of this process to close, as its close box would, then
    // waits for a clean exit. A GUI process under Wine lingers after its window has gone,
    // so only the end of the process counts.
    ::testing::AssertionResult Close(DWORD timeoutMs) const;

private:
    VeskProcess(const std::string& path, bool suspended);

    ui::KernelHandle process_;
    ui::KernelHandle thread_;
    DWORD processId_ = 0;
    DWORD threadId_ = 0;
};

// The top-level windows of the Vesk window class, whichever process owns them.
std::vector<HWND> VeskMainWindows();
