/*
 * Turns vesk_test_service's arguments into TestServiceOptions. ParseTestServiceOptions walks the
 * arguments: --refuse-stop is the one option without a value, and every other name is handed, with
 * the argument after it, to ApplyValuedOption, which picks the small parser for that option. The
 * first unknown name, missing value or bad value stops parsing with a message, and the options
 * read before it stay applied.
 */
#include "TestServiceOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool ParseNumber(const char* text, bool foreverAllowed, DWORD& value)
{
    if (foreverAllowed && std::strcmp(text, "forever") == 0) {
        value = kPendForever;
        return true;
    }
    // A leading digit is required because strtoul would accept leading spaces and a sign, and
    // would turn "-1" into a huge value.
    if (*text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    // INFINITE is kept for "forever", so a number never means it by accident.
    if (errno != 0 || *end != '\0' || parsed >= kPendForever)
        return false;
    value = DWORD(parsed);
    return true;
}

bool ParseEndState(const char* text, DWORD& state)
{
    if (std::strcmp(text, "running") == 0)
        state = SERVICE_RUNNING;
    else if (std::strcmp(text, "stopped") == 0)
        state = SERVICE_STOPPED;
    else if (std::strcmp(text, "paused") == 0)
        state = SERVICE_PAUSED;
    else
        return false;
    return true;
}

bool ParsePhase(const char* text, PendingPhase& phase)
{
    if (std::strcmp(text, "start") == 0)
        phase = PendingPhase::Start;
    else if (std::strcmp(text, "stop") == 0)
        phase = PendingPhase::Stop;
    else
        return false;
    return true;
}

bool ParseEndCheckPoint(const char* text, bool& keep)
{
    if (std::strcmp(text, "zero") == 0)
        keep = false;
    else if (std::strcmp(text, "keep") == 0)
        keep = true;
    else
        return false;
    return true;
}

// Applies one option that takes a value; false when the name is unknown or the value bad.
bool ApplyValuedOption(const std::string& name, const char* value, TestServiceOptions& options)
{
    if (name == "--start-pending-ms")
        return ParseNumber(value, true, options.startPendingMs);
    if (name == "--stop-pending-ms")
        return ParseNumber(value, true, options.stopPendingMs);
    if (name == "--wait-hint")
        return ParseNumber(value, false, options.waitHintMs);
    // A report interval of 0 is refused because PendFor would then advance the check point in a
    // loop with no pause between reports.
    if (name == "--report-ms")
        return ParseNumber(value, false, options.reportMs) && options.reportMs > 0;
    if (name == "--checkpoint-first")
        return ParseNumber(value, false, options.firstCheckPoint);
    if (name == "--checkpoint-step")
        return ParseNumber(value, false, options.checkPointStep);
    if (name == "--end-checkpoint")
        return ParseEndCheckPoint(value, options.keepCheckPointAtEnd);
    if (name == "--end-state")
        return ParseEndState(value, options.endState);
    if (name == "--crash-in")
        return ParsePhase(value, options.crashIn);
    if (name == "--end-event") {
        options.endEventName = value;
        // An empty name is refused because ServiceRun treats an empty name as no end event.
        return !options.endEventName.empty();
    }
    return false;
}

} // namespace

bool ParseTestServiceOptions(int argc, char** argv, TestServiceOptions& options,
                             std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--refuse-stop") {
            options.acceptStop = false;
            continue;
        }
        // A valued option given last has no value to take, and an unknown name given last also
        // lands here; the message covers both.
        if (i + 1 >= argc) {
            error = "missing value or unknown option: " + name;
            return false;
        }
        // The next argument is taken as the value even when it starts with "--", so "--wait-hint
        // --refuse-stop" fails as a bad number instead of applying both.
        const char* value = argv[++i];
        if (!ApplyValuedOption(name, value, options)) {
            error = "bad option or value: " + name + " " + value;
            return false;
        }
    }
    return true;
}
