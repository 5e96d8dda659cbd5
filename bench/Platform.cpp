#include "Platform.h"

#include <windows.h>

namespace {

using WineGetVersion = const char*(__cdecl*)();

} // namespace

std::string DescribePlatform()
{
    // Only Wine's ntdll exports this; on Windows the figures come from Windows itself.
    const auto wineVersion = reinterpret_cast<WineGetVersion>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version")));
    return wineVersion ? std::string("Wine ") + wineVersion() : std::string("Windows");
}
