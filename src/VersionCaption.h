#pragma once

#include <windows.h>

#include <string>

// The most significant 32 bits of the running executable's file version, or all bits set
// when it has no version record or reading it fails.
DWORD ReadOwnFileVersionMS();

// The caption: the title, " ver.", then the high and the low byte of the minor number.
std::string VersionCaption(const std::string& title, DWORD fileVersionMS);
