#pragma once

#include <windows.h>

#include <string>

namespace ui {

// The platform's conversions between UTF-16 and a code page. Tests pass ones that answer as
// another system would; Wine accepts arguments that Windows refuses.
struct CodePageConversions {
    decltype(&::WideCharToMultiByte) toMultiByte = ::WideCharToMultiByte;
    decltype(&::MultiByteToWideChar) toWide = ::MultiByteToWideChar;
};

// Turns the UTF-16 code units that a Unicode window receives as typed characters into the
// bytes by which a code page carries each character, lead byte first.
class TypedCharacters {
public:
    explicit TypedCharacters(UINT codePage = CP_ACP, CodePageConversions conversions = {})
        : codePage_(codePage), conversions_(conversions)
    {
    }

    // The bytes of the character this unit completes: none while a surrogate pair waits for
    // its second half, and none when the code page can't carry the character exactly.
    std::string Take(wchar_t unit);

private:
    std::string BytesOf(std::wstring_view character) const;

    UINT codePage_;
    CodePageConversions conversions_;
    wchar_t pendingHighSurrogate_ = 0;
};

} // namespace ui
