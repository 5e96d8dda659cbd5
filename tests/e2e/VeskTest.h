#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "StatusTextRecorder.h"
#include "TestServices.h"
#include "VeskProcess.h"
#include "VeskWindow.h"

// A test against a real Vesk.exe under Wine, on the prefix's real service manager. The
// status texts are recorded from the process's first message on; TearDown closes Vesk and
// expects a clean exit, and a Vesk still running after a failure is killed.
class VeskTest : public testing::Test {
protected:
    // Starts Vesk and returns once its window shows its first listing.
    void StartVesk();
    // The same with a copy of Vesk.exe elsewhere.
    void StartVeskFrom(const std::string& path);
    void TearDown() override;

    const VeskProcess& process() const { return *process_; }
    const StatusTextRecorder& statusLog() const { return *statusLog_; }
    const VeskWindow& window() const { return *window_; }

    // Clicks the row of this display name and waits until the status line names its key.
    void SelectService(const std::string& displayName, const std::string& keyName);
    // Clicks the item and waits until it is selected alone, by that click.
    void ClickAndSelect(int item);
    // Waits until the list shows this item, and it alone, selected.
    void WaitUntilSelected(int item);
    // Clicks "Refresh List" and returns once the refresh has ended and the grid has painted.
    // As nothing else runs meanwhile, any input queued before the click has been taken too.
    void RefreshList();

    // Clicks the service's row and "Start Service"; returns, with the position of the first
    // status text the click set, once the manager has taken the start and Vesk polls it:
    // the bar takes the service's wait hint, in whole seconds, only from then on.
    void StartWaitingOn(const RegisteredService& service, int barMaximum,
                        std::size_t& clickAt);
    // Clicks "About this " and waits until the box shows.
    void OpenAboutBox(HWND& aboutBox);
    // The about box Vesk shows, or null.
    HWND AboutBox() const;

    // The status texts from this position on.
    std::vector<std::string> TextsFrom(std::size_t position) const;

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
