#include "Application.h"

#include <commctrl.h>

#include "Form.h"

namespace ui {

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
    MSG message{};
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

void Application::ProcessMessages()
{
    MSG message{};
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(int(message.wParam));
            return;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

} // namespace ui
