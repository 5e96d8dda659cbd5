/*
 * Builds and shows the main window as the real program does, then dispatches messages and paints
 * until the window is idle.
 */
#include "ShownMainWindow.h"

#include "UserTexts.h"

ShownMainWindow::ShownMainWindow()
{
    application_.Initialize();
    application_.SetTitle(texts::kApplicationTitle);
    form_.Create(::GetModuleHandleA(nullptr));
    ::ShowWindow(form_.hwnd(), SW_SHOWNORMAL);
    Settle();
}

void ShownMainWindow::Settle()
{
    application_.ProcessMessages();
    ::RedrawWindow(form_.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    application_.ProcessMessages();
}
