/*
 * End-to-end tests of Vesk's service list. They register test services, start Vesk, and compare
 * the rows of its list view with the Win32 services the service manager reports, in the same order
 * and with the same state texts. The refresh test changes the registered services after Vesk has
 * listed them. It then checks, through the status log's update texts, that clicking Refresh brings
 * the rows up to date.
 */
#include <windows.h>

#include <gmock/gmock.h>

#include <optional>
#include <vector>

#include "ManagerListing.h"
#include "Polling.h"
#include "ShownTexts.h"
#include "TestServices.h"
#include "VeskTest.h"

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Not;

namespace {

// The expected rows, read from the manager at the moment of the call, so the comparison matches
// whatever is registered right then.
std::vector<ListRow> RowsTheManagerLists()
{
    std::vector<ListRow> rows;
    for (const ListedService& entry : ListServicesFromManager(SERVICE_WIN32, SERVICE_STATE_ALL))
        rows.push_back({entry.displayName, StateTextAsShown(entry.state)});
    return rows;
}

} // namespace

using ServiceListTest = VeskTest;

TEST_F(ServiceListTest, FirstActivationListsEveryWin32ServiceInTheManagersOrder)
{
    // One service left stopped and one started, so both state texts must appear among the rows.
    RegisteredService stopped(UniqueDisplayName("stopped"));
    RegisteredService running(UniqueDisplayName("running"));
    ASSERT_TRUE(running.Start());
    ASSERT_TRUE(running.WaitForState(SERVICE_RUNNING));

    ASSERT_NO_FATAL_FAILURE(StartVesk());

    const std::vector<ListedService> listed =
        ListServicesFromManager(SERVICE_WIN32, SERVICE_STATE_ALL);
    // An empty listing would leave listed[0] below undefined.
    ASSERT_FALSE(listed.empty());
    const std::vector<ListRow> rows = window().Rows();
    EXPECT_THAT(rows, ElementsAreArray(RowsTheManagerLists()));
    EXPECT_THAT(rows, Contains(ListRow{stopped.DisplayName(), "STOPPED"}));
    EXPECT_THAT(rows, Contains(ListRow{running.DisplayName(), "RUNNING"}));

    // The first row is selected, and painting it puts its line on the status bar.
    EXPECT_THAT(statusLog().Texts(),
                ElementsAre(" Vesk - made by the Vesk developers", "Updating service list ....",
                            "Finished updting list.",
                            SelectionLine(listed[0].keyName, listed[0].state)));
}

TEST_F(ServiceListTest, RefreshListReadsTheManagersListAgain)
{
    // Held in an optional so it can be destroyed partway through the test, after Vesk has listed
    // it.
    std::optional<RegisteredService> removed(std::in_place, UniqueDisplayName("removed"));
    const std::string removedName = removed->DisplayName();
    ASSERT_NO_FATAL_FAILURE(StartVesk());
    ASSERT_GE(window().FindItem(removedName), 0);

    removed.reset();
    RegisteredService added(UniqueDisplayName("added"));
    // Vesk's list does not follow the manager by itself.
    ASSERT_EQ(window().FindItem(added.DisplayName()), -1) << "listed before any refresh";
    ASSERT_TRUE(window().ButtonEnabled(ToolbarButton::Refresh));
    // Later waits look only at texts set after this index, so earlier update lines cannot satisfy
    // them.
    const std::size_t before = statusLog().Texts().size();
    window().Click(ToolbarButton::Refresh);

    std::size_t updating = 0;
    ASSERT_TRUE(statusLog().WaitForText("Updating service list ....", before, kE2eTimeoutMs,
                                        &updating));
    // Searching from after the "Updating" line makes sure the "Finished" text belongs to this
    // refresh.
    ASSERT_TRUE(statusLog().WaitForText("Finished updting list.", updating + 1, kE2eTimeoutMs));
    const std::vector<ListRow> rows = window().Rows();
    EXPECT_THAT(rows, ElementsAreArray(RowsTheManagerLists()));
    EXPECT_THAT(rows, Contains(ListRow{added.DisplayName(), "STOPPED"}));
    EXPECT_THAT(rows, Not(Contains(testing::Field(&ListRow::displayName, removedName))));
}
