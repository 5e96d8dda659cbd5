#include <windows.h>

#include <gmock/gmock.h>

#include <cstddef>
#include <list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "PersonInput.h"
#include "Polling.h"
#include "TestServices.h"
#include "VeskTest.h"

namespace {

// Where a case starts and where the selection ends: the list's first or last row, the row
// it started on, or one of the services below.
enum class Row { First, Last, Same, Zeta, SevenSeas, Zulu, Eclair, Ete, NotSign, Euro };

struct SearchService {
    Row row;
    const wchar_t* nameStart;
};

// None of Wine's own services begins with any of these characters. ¬ (U+00AC) is what €
// (U+20AC) becomes when cut to its low byte: a search that cut the typed character would find
// it instead.
const SearchService kServices[] = {
    {Row::Zeta, L"Zeta"},          {Row::SevenSeas, L"7 Seas"},   {Row::Zulu, L"zulu"},
    {Row::Eclair, L"\u00C9clair"}, {Row::Ete, L"\u00E9t\u00E9"}, {Row::NotSign, L"\u00AC sign"},
    {Row::Euro, L"\u20AC sign"},
};

struct SearchCase {
    const char* name;
    Row from;
    // 0: the first character of the first row's name.
    wchar_t typed;
    Row to;
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

std::wstring Widened(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// Only a to z have a second case.
unsigned char Folded(char first)
{
    const auto byte = static_cast<unsigned char>(first);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

} // namespace

// A person types into the list: keys of the keyboard layout, and characters it lacks as an
// input method enters them. The list holds Wine's own services and those below, in the order
// the manager gives.
class TypingSearchTest : public VeskTest, public testing::WithParamInterface<SearchCase> {
protected:
    TypingSearchTest()
    {
        for (const SearchService& service : kServices) {
            ServiceRegistration registration;
            registration.wideDisplayName =
                service.nameStart + (L" - " + Widened(UniqueDisplayName("search")));
            services_.emplace_back(registration);
        }
    }

    const RegisteredService& ServiceAt(Row row) const
    {
        auto service = services_.begin();
        for (const SearchService& listed : kServices) {
            if (listed.row == row)
                return *service;
            ++service;
        }
        throw std::logic_error("no test service stands for this row");
    }

    int ItemOf(Row row, int same) const
    {
        switch (row) {
        case Row::First: return 0;
        case Row::Last: return window().ItemCount() - 1;
        case Row::Same: return same;
        default: return window().FindItem(ServiceAt(row).DisplayName());
        }
    }

    // Each name must reach Vesk with its first character whole, and no other listed name may
    // begin with it, so a case finds the row it means or none.
    void AssertOnlyTheTestServicesBeginWithTheirCharacters() const
    {
        std::vector<std::string> ours;
        for (const RegisteredService& service : services_)
            ours.push_back(service.DisplayName());
        const std::vector<ListRow> rows = window().Rows();
        for (const SearchService& service : kServices) {
            const std::string& name = ServiceAt(service.row).DisplayName();
            std::wstring first(1, L'\0');
            ASSERT_EQ(::MultiByteToWideChar(CP_ACP, 0, name.data(), 1, first.data(), 1), 1);
            ASSERT_EQ(first[0], service.nameStart[0])
                << "the ANSI code page " << ::GetACP() << " can't carry the first character";
            for (const ListRow& row : rows) {
                const bool alike = !row.displayName.empty() &&
                                   Folded(row.displayName[0]) == Folded(name[0]);
                if (alike) {
                    ASSERT_THAT(ours, testing::Contains(row.displayName))
                        << "another service begins with the same character";
                }
            }
        }
    }

    std::list<RegisteredService> services_;
};

TEST_P(TypingSearchTest, ATypedCharacterSelectsTheNextRowWhoseNameBeginsWithIt)
{
    const SearchCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartVesk());
    ASSERT_NO_FATAL_FAILURE(AssertOnlyTheTestServicesBeginWithTheirCharacters());
    const int from = ItemOf(c.from, -1);
    window().ClickItem(from);
    ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(from));
    const wchar_t typed =
        c.typed != 0 ? c.typed
                     : wchar_t(static_cast<unsigned char>(window().Rows()[0].displayName[0]));

    person::Type(typed);
    const int to = ItemOf(c.to, from);
    if (c.to == Row::Same) {
        // Taken in order after the character, so the search has run by then.
        ASSERT_NO_FATAL_FAILURE(RefreshList());
        EXPECT_EQ(window().SelectedItem(), to);
        EXPECT_EQ(window().SelectedCount(), 1);
        return;
    }
    ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(to));
    const std::string line = SelectionLine(ServiceAt(c.to).KeyName(), SERVICE_STOPPED);
    std::string shown;
    EXPECT_TRUE(
        PollUntil([&] { return (shown = window().StatusText()) == line; }, kE2eTimeoutMs))
        << "the status line shows \"" << shown << "\"";
    EXPECT_TRUE(window().ListHasKeyboardFocus());
}

INSTANTIATE_TEST_SUITE_P(
    Characters, TypingSearchTest,
    testing::Values(
        SearchCase{"LowerCaseFindsTheNearestNameBelowWhateverItsCase", Row::Zeta, L'z',
                   Row::Zulu},
        SearchCase{"UpperCaseWrapsAroundToTheTopmostNameAbove", Row::Zulu, L'Z', Row::Zeta},
        SearchCase{"ADigitFindsTheNameItBegins", Row::First, L'7', Row::SevenSeas},
        SearchCase{"ALetterAbove127FindsItselfNotItsCapital", Row::First, L'\u00E9', Row::Ete},
        SearchCase{"TheEuroSignFindsItsNameUnderTheAnsiCodePage", Row::First, L'\u20AC',
                   Row::Euro},
        SearchCase{"ACharacterNoNameBeginsWithLeavesTheSelection", Row::SevenSeas, L'q',
                   Row::Same},
        SearchCase{"OnTheLastRowNothingMovesNotEvenToANameAbove", Row::Last, 0, Row::Same}),
    [](const auto& info) { return std::string(info.param.name); });
