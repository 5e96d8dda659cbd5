#include "VersionCaption.h"

#include <vector>

#include "UserTexts.h"
#include "ui/SystemLibrary.h"

namespace {
constexpr DWORD kNoVersion = 0xFFFFFFFF;
}

// version.dll is no KnownDLL: it comes from the system folder, never from beside the program.
DWORD ReadOwnFileVersionMS()
{
    const ui::ModuleHandle version = ui::LoadSystemLibrary("version.dll");
    const auto getFileVersionInfoSize =
        ui::ProcedureOf<decltype(::GetFileVersionInfoSizeA)>(version.get(), "GetFileVersionInfoSizeA");
    const auto getFileVersionInfo =
        ui::ProcedureOf<decltype(::GetFileVersionInfoA)>(version.get(), "GetFileVersionInfoA");
    const auto verQueryValue =
        ui::ProcedureOf<decltype(::VerQueryValueA)>(version.get(), "VerQueryValueA");
    if (!getFileVersionInfoSize || !getFileVersionInfo || !verQueryValue)
        return kNoVersion;

    char path[MAX_PATH + 1] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return kNoVersion;
    DWORD ignored = 0;
    const DWORD size = getFileVersionInfoSize(path, &ignored);
    if (size == 0)
        return kNoVersion;
    std::vector<char> record(size);
    if (!getFileVersionInfo(path, 0, size, record.data()))
        return kNoVersion;
    void* fixed = nullptr;
    UINT fixedLength = 0;
    if (!verQueryValue(record.data(), "\\", &fixed, &fixedLength) || !fixed ||
        fixedLength < sizeof(VS_FIXEDFILEINFO))
        return kNoVersion;
    return static_cast<const VS_FIXEDFILEINFO*>(fixed)->dwFileVersionMS;
}

// The caption shows the two bytes of the minor number, not the major and minor numbers:
// file version 0.3.x.x reads as ver.0.3.
std::string VersionCaption(const std::string& title, DWORD fileVersionMS)
{
    const unsigned high = (fileVersionMS >> 8) & 0xFF;
    const unsigned low = fileVersionMS & 0xFF;
    return title + texts::kVersionCaptionSeparator + std::to_string(high) + "." +
           std::to_string(low);
}
