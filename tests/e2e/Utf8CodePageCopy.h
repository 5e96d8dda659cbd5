#pragma once

#include <string>

// A copy of Vesk.exe whose manifest asks for UTF-8 as the process's ANSI code page, as
// Windows 10 1903 and later honour it (and as the system-wide "Use Unicode UTF-8 for
// worldwide language support" makes it for every program). Made once per test program, in
// a folder of its own beside the test executable; returns its path. Throws
// std::runtime_error when the copy can't be made.
std::string Utf8CodePageCopyOfVesk();
