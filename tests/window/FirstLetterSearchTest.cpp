/*
 * Tests the search that moves the grid's selection to the next row whose text starts with a typed
 * character. A table of cases drives FindRowByFirstLetter through Search, and an expected result
 * of 0 means the selection stays. The cases cover searching below the selected row and wrapping
 * around, case folding that applies only to a to z, bytes above 127, control characters, and whole
 * double-byte characters in code page 932 and UTF-8. Two window tests then send WM_CHAR to a shown
 * form's grid and read back the row, the status line, the list view's selection and the focus.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "FirstLetterSearch.h"
#include "KeyStroke.h"
#include "WindowFixture.h"

namespace {

// Grid rows as the search sees them: row 0 is the header.
int Search(const std::vector<std::string>& rows, int top, const std::string& key)
{
    // Search passes the row count with the header included, and the callback returns a reference
    // into rows, so the search reads each row's text in place.
    return FindRowByFirstLetter(top, int(rows.size()), key,
                                [&rows](int row) -> const std::string& { return rows[size_t(row)]; });
}

// The header "Service Name" starts with S but is never found, since only rows 1 and up are
// searched. With "s", the matches are row 2 "Spooler" and row 5 "server".
const std::vector<std::string> kSixServices = {
    "Service Name", "Alpha", "Spooler", "Beta", "Gamma", "server", "Zulu",
};

} // namespace

struct SearchCase {
    const char* name;
    std::vector<std::string> rows;
    int top;
    // The typed character's bytes in the code page.
    std::string key;
    int found; // 0: the selection stays
};

class FirstLetterSearchTest : public testing::TestWithParam<SearchCase> {};

// In each case, top is the selected row, and found is the row the selection moves to.
TEST_P(FirstLetterSearchTest, FindsTheRowTheSelectionMovesTo)
{
    EXPECT_EQ(Search(GetParam().rows, GetParam().top, GetParam().key), GetParam().found);
}

// The last argument names each case by its name field, so the names must be unique and valid
// test-name identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstLetterSearchTest,
    testing::Values(
        SearchCase{"NearestBelow", kSixServices, 3, "s", 5},
        SearchCase{"WrapsToTheTop", kSixServices, 5, "s", 2},
        SearchCase{"UpperCaseFindsTheSame", kSixServices, 2, "S", 5},
        // The fold at both ends of a to z, where only the fold can find the row.
        SearchCase{"LowerAFindsACapitalA", {"Service Name", "Beta", "Alpha"}, 1, "a", 2},
        SearchCase{"LowerZFindsACapitalZ", {"Service Name", "Beta", "Zulu"}, 1, "z", 2},
        SearchCase{"CapitalZFindsALowerZ", {"Service Name", "Beta", "zulu"}, 1, "Z", 2},
        SearchCase{"TheByteBeforeADoesNotFold", {"Service Name", "Beta", "@home"}, 1, "`", 0},
        SearchCase{"TheByteAfterZDoesNotFold", {"Service Name", "Beta", "[x]"}, 1, "{", 0},
        SearchCase{"LastRowSelectedDoesNothing", kSixServices, 6, "s", 0},
        SearchCase{"OnlyTheSelectedRowMatches", kSixServices, 4, "g", 4},
        SearchCase{"NoMatch", kSixServices, 1, "q", 0},
        SearchCase{"OneServiceListed", {"Service Name", "Alpha"}, 1, "a", 0},
        SearchCase{"Digit", {"Service Name", "Alpha", "3Com", "Beta"}, 1, "3", 2},
        SearchCase{"LetterAbove127MatchesOnlyItself",
                   {"Service Name", "Alpha", "\xC9" "clair", "\xE9" "t\xE9"}, 1, "\xE9", 3},
        SearchCase{"LetterAbove127DoesNotFold",
                   {"Service Name", "Alpha", "\xC9" "clair", "Beta"}, 1, "\xE9", 0},
        SearchCase{"EnterMatchesOnlyAnEnter", {"Service Name", "Alpha", "\rOdd", "Beta"}, 1, "\r", 2},
        SearchCase{"EnterFindsNoLetter", {"Service Name", "Alpha", "Beta"}, 1, "\r", 0},
        SearchCase{"AnEmptyRowNeverMatches", {"Service Name", "Alpha", "", "Beta"}, 1, std::string(1, '\0'), 0},
        SearchCase{"SpaceMatchesALeadingSpace", {"Service Name", "Alpha", " Spaced", "Beta"}, 1, " ", 2},
        // Code page 932: Д is 0x84 0x44, д 0x84 0x74, and 0x74 is t.
        SearchCase{"ADoubleByteCharacterMatchesItsWholeSelf",
                   {"Service Name", "\x84\x44" "acha", "Task", "\x84\x74" "om"}, 1, "\x84\x74", 3},
        SearchCase{"ADoubleByteCharacterDoesNotMatchItsLeadByteAlone",
                   {"Service Name", "Alpha", "\x84\x44" "acha", "Beta"}, 1, "\x84\x74", 0},
        SearchCase{"ATrailByteThatLooksLikeALetterDoesNotFold",
                   {"Service Name", "Alpha", "\x84\x54" "x", "Beta"}, 1, "\x84\x74", 0},
        // UTF-8: д is 0xD0 0xB4.
        SearchCase{"AUtf8CharacterMatchesItsWholeSelf",
                   {"Service Name", "\xD0\x94" "acha", "\xD0\xB4" "om"}, 1, "\xD0\xB4", 2}),
    [](const auto& info) { return std::string(info.param.name); });

using SearchInWindowTest = WindowTest;

TEST_F(SearchInWindowTest, TypingInTheGridMovesTheSelectionAndTheLineFollows)
{
    // The services fill rows 1 to 6 in the order added, the same layout as kSixServices.
    for (const char* name : {"Alpha", "Spooler", "Beta", "Gamma", "server", "Zulu"})
        AddService(std::string("key_") + name, name, SERVICE_RUNNING);
    TFormSControl& window = CreateForm();
    ShowForm();
    const HWND grid = window.StringGridServiceList.hwnd();
    window.StringGridServiceList.SetRow(3);
    Settle();

    std::vector<int> rows;
    // From row 3, 's' reaches "server" at 5. From 5 it wraps to "Spooler" at 2, and 'S' from 2
    // goes back to 5.
    for (char key : {'s', 's', 'S'}) {
        ::SendMessageA(grid, WM_CHAR, WPARAM(static_cast<unsigned char>(key)),
                       keystroke::CharData(key));
        Settle();
        rows.push_back(window.StringGridServiceList.Row());
    }
    EXPECT_THAT(rows, testing::ElementsAre(5, 2, 5));
    // The status line follows the selected row: key_server, with state 4, which is
    // SERVICE_RUNNING.
    EXPECT_EQ(window.StatusBar.SimpleText(), " Service = key_server [state = 0x00000004]");
    EXPECT_EQ(::GetFocus(), grid);
}

// The list view's own type-to-find would wrap around to "Alpha" here.
TEST_F(SearchInWindowTest, WithTheLastRowSelectedTypingMovesNothing)
{
    for (const char* name : {"Alpha", "Beta", "Able"})
        AddService(std::string("key_") + name, name, SERVICE_RUNNING);
    TFormSControl& window = CreateForm();
    ShowForm();
    const HWND grid = window.StringGridServiceList.hwnd();
    // Row 3 holds "Able", the last row, and no row below it can match.
    window.StringGridServiceList.SetRow(3);
    Settle();

    ::SendMessageA(grid, WM_CHAR, 'a', keystroke::CharData('a'));
    Settle();

    EXPECT_EQ(window.StringGridServiceList.Row(), 3);
    // List view items start below the header, so grid row 3 is item 2. The list view's own
    // selection must not move either.
    EXPECT_EQ(::SendMessageA(grid, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 2);
}
