#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ServiceWaitHost.h"

// A wait host on a fake clock: Sleep only moves the clock, and every call the wait makes on
// the host is written down in order, such as
//   "min 0", "max 2", "position 0", "sleep 1000", "position 0", "messages", ...
class ScriptedWaitHost final : public ServiceWaitHost {
public:
    // The clock does not start at zero, so a wait that mistakes it for elapsed time shows.
    static constexpr ULONGLONG kClockStart = 7'000'000'000;

    // CloseRequested answers true once this many seconds have been slept.
    void requestCloseAfterSeconds(DWORD seconds) { closeAfterMilliseconds_ = seconds * 1000ull; }
    // For waits of millions of seconds: keeps the counts and the last values, not the log.
    void keepNoLog() { keepLog_ = false; }

    void SetProgressMin(int value) override
    {
        lastMin_ = value;
        note("min ", value);
    }
    void SetProgressMax(int value) override
    {
        lastMax_ = value;
        note("max ", value);
    }
    void SetProgressPosition(int value) override
    {
        lastPosition_ = value;
        note("position ", value);
    }
    void Sleep(DWORD milliseconds) override
    {
        ++sleeps_;
        slept_ += milliseconds;
        note("sleep ", milliseconds);
    }
    void ProcessMessages() override
    {
        ++messagePumps_;
        note("messages");
    }
    ULONGLONG NowMilliseconds() override { return kClockStart + slept_; }
    bool CloseRequested() override
    {
        return closeAfterMilliseconds_ && slept_ >= *closeAfterMilliseconds_;
    }

    const std::vector<std::string>& log() const { return log_; }
    // Only the progress bar's setter calls, in order.
    std::vector<std::string> progressLog() const
    {
        std::vector<std::string> progress;
        for (const std::string& entry : log_) {
            if (entry.starts_with("min ") || entry.starts_with("max ") ||
                entry.starts_with("position "))
                progress.push_back(entry);
        }
        return progress;
    }

    unsigned long long sleeps() const { return sleeps_; }
    ULONGLONG sleptMilliseconds() const { return slept_; }
    unsigned long long messagePumps() const { return messagePumps_; }
    std::optional<int> lastMin() const { return lastMin_; }
    std::optional<int> lastMax() const { return lastMax_; }
    std::optional<int> lastPosition() const { return lastPosition_; }

private:
    void note(const char* what)
    {
        if (keepLog_)
            log_.emplace_back(what);
    }
    void note(const char* what, long long value)
    {
        if (keepLog_)
            log_.push_back(what + std::to_string(value));
    }

    bool keepLog_ = true;
    std::vector<std::string> log_;
    unsigned long long sleeps_ = 0;
    ULONGLONG slept_ = 0;
    unsigned long long messagePumps_ = 0;
    std::optional<ULONGLONG> closeAfterMilliseconds_;
    std::optional<int> lastMin_;
    std::optional<int> lastMax_;
    std::optional<int> lastPosition_;
};
