/*
 * Checks ui::TypedCharacters, which turns each UTF-16 unit of typed input into its bytes in a
 * given code page, or into nothing. Its conversion functions are passed in. The tests give it the
 * system's MultiByteToWideChar and a WideCharToMultiByte wrapper that applies Windows' argument
 * rules first, so a run on Wine refuses the same calls Windows would.
 */
#include <windows.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "ui/TypedCharacters.h"

namespace {

// WideCharToMultiByte as Windows documents it for the code pages that take no flags but 0
// or WC_ERR_INVALID_CHARS, and no default character (UTF-8, GB18030, UTF-7): Wine accepts
// what Windows refuses there.
int WINAPI WideCharToMultiByteAsWindows(UINT codePage, DWORD flags, LPCWCH wide, int wideLength,
                                        LPSTR bytes, int room, LPCCH defaultChar,
                                        LPBOOL usedDefaultChar)
{
    // Applies only to these two code pages, and any flag other than those two is refused.
    const bool flagsLimited = codePage == CP_UTF8 || codePage == 54936;
    // Fails as Windows does, with zero bytes and the error code set.
    if (flagsLimited && flags != 0 && flags != WC_ERR_INVALID_CHARS) {
        ::SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    // For UTF-8 and UTF-7, any default character or used-default pointer is refused, whatever it
    // points to.
    const bool noDefaultCharacter = codePage == CP_UTF8 || codePage == CP_UTF7;
    if (noDefaultCharacter && (defaultChar || usedDefaultChar)) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Every call that passes both checks goes through unchanged.
    return ::WideCharToMultiByte(codePage, flags, wide, wideLength, bytes, room, defaultChar,
                                 usedDefaultChar);
}

struct TypingCase {
    const char* name;
    UINT codePage;
    // The UTF-16 units the window receives, one WM_CHAR each.
    std::wstring units;
    // What each unit gives, in order.
    std::vector<std::string> bytes;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

class TypedCharactersTest : public testing::TestWithParam<TypingCase> {};

} // namespace

TEST_P(TypedCharactersTest, EachCharacterGivesItsBytesInTheCodePageOrNone)
{
    const TypingCase& c = GetParam();
    // The first function converts to bytes and the second converts back to UTF-16.
    ui::TypedCharacters typed(c.codePage, {WideCharToMultiByteAsWindows, ::MultiByteToWideChar});
    std::vector<std::string> given;
    for (const wchar_t unit : c.units)
        given.push_back(typed.Take(unit));
    EXPECT_EQ(given, c.bytes);
}

// A character the code page lacks gives an empty string, not a best-fit byte. A high surrogate
// gives nothing until its low half completes the pair, and a lone low surrogate gives nothing. A
// high surrogate followed by a letter is dropped, while the letter still comes out.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedCharactersTest,
    testing::Values(
        TypingCase{"AsciiLetter1252", 1252, L"a", {"a"}},
        TypingCase{"EuroSign1252", 1252, L"\u20AC", {"\x80"}},
        // The code page's best fit for each is a, which the search would take for a.
        TypingCase{"LatvianLetterThe1252CodePageLacks", 1252, L"\u0101", {""}},
        TypingCase{"GreekLetterThe1252CodePageLacks", 1252, L"\u03B1", {""}},
        TypingCase{"CyrillicCapital1251", 1251, L"\u0414", {"\xC4"}},
        TypingCase{"CyrillicYoOutsideTheMainBlock1251", 1251, L"\u0401", {"\xA8"}},
        TypingCase{"Kanji932IsTwoBytesLeadFirst", 932, L"\u65E5", {"\x93\xFA"}},
        TypingCase{"Cyrillic932IsTwoBytes", 932, L"\u0434", {"\x84\x74"}},
        TypingCase{"HalfWidthKatakana932IsOneByte", 932, L"\uFF71", {"\xB1"}},
        TypingCase{"CharacterThe932CodePageLacks", 932, L"\u0101", {""}},
        TypingCase{"QuestionMarkIsItself932", 932, L"?", {"?"}},
        TypingCase{"Cyrillic65001", CP_UTF8, L"\u0434", {"\xD0\xB4"}},
        TypingCase{"Kanji65001", CP_UTF8, L"\u65E5", {"\xE6\x97\xA5"}},
        TypingCase{"SurrogatePair65001WaitsForItsSecondHalf", CP_UTF8, L"\U0001F600",
                   {"", "\xF0\x9F\x98\x80"}},
        TypingCase{"LoneSecondHalfGivesNothing", CP_UTF8, std::wstring(1, wchar_t(0xDE00)), {""}},
        TypingCase{"FirstHalfFollowedByALetterGivesTheLetter", CP_UTF8,
                   std::wstring(1, wchar_t(0xD83D)) + L"a", {"", "a"}}),
    [](const auto& info) { return std::string(info.param.name); });
