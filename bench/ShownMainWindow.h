#pragma once

#include "FormEnvironment.h"
#include "Unit1.h"
#include "ui/Application.h"

// The real main window in this process, built on the real platform the way Vesk.exe builds
// it, and shown. Showing it activates it, which runs its first refresh.
class ShownMainWindow {
public:
    ShownMainWindow();
    ShownMainWindow(const ShownMainWindow&) = delete;
    ShownMainWindow& operator=(const ShownMainWindow&) = delete;

    TFormSControl& Form() { return form_; }
    // Dispatches what is queued and paints whatever is invalid, as the message loop would
    // before the window next waits for input.
    void Settle();

private:
    ui::Application application_;
    SystemPacer pacer_{application_};
    TFormSControl form_{application_, SystemFormEnvironment(pacer_)};
};
