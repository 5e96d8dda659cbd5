#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AcceleratedPacer.h"
#include "InterceptingServiceManager.h"
#include "Unit1.h"
#include "ui/Application.h"

// One data row of the list: the display name and the state text.
struct ShownRow {
    std::string displayName;
    std::string state;
    bool operator==(const ShownRow&) const = default;
};
void PrintTo(const ShownRow& row, std::ostream* os);

// The rows the list should show for the manager's own listing, taken now.
std::vector<ShownRow> RowsListedByManager();

// How a command started by a click ended.
struct CommandRun {
    // Pacer time from the click until the command returned.
    ULONGLONG pacerMilliseconds;
    // The test closed the window because the wait was still running after kWaitGuardMs.
    bool cutOffByTest;
};

// The real main window on the real message queue, in this process, on the machine's real
// service control manager (through InterceptingServiceManager) and the accelerated pacer.
// Tests that use it hold the wine_services and desktop locks.
class RealManagerWindowTest : public testing::Test {
protected:
    // Pacer time after which a wait that is still running counts as one that never ends:
    // far past the stall bound, yet about a minute of real time.
    static constexpr ULONGLONG kWaitGuardMs = 10 * 60 * 1000;

    RealManagerWindowTest();
    ~RealManagerWindowTest() override;

    // Builds and shows the window; its first activation lists the services.
    TFormSControl& OpenWindow();
    // Dispatches what is queued and paints what is invalid, as the message loop would.
    void Settle();

    std::vector<ShownRow> ShownRows() const;
    // The grid row showing this display name; 0 when none does, and a failure when several do.
    int RowOf(const std::string& displayName) const;
    // Selects the row and lets the window paint, which sets the buttons and the status line.
    void SelectRow(int row);

    // Clicks the button and returns once the command it started has ended. duringWait runs
    // after each second of the wait has let the window's messages through.
    CommandRun RunCommand(ui::ToolButton& button, std::function<void()> duringWait = {});

    InterceptingServiceManager scm;
    ui::Application application;
    AcceleratedPacer pacer{application};
    std::unique_ptr<TFormSControl> form;
};
