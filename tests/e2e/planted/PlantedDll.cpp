// Stands for a DLL an attacker drops beside the program under the name of a system DLL:
// when any process loads it, it leaves a file of that name beside itself, so a test can
// tell that it was loaded.
#include <windows.h>

#include <string>

namespace {

void LeaveMark(HMODULE self)
{
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    std::string mark(path, length);
    mark = mark.substr(0, mark.find_last_of("\\/") + 1) + "planted-dll-was-loaded";
    const HANDLE file = ::CreateFileA(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        LeaveMark(self);
    return TRUE;
}
