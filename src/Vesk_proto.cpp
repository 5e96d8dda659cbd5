// The program entry: one copy per login, one main window, one message loop.
#include <windows.h>

#include "FormEnvironment.h"
#include "Unit1.h"
#include "UserTexts.h"
#include "ui/Application.h"
#include "ui/Handles.h"
#include "ui/SystemLibrary.h"

namespace {

constexpr char kInstanceMutexName[] = "Vesk";

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    ui::RestrictDllSearchToSystemFolder();
    // Another copy holds the mutex: end quietly, leaving that copy as it is. The name has
    // no namespace prefix, so it guards the login's own session only.
    if (ui::KernelHandle running{::OpenMutexA(MUTEX_ALL_ACCESS, FALSE, kInstanceMutexName)})
        return 0;
    // Held until the process ends; if it can't be made, the program runs unguarded.
    const ui::KernelHandle instanceGuard{::CreateMutexA(nullptr, FALSE, kInstanceMutexName)};

    ui::Application application;
    application.Initialize();
    application.SetTitle(texts::kApplicationTitle);

    SystemPacer pacer(application);
    TFormSControl form(application, SystemFormEnvironment(pacer));
    FormSControl = &form;
    form.Create(instance);
    application.Run(form, showCommand);
    FormSControl = nullptr;
    return 0;
}
