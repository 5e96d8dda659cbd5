#include <windows.h>

#include <gmock/gmock.h>

#include <ostream>
#include <string>
#include <vector>

#include "CodePageVeskTest.h"
#include "PersonInput.h"
#include "Polling.h"

// A person types into the list: keys of the keyboard layout, and characters it lacks as an
// input method enters them, under the code page of the person's language.

namespace {

// Stands for the character the code page puts in place of the typed one it lacks.
constexpr const wchar_t* kStandIn = nullptr;

// Rows a case starts from that are not its own services'.
constexpr int kFirstRow = -1;
constexpr int kLastRow = -2;
// The selection stays where it started.
constexpr int kStays = -1;

struct TypingCase {
    const char* name;
    UINT codePage;
    // The names the case lists, registered and so listed one after the other in this order,
    // each followed by a suffix of its own.
    std::vector<const wchar_t*> nameStarts;
    // The service whose row the selection starts on, or kFirstRow, kLastRow.
    int from;
    // 0: the first character of the first row's name.
    wchar_t typed;
    // The service whose row the selection moves to, or kStays.
    int found;
};

void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

// Only a to z have a second case.
wchar_t Folded(wchar_t c) { return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c; }

// What the ANSI entry points make of a character this process's code page lacks.
std::wstring StandInFor(wchar_t typed)
{
    char bytes[4] = {};
    const int length =
        ::WideCharToMultiByte(CP_ACP, 0, &typed, 1, bytes, sizeof bytes, nullptr, nullptr);
    std::wstring standIn(4, L'\0');
    standIn.resize(size_t(
        ::MultiByteToWideChar(CP_ACP, 0, bytes, length, standIn.data(), int(standIn.size()))));
    return standIn;
}

// The item a person expects the selection on after typing, read off the names as the list
// shows them: the nearest row below whose name begins with the character, else the topmost
// one from the first row down to the selected one; -1 when none does or the last row is
// selected. Only a to z match either case.
int ExpectedItem(const std::vector<std::wstring>& names, int from, wchar_t typed)
{
    const int count = int(names.size());
    auto begins = [&](int item) {
        return !names[size_t(item)].empty() && Folded(names[size_t(item)][0]) == Folded(typed);
    };
    if (from >= count - 1)
        return -1;
    for (int item = from + 1; item < count; ++item) {
        if (begins(item))
            return item;
    }
    for (int item = 0; item <= from; ++item) {
        if (begins(item))
            return item;
    }
    return -1;
}

} // namespace

class TypingSearchTest : public CodePageVeskTest, public testing::WithParamInterface<TypingCase> {
protected:
    int ItemOf(int service, const std::vector<int>& items) const
    {
        switch (service) {
        case kFirstRow: return 0;
        case kLastRow: return window().ItemCount() - 1;
        default: return items[size_t(service)];
        }
    }
};

TEST_P(TypingSearchTest, ATypedCharacterSelectsTheNextRowWhoseNameBeginsWithIt)
{
    const TypingCase& c = GetParam();
    for (const wchar_t* start : c.nameStarts) {
        const std::wstring nameStart = start != kStandIn ? start : StandInFor(c.typed);
        if (start == kStandIn) {
            ASSERT_NE(nameStart, std::wstring(1, c.typed))
                << "the code page carries the typed character";
        }
        Register(UniqueWideDisplayName(nameStart));
    }
    ASSERT_NO_FATAL_FAILURE(StartVeskUnder(c.codePage));

    // The services stand one below the other in the order registered, so a search that
    // folded a letter into its other case, or cut a character short, would stop on the
    // wrong one first; and the rows as listed make the case's expectation the right one.
    const std::vector<int> items = Items();
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_GE(items[i], 0) << "Vesk does not show the name of service " << i << " whole";
        if (i > 0) {
            ASSERT_EQ(items[i], items[i - 1] + 1) << "the services are not listed in order";
        }
    }
    const int from = ItemOf(c.from, items);
    const wchar_t typed = c.typed != 0 ? c.typed : window().ShownNames()[0][0];
    const int to = c.found == kStays ? -1 : items[size_t(c.found)];
    ASSERT_EQ(ExpectedItem(window().ShownNames(), from, typed), to)
        << "the listed rows do not make the case's expectation the right one";

    window().ClickItem(from);
    ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(from));
    person::Type(typed);
    if (c.found == kStays) {
        // Taken in order after the character, so the search has run by then.
        ASSERT_NO_FATAL_FAILURE(RefreshList());
        EXPECT_EQ(window().SelectedItem(), from);
        EXPECT_EQ(window().SelectedCount(), 1);
        return;
    }
    ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(to));
    const std::string line = SelectionLine(Service(c.found).KeyName(), SERVICE_STOPPED);
    std::string shown;
    EXPECT_TRUE(
        PollUntil([&] { return (shown = window().StatusText()) == line; }, kE2eTimeoutMs))
        << "the status line shows \"" << shown << "\"";
    EXPECT_TRUE(window().ListHasKeyboardFocus());
}

