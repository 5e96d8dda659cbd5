#pragma once

#include <windows.h>

#include <functional>

// How long an end-to-end test waits for Vesk, Wine or a service before calling it a failure.
inline constexpr DWORD kE2eTimeoutMs = 30000;

// Asks until the answer is yes or the time is up; the last answer decides.
bool PollUntil(const std::function<bool()>& ready, DWORD timeoutMs);
