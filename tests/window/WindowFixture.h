#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FormEnvironment.h"
#include "ScriptedServiceManager.h"
#include "Unit1.h"
#include "ui/Application.h"

// A pacer on a fake clock: a second passes at once, and the window's real messages are
// processed, after which the test may act as a user would during the wait.
class ScriptedPacer final : public Pacer {
public:
    explicit ScriptedPacer(ui::Application& application) : application_(application) {}

    void Sleep(DWORD milliseconds) override
    {
        if (atSleep)
            atSleep();
        now_ += milliseconds;
    }
    void ProcessMessages() override
    {
        application_.ProcessMessages();
        ++pumps_;
        if (duringWait)
            duringWait(pumps_);
    }
    ULONGLONG NowMilliseconds() override { return now_; }

    // Called after each processing of messages with how many there have been.
    std::function<void(int pumps)> duringWait;
    // Called as each second's sleep begins, when the thread would block.
    std::function<void()> atSleep;
    ULONGLONG sleptMilliseconds() const { return now_ - kStart; }

private:
    static constexpr ULONGLONG kStart = 1'000'000;
    ui::Application& application_;
    ULONGLONG now_ = kStart;
    int pumps_ = 0;
};

// Records each text the status bar showed when it painted; a text painted twice in a row
// counts once.
class StatusBarPaintLog {
public:
    explicit StatusBarPaintLog(HWND statusBar);
    ~StatusBarPaintLog();
    StatusBarPaintLog(const StatusBarPaintLog&) = delete;
    StatusBarPaintLog& operator=(const StatusBarPaintLog&) = delete;

    const std::vector<std::string>& painted() const { return painted_; }

private:
    static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);
    HWND statusBar_;
    std::vector<std::string> painted_;
};

// A real main window on the real message queue, with the service manager, the pacing, the
// work area, the version record and the message box scripted.
class WindowTest : public testing::Test {
protected:
    struct MessageBoxCall {
        std::string text;
        std::string caption;
        UINT style;
    };

    WindowTest();
    ~WindowTest() override;

    // Builds the window; FormCreate has run when this returns, the window is still hidden.
    TFormSControl& CreateForm();
    // Shows and activates the window as the message loop does at start-up.
    void ShowForm();
    // Dispatches what is queued and paints what is invalid, as the message loop would.
    void Settle();
    // Paints the whole window again, as when it is uncovered.
    void Uncover();

    // Adds a service with this state to the scripted manager.
    ScriptedServiceManager::Service& AddService(const std::string& key,
                                                const std::string& display, DWORD state);

    ScriptedServiceManager scm;
    ui::Application application;
    ScriptedPacer pacer{application};
    RECT workArea{0, 0, 1920, 1040};
    // Where the visible frame lies inside the window's rectangle: none under Wine, about
    // 7 pixels of invisible resize border on three sides under Windows 10 and 11.
    ui::FrameInsets frameInsets;
    // When set, reads the insets in place of the constant above.
    ui::FrameInsetsReader frameInsetsReader;
    bool highContrast = false;
    DWORD fileVersionMS = 0x00000003;
    std::vector<MessageBoxCall> messageBoxes;
    // Runs while the scripted message box is "open", as its own message loop would.
    std::function<void()> whileMessageBoxOpen;
    // How often the window asked for its message boxes to be closed.
    int messageBoxesClosed = 0;
    std::unique_ptr<TFormSControl> form;
};
