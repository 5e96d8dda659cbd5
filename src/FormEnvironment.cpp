#include "FormEnvironment.h"

#include "VersionCaption.h"
#include "ui/Application.h"

void SystemPacer::Sleep(DWORD milliseconds) { ::Sleep(milliseconds); }

void SystemPacer::ProcessMessages() { application_.ProcessMessages(); }

ULONGLONG SystemPacer::NowMilliseconds() { return ::GetTickCount64(); }

FormEnvironment SystemFormEnvironment(Pacer& pacer)
{
    return FormEnvironment{
        .serviceManager = SystemServiceManager(),
        .pacer = pacer,
        .workArea =
            [] {
                RECT area{};
                ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
                return area;
            },
        .fileVersionMS = ReadOwnFileVersionMS,
        .messageBox =
            [](const char* text, const char* caption, UINT style) {
                ::MessageBoxA(nullptr, text, caption, style);
            },
    };
}
