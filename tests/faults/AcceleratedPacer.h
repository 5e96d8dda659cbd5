#pragma once

#include <windows.h>

#include <functional>

#include "FormEnvironment.h"
#include "ui/Application.h"

// Runs a command's wait ten times faster than real time against services that run in real
// time. Sleep(1000) sleeps 100 ms for real but moves this pacer's clock by the full 1000 ms,
// and the wait measures its bounds on this clock. So the 60-second stall bound is reached
// after about 6 real seconds, and a service that keeps raising its check point for 8 to 10
// real seconds has been rising for 80 to 100 seconds by this clock: longer than a minute,
// which the wait must sit through. Real time spent outside the sleeps (queries, messages)
// does not move the clock, so pacer time is at most ten times the real time that passed;
// a case that needs "more than a minute" checks the clock rather than trusting the ratio.
class AcceleratedPacer final : public Pacer {
public:
    static constexpr DWORD kSpeedUp = 10;

    explicit AcceleratedPacer(ui::Application& application) : application_(application) {}

    void Sleep(DWORD milliseconds) override;
    // Dispatches the window's real messages, then runs duringWait.
    void ProcessMessages() override;
    ULONGLONG NowMilliseconds() override { return now_; }

    // Runs after each processing of messages, as a user acting during the wait would.
    std::function<void()> duringWait;

private:
    ui::Application& application_;
    ULONGLONG now_ = 1'000'000;
};
