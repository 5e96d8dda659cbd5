#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The processes of the test prefix, and Wine's service manager, services.exe, which a test
// may end as a crash would and bring back as Wine's boot does.

// The ids of the running processes whose executable has this file name, in any case.
std::vector<DWORD> ProcessesNamed(const std::string& fileName);

// The full paths of the modules a process of the test's bitness has loaded.
std::vector<std::string> ModulePathsOf(DWORD processId);

class ServiceManagerOutage {
public:
    // Ends the manager at once and waits until it is gone. Every connection to it breaks;
    // the services it started keep running, orphaned.
    ::testing::AssertionResult Begin();
    // Ends the orphans and boots the prefix's services again, as Wine does when a program
    // starts after the manager has gone, then waits until the new manager answers.
    ::testing::AssertionResult End(DWORD timeoutMs);

private:
    DWORD endedManager_ = 0;
};
