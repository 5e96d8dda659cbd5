#pragma once

#include <windows.h>

#ifdef VESK_STATUS_HOOK_BUILD
#define VESK_STATUS_HOOK_API __declspec(dllexport)
#else
#define VESK_STATUS_HOOK_API __declspec(dllimport)
#endif

// Hooks the messages sent to the windows of one thread, in whatever process it runs: from
// then on every SB_SETTEXTA a status bar receives there is appended to the status log named
// after that process (StatusLogLayout.h), once the log exists. The system loads this DLL into
// that process to run the hook. Null on failure, with the reason in GetLastError().
extern "C" VESK_STATUS_HOOK_API HHOOK InstallStatusTextHook(DWORD threadId);