// Western European: a to z fold, at both ends too, and nothing else does.
INSTANTIATE_TEST_SUITE_P(
    Cp1252, TypingSearchTest,
    testing::Values(
        TypingCase{"LowerAFindsANameBeginningWithCapitalA", 1252, {L"Beta", L"Apex"}, 0, L'a', 1},
        TypingCase{"LowerZFindsANameBeginningWithCapitalZ", 1252, {L"Beta", L"Zeta"}, 0, L'z', 1},
        TypingCase{"CapitalZFindsANameBeginningWithLowerZ", 1252, {L"Beta", L"zulu"}, 0, L'Z', 1},
        TypingCase{"UpperCaseWrapsAroundToTheTopmostNameAbove", 1252,
                   {L"zeta", L"Zulu", L"Omega"}, 1, L'Z', 0},
        TypingCase{"ADigitFindsTheNameItBegins", 1252, {L"7 Seas"}, kFirstRow, L'7', 0},
        TypingCase{"ALetterAbove127FindsItselfNotItsCapital", 1252,
                   {L"\u00C9clair", L"\u00E9t\u00E9"}, kFirstRow, L'\u00E9', 1},
        // ¬ (U+00AC) is what € (U+20AC) becomes when cut to its low byte.
        TypingCase{"TheEuroSignFindsItsNameUnderTheAnsiCodePage", 1252,
                   {L"\u00AC sign", L"\u20AC sign"}, kFirstRow, L'\u20AC', 1},
        TypingCase{"ACharacterNoNameBeginsWithLeavesTheSelection", 1252, {L"7 Seas"},
                   kFirstRow, L'q', kStays},
        TypingCase{"OnTheLastRowNothingMovesNotEvenToANameAbove", 1252, {}, kLastRow, 0, kStays},
        // Through the ANSI functions the list would receive these as the plain letter they
        // best fit.
        TypingCase{"ALatvianLetterTheCodePageLacksMovesNothing", 1252, {kStandIn}, kFirstRow,
                   L'\u0101', kStays},
        TypingCase{"AGreekLetterTheCodePageLacksMovesNothing", 1252, {kStandIn}, kFirstRow,
                   L'\u03B1', kStays}),
    [](const auto& info) { return std::string(info.param.name); });

// Cyrillic: above 127 a letter matches only itself, and the other case stands first.
INSTANTIATE_TEST_SUITE_P(
    Cp1251, TypingSearchTest,
    testing::Values(
        TypingCase{"AnUpperCaseLetterFindsOnlyANameBeginningWithIt", 1251,
                   {L"\u0434\u043E\u043C", L"\u0414\u0430\u0447\u0430"}, kFirstRow, L'\u0414', 1},
        TypingCase{"ALowerCaseLetterFindsOnlyANameBeginningWithIt", 1251,
                   {L"\u0414\u0430\u0447\u0430", L"\u0434\u043E\u043C"}, kFirstRow, L'\u0434', 1},
        TypingCase{"YoOutsideTheMainBlockFindsOnlyItsOwnCase", 1251,
                   {L"\u0451\u043B\u043A\u0430", L"\u0401\u0436"}, kFirstRow, L'\u0401', 1},
        TypingCase{"YiOutsideTheMainBlockFindsOnlyItsOwnCase", 1251,
                   {L"\u0407\u0436\u0430\u043A", L"\u0457\u0436\u0430\u043A"}, kFirstRow,
                   L'\u0457', 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Japanese: a double-byte code page, where Cyrillic takes two bytes too.
INSTANTIATE_TEST_SUITE_P(
    Cp932, TypingSearchTest,
    testing::Values(
        TypingCase{"AKanjiFindsTheNameItBegins", 932,
                   {L"\u65E5\u672C\u30B5\u30FC\u30D3\u30B9",
                    L"\u0434\u043E\u043C \u0442\u0435\u0441\u0442",
                    L"\uFF71\uFF72\uFF73\u534A\u89D2"},
                   kFirstRow, L'\u65E5', 0},
        // д is 0x84 0x74 here, and 0x74 is t: the whole character decides, not its bytes
        // one by one.
        TypingCase{"ACyrillicLetterFindsItsNameNotOneBeginningWithItsTrailByte", 932,
                   {L"\u0434\u043E\u043C \u0442\u0435\u0441\u0442", L"tail"}, kFirstRow,
                   L'\u0434', 0},
        TypingCase{"AHalfWidthKatakanaFindsItsName", 932,
                   {L"\u65E5\u672C\u30B5\u30FC\u30D3\u30B9", L"\uFF71\uFF72\uFF73\u534A\u89D2"},
                   kFirstRow, L'\uFF71', 1},
        TypingCase{"ACharacterTheCodePageLacksMovesNothing", 932, {kStandIn}, kFirstRow,
                   L'\u0101', kStays}),
    [](const auto& info) { return std::string(info.param.name); });

// UTF-8 as the ANSI code page, where a character takes up to four bytes.
INSTANTIATE_TEST_SUITE_P(
    Utf8, TypingSearchTest,
    testing::Values(
        TypingCase{"ACyrillicLetterFindsItsName", kUtf8,
                   {L"\u65E5\u672C\u30B5\u30FC\u30D3\u30B9",
                    L"\u0434\u043E\u043C \u0442\u0435\u0441\u0442"},
                   kFirstRow, L'\u0434', 1},
        TypingCase{"AKanjiFindsItsName", kUtf8,
                   {L"\u0434\u043E\u043C \u0442\u0435\u0441\u0442",
                    L"\u65E5\u672C\u30B5\u30FC\u30D3\u30B9"},
                   kFirstRow, L'\u65E5', 1}),
    [](const auto& info) { return std::string(info.param.name); });
