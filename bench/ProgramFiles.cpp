/*
 * Locates this program's own file and the files beside it, and reads file sizes.
 */
#include "ProgramFiles.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

std::string ThisProgramPath()
{
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameA(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            throw std::runtime_error("GetModuleFileNameA failed with error " +
                                     std::to_string(::GetLastError()));
        // A length equal to the buffer means the path was cut off, so the buffer doubles and the
        // call repeats.
        if (length < path.size())
            return std::string(path.data(), length);
        path.resize(path.size() * 2);
    }
}

std::string PathBesideThisProgram(const std::string& fileName)
{
    const std::string own = ThisProgramPath();
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, which leaves just
    // fileName.
    return own.substr(0, own.find_last_of("\\/") + 1) + fileName;
}

long long FileSizeOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &attributes))
        return -1;
    return (static_cast<long long>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
}
