#include "TypedCharacters.h"

#include <string_view>
#include <utility>

namespace ui {

namespace {

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Room for the longest character of any code page: four bytes of UTF-8 or GB18030.
constexpr int kLongestCharacterBytes = 4;

} // namespace

std::string TypedCharacters::Take(wchar_t unit)
{
    const wchar_t high = std::exchange(pendingHighSurrogate_, wchar_t(0));
    if (IsHighSurrogate(unit)) {
        pendingHighSurrogate_ = unit;
        return {};
    }
    if (IsLowSurrogate(unit)) {
        if (high == 0)
            return {};
        const wchar_t pair[] = {high, unit};
        return BytesOf({pair, 2});
    }
    return BytesOf({&unit, 1});
}

// UTF-8, GB18030 and a few others refuse WC_NO_BEST_FIT_CHARS and a used-default flag, so
// the conversion asks for neither. A look-alike or the default character that stood in
// for the typed one shows when the bytes are read back: they then give another character.
std::string TypedCharacters::BytesOf(std::wstring_view character) const
{
    char bytes[kLongestCharacterBytes] = {};
    const int length = conversions_.toMultiByte(codePage_, 0, character.data(),
                                                int(character.size()), bytes, sizeof bytes,
                                                nullptr, nullptr);
    if (length <= 0)
        return {};
    wchar_t readBack[2] = {};
    const int readBackLength =
        conversions_.toWide(codePage_, 0, bytes, length, readBack, 2);
    if (std::wstring_view(readBack, size_t(readBackLength > 0 ? readBackLength : 0)) !=
        character)
        return {};
    return {bytes, size_t(length)};
}

} // namespace ui
