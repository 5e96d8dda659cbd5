#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "StatusTextRecorder.h"
#include "VeskProcess.h"
#include "VeskWindow.h"

// A test against a real Vesk.exe under Wine, on the prefix's real service manager. The
// status texts are recorded from the process's first message on; TearDown closes Vesk and
// expects a clean exit, and a Vesk still running after a failure is killed.
class VeskTest : public testing::Test {
protected:
    // Starts Vesk and returns once its window shows its first listing.
    void StartVesk();
    void TearDown() override;

    VeskProcess& process() { return *process_; }
    const StatusTextRecorder& statusLog() const { return *statusLog_; }
    const VeskWindow& window() const { return *window_; }

    // Selects the row of this display name and waits until the status line names its key.
    void SelectService(const std::string& displayName, const std::string& keyName);

private:
    std::optional<VeskProcess> process_;
    std::optional<StatusTextRecorder> statusLog_;
    std::optional<VeskWindow> window_;
};

// The status line Vesk shows for the selected service, and how it begins whatever the state.
std::string SelectionLine(const std::string& keyName, DWORD state);
std::string SelectionLinePrefix(const std::string& keyName);

// A display name no other process of the run uses.
std::string UniqueDisplayName(const std::string& stem);
