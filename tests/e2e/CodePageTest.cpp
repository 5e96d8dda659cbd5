#include <windows.h>

#include <gmock/gmock.h>

#include <list>
#include <ostream>
#include <string>
#include <vector>

#include "PersonInput.h"
#include "Polling.h"
#include "TestServices.h"
#include "Utf8CodePageCopy.h"
#include "VeskTest.h"

// Vesk as people whose language is not Western European meet it. The ANSI code page of a
// process under Wine is that of the Unix locale it starts in, so each group of cases runs
// in a test program started under its locale (tests/e2e/CMakeLists.txt), and Vesk, its
// child, runs under the same. UTF-8 as the code page comes from a copy of Vesk whose
// manifest asks for it. Names are read back as the list shows them on the screen.

namespace {

// The code page of a copy whose manifest asks for UTF-8.
constexpr UINT kUtf8 = CP_UTF8;

// Stands for the character the code page puts in place of the typed one it lacks.
constexpr const wchar_t* kStandIn = nullptr;

// The selection stays on the first row.
constexpr int kStays = -1;

struct TypingCase {
    const char* name;
    UINT codePage;
    // The names the case lists, registered and so listed in this order, each followed by
    // a suffix of its own.
    std::vector<const wchar_t*> nameStarts;
    wchar_t typed;
    // The service whose row the selection moves to from the first row, or kStays.
    int found;
};

void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

std::wstring Widened(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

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

// Starts Vesk under the case's code page with the case's services listed.
class CodePageTest : public VeskTest {
protected:
    void StartVeskUnder(UINT codePage)
    {
        if (codePage == kUtf8) {
            StartVeskFrom(Utf8CodePageCopyOfVesk());
            return;
        }
        ASSERT_EQ(::GetACP(), codePage)
            << "this test program must run under the locale that gives code page "
            << codePage << " (see tests/e2e/CMakeLists.txt)";
        StartVesk();
    }

    const RegisteredService& Register(const std::wstring& displayName)
    {
        ServiceRegistration registration;
        registration.wideDisplayName = displayName;
        wideNames_.push_back(displayName);
        return services_.emplace_back(registration);
    }

    // The item of each registered service, in the order registered.
    std::vector<int> Items() const
    {
        std::vector<int> items;
        for (const std::wstring& name : wideNames_)
            items.push_back(window().FindShownItem(name));
        return items;
    }

    const RegisteredService& Service(int index) const
    {
        auto service = services_.begin();
        std::advance(service, index);
        return *service;
    }

    std::list<RegisteredService> services_;
    std::vector<std::wstring> wideNames_;
};

class CodePageTypingTest : public CodePageTest, public testing::WithParamInterface<TypingCase> {
protected:
    // The row the case expects is the only one that begins with the typed character, in
    // either case for a to z; a look-alike the code page would put in its place begins a
    // row; and the rows stand in the order registered, so that a search that folded a
    // letter into its other case would stop on the wrong row first.
    void AssertThePremises(const std::vector<int>& items) const
    {
        const TypingCase& c = GetParam();
        for (size_t i = 0; i < items.size(); ++i) {
            ASSERT_GE(items[i], 0) << "Vesk does not show the name of service " << i << " whole";
            if (i > 0) {
                ASSERT_GT(items[i], items[i - 1]) << "the services are not listed in order";
            }
        }
        if (c.found == kStays)
            return;
        const std::vector<std::wstring> names = window().ShownNames();
        for (size_t item = 0; item < names.size(); ++item) {
            const bool alike = !names[item].empty() && Folded(names[item][0]) == Folded(c.typed);
            if (alike) {
                ASSERT_EQ(int(item), items[size_t(c.found)])
                    << "another row begins with the typed character";
            }
        }
    }
};

} // namespace

TEST_P(CodePageTypingTest, ATypedCharacterSelectsTheRowItBeginsOrNothing)
{
    const TypingCase& c = GetParam();
    for (const wchar_t* start : c.nameStarts) {
        const std::wstring nameStart = start != kStandIn ? start : StandInFor(c.typed);
        if (start == kStandIn) {
            ASSERT_NE(nameStart, std::wstring(1, c.typed))
                << "the code page carries the typed character";
        }
        Register(nameStart + L" - " + Widened(UniqueDisplayName("code page")));
    }
    ASSERT_NO_FATAL_FAILURE(StartVeskUnder(c.codePage));
    const std::vector<int> items = Items();
    ASSERT_NO_FATAL_FAILURE(AssertThePremises(items));
    window().ClickItem(0);
    ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(0));

