#include "SystemLibrary.h"

#include <string>

namespace ui {

void RestrictDllSearchToSystemFolder()
{
    using SetDefaultDllDirectoriesFunction = BOOL WINAPI(DWORD);
    const auto setDefaultDllDirectories = ProcedureOf<SetDefaultDllDirectoriesFunction>(
        ::GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
    if (setDefaultDllDirectories)
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

ModuleHandle LoadSystemLibrary(const char* fileName)
{
    if (HMODULE module = ::LoadLibraryExA(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return ModuleHandle(module);
    // A system without the search flags refuses them as an invalid parameter: name the
    // file by its full path in the system folder, and let its own imports be looked for
    // beside it.
    if (::GetLastError() != ERROR_INVALID_PARAMETER)
        return {};
    char folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    const std::string path = std::string(folder, length) + "\\" + fileName;
    return ModuleHandle(::LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

} // namespace ui
