/*
 * Converts between wide text and the system ANSI code page in two calls each: a first call with no
 * buffer reports the needed length, and a second fills a string of exactly that size.
 */
#include "AnsiCodePage.h"

#include <windows.h>

std::string ToAnsiCodePage(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int length = ::WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr,
                                             0, nullptr, nullptr);
    // A length of zero or less means the conversion failed, so the result is an empty string.
    std::string converted(size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        ::WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), converted.data(),
                              length, nullptr, nullptr);
    return converted;
}

std::wstring FromAnsiCodePage(std::string_view text)
{
    if (text.empty())
        return {};
    const int length =
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring converted(size_t(length > 0 ? length : 0), L'\0');
    if (length > 0)
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), converted.data(),
                              length);
    return converted;
}
