// Thousands of registered services, past the first enumeration block (147,492 bytes).
// With 40-character display names Wine answers that block for 1,600 services with
// ERROR_INSUFFICIENT_BUFFER and more entries reported than it filled, and for 2,000 with
// ERROR_MORE_DATA and no entry filled at all. Either way every service must be listed
// once, in the manager's order, with its key name and state.

#include <gmock/gmock.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BulkServices.h"
#include "ManagerListing.h"
#include "RealManagerWindowTest.h"
#include "ShownTexts.h"

namespace {

// The window's first enumeration block: 4,097 entries' worth.
constexpr std::size_t kFirstBlockBytes = 4097 * sizeof(ENUM_SERVICE_STATUSA);

// What an EnumServicesStatusA block needs for the whole listing: the entries, then the names.
std::size_t AnsiListingBytes(const std::vector<ListedService>& listed)
{
    std::size_t bytes = 0;
    for (const ListedService& service : listed)
        bytes += sizeof(ENUM_SERVICE_STATUSA) + service.keyName.size() + 1 +
                 service.displayName.size() + 1;
    return bytes;
}

// A mismatch in thousands of rows is reported by its first few, not all of them.
constexpr int kMismatchesReported = 5;

class MismatchReport {
public:
    void Add(std::size_t row, const std::string& expected, const std::string& actual)
    {
        if (++count_ <= kMismatchesReported)
            text_ << "\n  row " << row << ": expected \"" << expected << "\", shown \"" << actual
                  << "\"";
    }
    int count() const { return count_; }
    std::string text() const { return text_.str(); }

private:
    int count_ = 0;
    std::ostringstream text_;
};

// How Wine answers the window's first enumeration block.
enum class FirstReply {
    // ERROR_INSUFFICIENT_BUFFER, more entries reported than filled.
    FillsSome,
    // ERROR_MORE_DATA, nothing filled.
    FillsNone,
};

struct Crowd {
    const char* name;
    int services;
    FirstReply firstReply;
};

void PrintTo(const Crowd& crowd, std::ostream* os) { *os << crowd.name; }

class ManyServicesTest : public RealManagerWindowTest, public testing::WithParamInterface<Crowd> {};

TEST_P(ManyServicesTest, EveryOneIsListedOnceInTheManagersOrderWithItsKeyNameAndState)
{
    const BulkServices bulk(GetParam().services, 40);
    const ULONGLONG refreshStarted = ::GetTickCount64();
    TFormSControl& window = OpenWindow();
    RecordProperty("refresh_ms", std::to_string(::GetTickCount64() - refreshStarted));

    const std::vector<ListedService> listed =
        ListServicesFromManager(SERVICE_WIN32, SERVICE_STATE_ALL);
    ASSERT_GT(AnsiListingBytes(listed), kFirstBlockBytes)
        << "the first block holds the whole listing, so this case covers nothing beyond it";
    // Each case is named for the reply it meets: should Wine answer otherwise, both would
    // walk one path.
    ASSERT_FALSE(scm.enumerationReplies().empty());
    const InterceptingServiceManager::EnumerationReply first = scm.enumerationReplies().front();
    RecordProperty("first_reply", "error " + std::to_string(first.error) + ", " +
                                      std::to_string(first.returned) + " returned, " +
                                      std::to_string(first.filled) + " filled");
    if (GetParam().firstReply == FirstReply::FillsSome) {
        ASSERT_EQ(first.error, DWORD(ERROR_INSUFFICIENT_BUFFER));
        ASSERT_GT(first.filled, 0u);
        ASSERT_LT(first.filled, first.returned);
    } else {
        ASSERT_EQ(first.error, DWORD(ERROR_MORE_DATA));
        ASSERT_EQ(first.filled, 0u);
    }
    const std::vector<ShownRow> shown = ShownRows();
    ASSERT_EQ(shown.size(), listed.size());

    std::map<std::string, int> timesShown;
    MismatchReport rows;
    MismatchReport lines;
    ui::StringGrid& grid = window.StringGridServiceList;
    // Hidden, the grid moves its selection without painting at every step (ten times
    // quicker); the status line follows the selection all the same.
    ::ShowWindow(window.hwnd(), SW_HIDE);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        ++timesShown[shown[i].displayName];
        const ShownRow expected{listed[i].displayName, StateTextAsShown(listed[i].state)};
        if (shown[i] != expected)
            rows.Add(i + 1, expected.displayName + " " + expected.state,
                     shown[i].displayName + " " + shown[i].state);
        // The key name shows only in the status line of the selected row.
        grid.SetRow(int(i) + 1);
        window.UpdateSelectionState();
        const std::string line = SelectionLineAsShown(listed[i].keyName, listed[i].state);
        if (window.StatusBar.SimpleText() != line)
            lines.Add(i + 1, line, window.StatusBar.SimpleText());
    }
    ::ShowWindow(window.hwnd(), SW_SHOW);
    EXPECT_EQ(rows.count(), 0) << rows.text();
    EXPECT_EQ(lines.count(), 0) << lines.text();
    int notOnce = 0;
    for (const std::string& name : bulk.DisplayNames())
        notOnce += timesShown[name] == 1 ? 0 : 1;
    EXPECT_EQ(notOnce, 0) << "registered services not shown exactly once";
    EXPECT_EQ(scm.openHandleCount(), 0u) << "manager or service handles left open";
}

INSTANTIATE_TEST_SUITE_P(
    Registrations, ManyServicesTest,
    testing::Values(
        Crowd{"SixteenHundredOfWhichWinesFirstReplyFillsSome", 1600, FirstReply::FillsSome},
        Crowd{"TwoThousandOfWhichWinesFirstReplyFillsNone", 2000, FirstReply::FillsNone}),
    [](const testing::TestParamInfo<Crowd>& info) { return info.param.name; });

} // namespace
