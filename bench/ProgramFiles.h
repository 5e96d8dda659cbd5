#pragma once

#include <string>

// The full path of a file in the folder this program runs from: the build puts Vesk.exe,
// the minimal window and the test service there.
std::string PathBesideThisProgram(const std::string& fileName);

// The file's size in bytes; -1 when it cannot be read.
long long FileSizeOf(const std::string& path);

// The full path of this program itself.
std::string ThisProgramPath();
