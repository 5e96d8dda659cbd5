// Services that come and go while the window lists them: deleted in the middle of a
// refresh, at exactly the point between two of its calls, or between two refreshes.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "ManagerListing.h"
#include "RealManagerWindowTest.h"
#include "ShownTexts.h"
#include "TestServices.h"

namespace {

// A point in the refresh's sequence of manager calls at which the test deletes the service.
struct DeletionPoint {
    const char* name;
    // The service is deleted right after this call returns...
    const char* entryPoint;
    // ...the first one that names it, or the first one at all.
    bool namesTheService;
    // Whether the window still learnt its key name.
    bool keyNameKnown;
};

void PrintTo(const DeletionPoint& point, std::ostream* os) { *os << point.name; }

class ServiceDeletedDuringARefreshTest : public RealManagerWindowTest,
                                         public testing::WithParamInterface<DeletionPoint> {};

TEST_P(ServiceDeletedDuringARefreshTest, ItsRowShowsUnknownAndOffersNoCommand)
{
    const DeletionPoint& point = GetParam();
    // Held by pointer so that the action can delete the service in the middle of the refresh. Its
    // names are copied first, because they are still needed once it is gone.
    auto doomed = std::make_unique<RegisteredService>("Vesk deleted " + std::string(point.name));
    const std::string keyName = doomed->KeyName();
    const std::string displayName = doomed->DisplayName();
    TFormSControl& window = OpenWindow();

    // namesTheService decides whether the action waits for the call that names this display name.
    scm.RunOnceAfter(point.entryPoint, point.namesTheService ? displayName : "",
                     [&] { doomed.reset(); });
    window.ToolButton3.Click();
    // Without this check the test could pass on an ordinary refresh in which the deletion never
    // happened.
    ASSERT_TRUE(scm.AllActionsRan());
    Settle();

    const int row = RowOf(displayName);
    ASSERT_GT(row, 0) << "the listing was taken before the deletion";
    EXPECT_EQ(window.StringGridServiceList.Cell(1, row), "UNKNOWN");
    std::vector<ShownRow> others = ShownRows();
    // Grid row r is index r - 1 here. Once the deleted service's row is taken out, the rest must
    // match the manager's current listing, which no longer holds it.
    others.erase(others.begin() + (row - 1));
    EXPECT_EQ(others, RowsListedByManager());

    SelectRow(row);
    EXPECT_FALSE(window.ToolButton1.Enabled());
    EXPECT_FALSE(window.ToolButton2.Enabled());
    // State 0 is shown. The key name appears only when the lookup ran before the deletion.
    EXPECT_EQ(window.StatusBar.SimpleText(),
              SelectionLineAsShown(point.keyNameKnown ? keyName : "", 0));
    EXPECT_EQ(scm.openHandleCount(), 0u) << "manager or service handles left open";
}

INSTANTIATE_TEST_SUITE_P(
    Points, ServiceDeletedDuringARefreshTest,
    testing::Values(
        DeletionPoint{"BetweenListingAndKeyNameLookup", "EnumServicesStatusA", false, false},
        DeletionPoint{"BetweenKeyNameLookupAndStateQuery", "GetServiceKeyNameA", true, true}),
    [](const testing::TestParamInfo<DeletionPoint>& info) { return info.param.name; });

using ServicesBetweenRefreshesTest = RealManagerWindowTest;

TEST_F(ServicesBetweenRefreshesTest, TheListFollowsAServiceAddedAndOneDeleted)
{
    // Held by pointer so that it can be deleted between two refreshes.
    auto first = std::make_unique<RegisteredService>("Vesk comes first");
    const std::string firstName = first->DisplayName();
    TFormSControl& window = OpenWindow();
    ASSERT_GT(RowOf(firstName), 0);

    RegisteredService second("Vesk comes second");
    // Each click on ToolButton3 refreshes the list. The grid must match the manager's listing
    // after each one.
    window.ToolButton3.Click();
    EXPECT_EQ(ShownRows(), RowsListedByManager());
    EXPECT_GT(RowOf(second.DisplayName()), 0);

    first.reset();
    window.ToolButton3.Click();
    EXPECT_EQ(ShownRows(), RowsListedByManager());
    // RowOf gives 0 once the deleted service is no longer listed.
    EXPECT_EQ(RowOf(firstName), 0);
    EXPECT_GT(RowOf(second.DisplayName()), 0);
}

TEST_F(ServicesBetweenRefreshesTest,
       DeletingTheServiceOnTheSelectedLastRowKeepsTheSelectionOnAListedOne)
{
    RegisteredService kept("Vesk selection kept");
    auto last = std::make_unique<RegisteredService>("Vesk selection deleted");
    TFormSControl& window = OpenWindow();
    const ui::StringGrid& grid = window.StringGridServiceList;
    // The last data row is RowCount - 1, since row 0 is the header.
    const int lastRow = grid.RowCount() - 1;
    ASSERT_EQ(RowOf(last->DisplayName()), lastRow) << "the manager lists in registration order";
    SelectRow(lastRow);

    last.reset();
    // The refresh drops the selected row, so the old index would now be past the last row.
    window.ToolButton3.Click();
    Settle();

    const std::vector<ListedService> listed =
        ListServicesFromManager(SERVICE_WIN32, SERVICE_STATE_ALL);
    // The counts must match so that grid row r can be mapped to listed[r - 1].
    ASSERT_EQ(grid.RowCount() - 1, int(listed.size()));
    const int row = grid.Row();
    ASSERT_GE(row, 1);
    ASSERT_LE(row, grid.RowCount() - 1);
    const ListedService& selected = listed[size_t(row - 1)];
    EXPECT_EQ(grid.Cell(0, row), selected.displayName);
    // Whichever row ends up selected, the status line must describe that row's own service.
    EXPECT_EQ(window.StatusBar.SimpleText(), SelectionLineAsShown(selected.keyName, selected.state));
}

} // namespace
