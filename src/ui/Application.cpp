#include "Application.h"

#include <commctrl.h>

#include "Form.h"

namespace ui {

namespace {

bool ForUnicodeWindow(const MSG& message)
{
    return message.hwnd && ::IsWindowUnicode(message.hwnd);
}

// Takes the next message in the character set of the window it is for. The common
// controls are Unicode windows: taken and dispatched through the ANSI functions, a typed
// character would reach them as the code page's look-alike, or split into its bytes.
// False only when the queue is empty.
bool TakeMessage(MSG& message)
{
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        const auto take = ForUnicodeWindow(message) ? ::PeekMessageW : ::PeekMessageA;
        // A thread message has no window; -1 takes only those.
        const HWND window = message.hwnd ? message.hwnd : HWND(-1);
        if (take(&message, window, message.message, message.message, PM_REMOVE))
            return true;
    }
    return false;
}

void Dispatch(const MSG& message)
{
    ::TranslateMessage(&message);
    if (ForUnicodeWindow(message))
        ::DispatchMessageW(&message);
    else
        ::DispatchMessageA(&message);
}

} // namespace

void Application::Initialize()
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS;
    ::InitCommonControlsEx(&controls);
}

void Application::Run(Form& mainForm, int showCommand)
{
    mainForm.onDestroy = [] { ::PostQuitMessage(0); };
    ::ShowWindow(mainForm.hwnd(), showCommand);
    for (;;) {
        MSG message{};
        if (!TakeMessage(message)) {
            ::WaitMessage();
            continue;
        }
        if (message.message == WM_QUIT)
            return;
        Dispatch(message);
    }
}

void Application::ProcessMessages()
{
    MSG message{};
    while (TakeMessage(message)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(int(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

} // namespace ui