    person::Type(c.typed);
    if (c.found == kStays) {
        // Taken in order after the character, so the search has run by then.
        ASSERT_NO_FATAL_FAILURE(RefreshList());
        EXPECT_EQ(window().SelectedItem(), 0);
        EXPECT_EQ(window().SelectedCount(), 1);
        return;
    }
    ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(items[size_t(c.found)]));
    const std::string line = SelectionLine(Service(c.found).KeyName(), SERVICE_STOPPED);
    std::string shown;
    EXPECT_TRUE(
        PollUntil([&] { return (shown = window().StatusText()) == line; }, kE2eTimeoutMs))
        << "the status line shows \"" << shown << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cp932, CodePageTypingTest,
    testing::Values(
        TypingCase{"AKanjiFindsTheNameItBegins", 932,
                   {L"\u65E5\u672C\u30B5\u30FC\u30D3\u30B9", L"\u0434\u043E\u043C \u0442\u0435\u0441\u0442",
                    L"\uFF71\uFF72\uFF73\u534A\u89D2"},
                   L'\u65E5', 0},
        // д is 0x84 0x74 here, and 0x74 is t: the whole character, not its second byte,
        // decides.
        TypingCase{"ACyrillicLetterFindsItsNameNotOneBeginningWithItsTrailByte", 932,
                   {L"\u0434\u043E\u043C \u0442\u0435\u0441\u0442", L"tail"}, L'\u0434', 0},
        TypingCase{"AHalfWidthKatakanaFindsItsName", 932,
                   {L"\u65E5\u672C\u30B5\u30FC\u30D3\u30B9", L"\uFF71\uFF72\uFF73\u534A\u89D2"},
                   L'\uFF71', 1},
        TypingCase{"ACharacterTheCodePageLacksMovesNothing", 932, {kStandIn}, L'\u0101',
                   kStays}),
    [](const auto& info) { return std::string(info.param.name); });

