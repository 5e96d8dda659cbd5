#pragma once

#include <windows.h>

#include <string>

// How vesk_test_service behaves, read from the arguments of its registered binary path, so
// one executable plays every kind of service a test needs. Options, all optional:
//
//   --start-pending-ms N|forever  time spent START_PENDING before the end state     (0)
//   --stop-pending-ms N|forever   time spent STOP_PENDING before STOPPED            (0)
//   --wait-hint N                 wait hint, in ms, sent with every pending report  (1000)
//   --report-ms N                 time between two pending reports                  (500)
//   --checkpoint-first N          check point of a phase's first pending report     (1)
//   --checkpoint-step N           added to the check point at each later report;
//                                 0 keeps it steady                                 (1)
//   --end-checkpoint zero|keep    check point sent with the state a phase ends in:
//                                 0, or the last pending one                        (zero)
//   --end-state running|stopped|paused
//                                 where starting ends; stopped drops back without
//                                 ever running                                      (running)
//   --refuse-stop                 accept no control at all, so stop is refused
//   --crash-in start|stop         end the process abruptly where that pending phase
//                                 would have ended, with no further report
//   --end-event NAME              create this named event; once it is set, the process
//                                 ends at once, whatever it is doing, as a crash would.
//                                 Lets a test end a service that would never stop
//                                 without knowing which process is that service's.
//
// A service that hangs while starting: --start-pending-ms forever --checkpoint-step 0.
//
// Every run reports START_PENDING first, because a manager may fail the start otherwise.
// Pending reports accept no control; settled ones carry wait hint 0, and running or paused
// accept stop alone. The first STOP_PENDING is reported before the stop request returns.
// Options it cannot read make it report STOPPED at once with exit code ERROR_BAD_ARGUMENTS.
enum class PendingPhase { None, Start, Stop };

constexpr DWORD kPendForever = INFINITE;

struct TestServiceOptions {
    DWORD startPendingMs = 0;
    DWORD stopPendingMs = 0;
    DWORD waitHintMs = 1000;
    DWORD reportMs = 500;
    DWORD firstCheckPoint = 1;
    DWORD checkPointStep = 1;
    bool keepCheckPointAtEnd = false;
    DWORD endState = SERVICE_RUNNING;
    bool acceptStop = true;
    PendingPhase crashIn = PendingPhase::None;
    std::string endEventName;
};

// Reads argv[1..argc-1]. False, with the offending argument described in error, when an
// option is unknown, lacks its value or has one it cannot take.
bool ParseTestServiceOptions(int argc, char** argv, TestServiceOptions& options,
                             std::string& error);
