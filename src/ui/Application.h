#pragma once

#include <windows.h>

#include <string>

namespace ui {

class Form;

// The program's application object: its title, its message loop, and the processing of
// pending messages on request, which lets long work on the one thread keep the window alive.
class Application {
public:
    // Loads the common controls the forms use.
    void Initialize();

    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& Title() const { return title_; }

    // Shows the main form in the given show state and dispatches messages until the main
    // form is destroyed.
    void Run(Form& mainForm, int showCommand);

    // Dispatches every message waiting in the queue, then returns. A quit request found
    // there is put back for the main loop.
    void ProcessMessages();

private:
    std::string title_;
};

} // namespace ui