// Above 127 a letter matches only itself: the other case of a Cyrillic letter stands first.
INSTANTIATE_TEST_SUITE_P(
    Cp1251, CodePageTypingTest,
    testing::Values(
        TypingCase{"AnUpperCaseLetterFindsOnlyANameBeginningWithIt", 1251,
                   {L"\u0434\u043E\u043C", L"\u0414\u0430\u0447\u0430"}, L'\u0414', 1},
        TypingCase{"ALowerCaseLetterFindsOnlyANameBeginningWithIt", 1251,
                   {L"\u0414\u0430\u0447\u0430", L"\u0434\u043E\u043C"}, L'\u0434', 1},
        TypingCase{"YoOutsideTheMainBlockFindsOnlyItsOwnCase", 1251,
                   {L"\u0451\u043B\u043A\u0430", L"\u0401\u0436"}, L'\u0401', 1},
        TypingCase{"YiOutsideTheMainBlockFindsOnlyItsOwnCase", 1251,
                   {L"\u0407\u0436\u0430\u043A", L"\u0457\u0436\u0430\u043A"}, L'\u0457', 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Through the ANSI functions, the list would receive a Latvian or Greek letter as the
// plain letter it best fits.
INSTANTIATE_TEST_SUITE_P(
    Cp1252, CodePageTypingTest,
    testing::Values(
        TypingCase{"ALatvianLetterTheCodePageLacksMovesNothing", 1252, {kStandIn}, L'\u0101',
                   kStays},
        TypingCase{"AGreekLetterTheCodePageLacksMovesNothing", 1252, {kStandIn}, L'\u03B1',
                   kStays}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Utf8, CodePageTypingTest,
    testing::Values(
        TypingCase{"ACyrillicLetterFindsItsName", kUtf8,
                   {L"\u65E5\u672C\u30B5\u30FC\u30D3\u30B9", L"\u0434\u043E\u043C \u0442\u0435\u0441\u0442"},
                   L'\u0434', 1},
        TypingCase{"AKanjiFindsItsName", kUtf8,
                   {L"\u0434\u043E\u043C \u0442\u0435\u0441\u0442", L"\u65E5\u672C\u30B5\u30FC\u30D3\u30B9"},
                   L'\u65E5', 1}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Two services whose names the case's code page shows alike, each starting on its own row.
class NamesTheCodePageShowsTest : public CodePageTest {
protected:
    // Both rows show the same text; the status line of each names the service it stands for.
    void StartEachRowsOwnService(UINT codePage, const std::wstring& firstName,
                                 const std::wstring& secondName, const std::string& shownName)
    {
        const std::string suffix = UniqueDisplayName("alike");
        const RegisteredService& first = Register(firstName + L" - " + Widened(suffix));
        const RegisteredService& second = Register(secondName + L" - " + Widened(suffix));
        ASSERT_NO_FATAL_FAILURE(StartVeskUnder(codePage));

        const std::vector<ListRow> rows = window().Rows();
        std::vector<int> items;
        for (size_t item = 0; item < rows.size(); ++item) {
            if (rows[item].displayName == shownName + " - " + suffix) {
                items.push_back(int(item));
                EXPECT_EQ(rows[item].stateText, "STOPPED");
            }
        }
        ASSERT_EQ(items.size(), 2u) << "Vesk does not list both as \"" << shownName << "\"";

        window().ClickItem(items[1]);
        ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(items[1]));
        std::string line;
        ASSERT_TRUE(PollUntil(
            [&] {
                line = window().StatusText();
                return line == SelectionLine(first.KeyName(), SERVICE_STOPPED) ||
                       line == SelectionLine(second.KeyName(), SERVICE_STOPPED);
            },
            kE2eTimeoutMs))
            << "the row names no service of its own: \"" << line << "\"";
        const bool firstShown = line == SelectionLine(first.KeyName(), SERVICE_STOPPED);
        const RegisteredService& chosen = firstShown ? first : second;
        const RegisteredService& other = firstShown ? second : first;

        window().Click(ToolbarButton::Start);
        EXPECT_TRUE(chosen.WaitForState(SERVICE_RUNNING));
        ASSERT_TRUE(statusLog().WaitForText(chosen.KeyName() + " started.", 0, kE2eTimeoutMs));
        EXPECT_EQ(other.Status().dwCurrentState, DWORD(SERVICE_STOPPED));
    }
};

} // namespace

// The ANSI listing shows each ideograph as ?, and a lookup by that name finds nothing;
// the key the listing gave each row still names its service.
TEST_F(NamesTheCodePageShowsTest, Cp1252CjkNamesShowAsQuestionMarksAndActOnTheirOwnService)
{
    StartEachRowsOwnService(1252, L"\u65E5\u672C", L"\u4E2D\u56FD", "??");
}

TEST_F(NamesTheCodePageShowsTest, Utf8NamesShowWholeAndActOnTheirOwnService)
{
    const std::wstring cyrillic = L"\u0434\u043E\u043C \u0442\u0435\u0441\u0442 - " +
                                  Widened(UniqueDisplayName("whole"));
    Register(cyrillic);
    const RegisteredService& cjk = Register(L"\u65E5\u672C\u30B5\u30FC\u30D3\u30B9 - " +
                                            Widened(UniqueDisplayName("whole")));
    ASSERT_NO_FATAL_FAILURE(StartVeskUnder(kUtf8));
    const int cyrillicItem = window().FindShownItem(cyrillic);
    const int cjkItem = window().FindShownItem(wideNames_.back());
    ASSERT_GE(cyrillicItem, 0) << "the Cyrillic name does not show whole";
    ASSERT_GE(cjkItem, 0) << "the Japanese name does not show whole";
    EXPECT_EQ(window().Rows()[size_t(cjkItem)].stateText, "STOPPED");

    window().ClickItem(cjkItem);
    ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(cjkItem));
    window().Click(ToolbarButton::Start);
    EXPECT_TRUE(cjk.WaitForState(SERVICE_RUNNING));
    EXPECT_TRUE(statusLog().WaitForText(cjk.KeyName() + " started.", 0, kE2eTimeoutMs));
}
