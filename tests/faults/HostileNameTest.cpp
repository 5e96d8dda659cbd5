// Names a service may carry that the window must show and look up as they are: very long
// display and key names, letters of the code page above 127, leading spaces and digits.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "KeyStroke.h"
#include "ManagerListing.h"
#include "RealManagerWindowTest.h"
#include "ShownTexts.h"
#include "TestServices.h"

namespace {

// Resize pads with 'n' up to length, or cuts a longer text down to it: "Vesk display name of 255 "
// is 25 characters, so 230 'n's follow for exactly 255.
std::string PaddedTo(std::string text, std::size_t length)
{
    text.resize(length, 'n');
    return text;
}

// The names keep the rows' order, so comparing them with the manager's listing checks order as
// well as content.
std::vector<std::string> DisplayNamesIn(const std::vector<ShownRow>& rows)
{
    std::vector<std::string> names;
    for (const ShownRow& row : rows)
        names.push_back(row.displayName);
    return names;
}

struct NameCase {
    const char* name;
    std::string displayName;
    // 0 keeps the generated key name.
    std::size_t keyNameLength;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class HostileNameTest : public RealManagerWindowTest,
                        public testing::WithParamInterface<NameCase> {};

TEST_P(HostileNameTest, ShowsTheWholeNameAndActsOnItsService)
{
    const NameCase& c = GetParam();
    // Zero key length keeps the generated key name; the empty fields take their defaults.
    RegisteredService service(ServiceRegistration{c.displayName, {}, c.keyNameLength, {}, {}});
    // When a length is asked for, the registration must have produced it, or the case would not
    // cover a name of that length.
    if (c.keyNameLength > 0) {
        ASSERT_EQ(service.KeyName().size(), c.keyNameLength);
    }
    TFormSControl& window = OpenWindow();

    // Every win32 service in every state must be shown under its whole, unchanged name, in the
    // same order the manager lists them.
    EXPECT_EQ(DisplayNamesIn(ShownRows()),
              DisplayNamesOf(ListServicesFromManager(SERVICE_WIN32, SERVICE_STATE_ALL)));
    const int row = RowOf(c.displayName);
    ASSERT_GT(row, 0);
    SelectRow(row);

    // A stopped service shows the stopped state text, a status line naming its key, Start enabled
    // and Stop disabled.
    EXPECT_EQ(window.StringGridServiceList.Cell(1, row), StateTextAsShown(SERVICE_STOPPED));
    EXPECT_EQ(window.StatusBar.SimpleText(),
              SelectionLineAsShown(service.KeyName(), SERVICE_STOPPED));
    EXPECT_TRUE(window.ToolButton1.Enabled());
    EXPECT_FALSE(window.ToolButton2.Enabled());
    EXPECT_EQ(scm.openHandleCount(), 0u) << "manager or service handles left open";
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileNameTest,
    testing::Values(
        NameCase{"DisplayNameOf255Characters", PaddedTo("Vesk display name of 255 ", 255), 0},
        NameCase{"DisplayNameOf300Characters", PaddedTo("Vesk display name of 300 ", 300), 0},
        NameCase{"KeyNameOf254Characters", "Vesk key name of 254", 254},
        // Longer than the lookup by display name has room for; the key the listing gave
        // the row still names the service.
        NameCase{"KeyNameOf255CharactersTheLookupCantHold", "Vesk key name of 255", 255},
        NameCase{"CodePageLettersAfterTheFirst", "Dienst \xE4\xF6\xFC", 0},
        NameCase{"CodePageLetterFirst", "\xC9t\xE9", 0},
        NameCase{"LeadingSpace", " Vesk leading space", 0},
        NameCase{"DigitFirst", "7 Vesk digit first", 0}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

struct SearchCase {
    const char* name;
    const char* displayName;
    char typed;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class FirstCharacterSearchTest : public RealManagerWindowTest,
                                 public testing::WithParamInterface<SearchCase> {};

TEST_P(FirstCharacterSearchTest, TypingTheFirstCharacterSelectsTheService)
{
    const SearchCase& c = GetParam();
    RegisteredService service(c.displayName);
    TFormSControl& window = OpenWindow();
    const int row = RowOf(c.displayName);
    // The service must not sit on row 1, where the selection starts, or the search would pass
    // without moving anything.
    ASSERT_GT(row, 1);
    int beginningWithIt = 0;
    // Exactly one shown name may begin with the typed character, so the search has a single row it
    // can land on.
    for (const ShownRow& shown : ShownRows()) {
        if (!shown.displayName.empty() && shown.displayName.front() == c.typed)
            ++beginningWithIt;
    }
    ASSERT_EQ(beginningWithIt, 1) << "another listed service begins with the same character";
    SelectRow(1);

    ::SendMessageA(window.StringGridServiceList.hwnd(), WM_CHAR,
                   WPARAM(static_cast<unsigned char>(c.typed)), keystroke::CharData(c.typed));
    // Lets the grid handle the character and update the status line before the checks read them.
    Settle();

    // The search must move the selection to the service's row and name its key, not only highlight
    // it.
    EXPECT_EQ(window.StringGridServiceList.Row(), row);
    EXPECT_EQ(window.StatusBar.SimpleText(),
              SelectionLineAsShown(service.KeyName(), SERVICE_STOPPED));
}

INSTANTIATE_TEST_SUITE_P(
    Characters, FirstCharacterSearchTest,
    testing::Values(SearchCase{"Space", " Vesk found by a space", ' '},
                    SearchCase{"Digit", "7 Vesk found by a digit", '7'},
                    SearchCase{"CodePageLetter", "\xC9t\xE9 Vesk", '\xC9'}),
    [](const testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

} // namespace
