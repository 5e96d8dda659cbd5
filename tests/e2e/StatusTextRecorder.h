#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "StatusLogLayout.h"
#include "ui/Handles.h"

// Every text Vesk sets on its status line, in order, read through a hook on its UI thread.
// The status line shows an outcome only briefly before the selected service's line replaces
// it, so a test reads what was set rather than what shows.
class StatusTextRecorder {
public:
    // Creates the log of that process and hooks the thread; may be done while the thread is
    // still suspended, to record from its first message. Throws std::runtime_error on failure.
    StatusTextRecorder(DWORD processId, DWORD threadId);
    ~StatusTextRecorder();
    StatusTextRecorder(const StatusTextRecorder&) = delete;
    StatusTextRecorder& operator=(const StatusTextRecorder&) = delete;

    // Every text recorded so far. Throws std::runtime_error when the log has overflowed.
    std::vector<std::string> Texts() const;

    // Waits until a text equal to this one is recorded at or after position `from` and
    // gives its position; fails with what was recorded when the time runs out.
    ::testing::AssertionResult WaitForText(const std::string& text, std::size_t from,
                                           DWORD timeoutMs, std::size_t* position = nullptr) const;
    // The same for the first text that begins with this prefix.
    ::testing::AssertionResult WaitForTextStartingWith(const std::string& prefix,
                                                       std::size_t from, DWORD timeoutMs,
                                                       std::size_t* position = nullptr) const;

private:
    ::testing::AssertionResult WaitFor(const std::function<bool(const std::string&)>& matches,
                                       const std::string& description, std::size_t from,
                                       DWORD timeoutMs, std::size_t* position) const;

    struct UnhookTraits {
        static void close(HHOOK hook) { ::UnhookWindowsHookEx(hook); }
    };
    struct ViewTraits {
        static void close(status_log::Block* view) { ::UnmapViewOfFile(view); }
    };

    ui::KernelHandle mapping_;
    ui::UniqueHandle<status_log::Block*, ViewTraits> view_;
    ui::UniqueHandle<HHOOK, UnhookTraits> hook_;
};
