#pragma once

#include <string>
#include <string_view>

// Conversions through the system's ANSI code page, the way the ANSI entry points of the
// platform make them: characters the code page lacks become look-alikes (best fit) or '?'.
std::string ToAnsiCodePage(std::wstring_view text);
std::wstring FromAnsiCodePage(std::string_view text);
