/*
 * Binds the main window's seams to the real platform. SystemPacer sleeps, lets the application
 * process its pending messages and reads the tick count. SystemFormEnvironment fills each
 * FormEnvironment field, passing the caller's pacer through unchanged.
 */
#include "FormEnvironment.h"

#include "VersionCaption.h"
#include "ui/Application.h"

void SystemPacer::Sleep(DWORD milliseconds) { ::Sleep(milliseconds); }

void SystemPacer::ProcessMessages() { application_.ProcessMessages(); }

ULONGLONG SystemPacer::NowMilliseconds() { return ::GetTickCount64(); }

namespace {

// Posting WM_COMMAND with IDOK lets each box's own modal loop close it. Returning TRUE keeps the
// enumeration going, so every box on the thread is closed, not just the first.
BOOL CALLBACK PressOkOfMessageBox(HWND hwnd, LPARAM)
{
    char className[16] = {};
    ::GetClassNameA(hwnd, className, sizeof className);
    // The dialog class, which on this thread only message boxes use.
    if (lstrcmpA(className, "#32770") == 0)
        ::PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
    return TRUE;
}

} // namespace

FormEnvironment SystemFormEnvironment(Pacer& pacer)
{
    return FormEnvironment{
        .serviceManager = SystemServiceManager(),
        .pacer = pacer,
        .workArea =
            [] {
                // Starts zeroed, so a failed query yields an empty rectangle.
                RECT area{};
                ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
                return area;
            },
        .fileVersionMS = ReadOwnFileVersionMS,
        .messageBox =
            [](const char* text, const char* caption, UINT style) {
                ::MessageBoxA(nullptr, text, caption, style);
            },
        .closeMessageBoxes =
            [] { ::EnumThreadWindows(::GetCurrentThreadId(), PressOkOfMessageBox, 0); },
        .frameInsets = ui::DwmFrameInsetsReader(),
        .highContrast =
            [] {
                // cbSize must be set before the query. A failed call counts as no high contrast.
                HIGHCONTRASTA contrast{};
                contrast.cbSize = sizeof contrast;
                return ::SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast,
                                               0) &&
                       (contrast.dwFlags & HCF_HIGHCONTRASTON);
            },
    };
}
