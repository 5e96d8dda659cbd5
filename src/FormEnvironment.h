#pragma once

#include <windows.h>

#include <functional>

#include "ServiceManagerApi.h"
#include "ui/VisibleFrame.h"

namespace ui {
class Application;
}

// The pacing of a start or stop wait: a real second, the window's pending messages, and a
// clock. Tests script all three so nothing really sleeps.
class Pacer {
public:
    virtual ~Pacer() = default;
    virtual void Sleep(DWORD milliseconds) = 0;
    virtual void ProcessMessages() = 0;
    virtual ULONGLONG NowMilliseconds() = 0;
};

// What the main window takes from the platform, each behind a seam a test can stand in for.
struct FormEnvironment {
    const ServiceManagerApi& serviceManager;
    Pacer& pacer;
    std::function<RECT()> workArea;
    std::function<DWORD()> fileVersionMS;
    std::function<void(const char* text, const char* caption, UINT style)> messageBox;
    // Closes every message box this thread shows, as its OK button would.
    std::function<void()> closeMessageBoxes;
    // Where the window's visible frame lies inside its rectangle; none: nowhere else.
    ui::FrameInsetsReader frameInsets = {};
    // Whether a high-contrast colour scheme is on; none: never.
    std::function<bool()> highContrast = {};
};

// The real platform: advapi32, Sleep and the application's message processing, the primary
// monitor's work area, the executable's own version record, MessageBoxA, the desktop window
// manager's frame bounds, the accessibility setting for high contrast.
class SystemPacer final : public Pacer {
public:
    explicit SystemPacer(ui::Application& application) : application_(application) {}
    void Sleep(DWORD milliseconds) override;
    void ProcessMessages() override;
    ULONGLONG NowMilliseconds() override;

private:
    ui::Application& application_;
};

FormEnvironment SystemFormEnvironment(Pacer& pacer);
