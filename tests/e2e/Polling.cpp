/*
 * Calls ready every 20 ms until it returns true or timeoutMs has passed; ready always runs at
 * least once, even for a zero timeout.
 */
#include "Polling.h"

namespace {
constexpr DWORD kPollIntervalMs = 20;
}

bool PollUntil(const std::function<bool()>& ready, DWORD timeoutMs)
{
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        if (ready())
            return true;
        if (::GetTickCount64() >= deadline)
            return false;
        ::Sleep(kPollIntervalMs);
    }
}
