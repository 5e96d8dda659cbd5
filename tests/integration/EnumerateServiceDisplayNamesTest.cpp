/*
 * Checks EnumerateServiceDisplayNames against the manager's own listing. For each type and state
 * filter, the entries must equal the manager's in order, and a running and a stopped service of
 * ours tell the filters apart. A service must show exactly once from its registration until its
 * deletion. Hundreds of registrations, some with names long enough to outgrow the first
 * enumeration block, must each be listed once and in the manager's order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "ManagerListing.h"
#include "TestServices.h"
#include "UnitServiceControl.h"

namespace {

std::vector<TEnumeratedService> ListEntriesWithServiceLayer(DWORD serviceType,
                                                            DWORD serviceState)
{
    std::vector<TEnumeratedService> listed;
    // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function
    // that returns a value. A failed call still returns whatever was listed.
    EXPECT_TRUE(EnumerateServiceDisplayNames("", serviceType, serviceState, listed));
    return listed;
}

std::vector<std::string> ListWithServiceLayer(DWORD serviceType, DWORD serviceState)
{
    std::vector<std::string> names;
    for (const TEnumeratedService& entry : ListEntriesWithServiceLayer(serviceType, serviceState))
        names.push_back(entry.DisplayName);
    return names;
}

std::size_t Occurrences(const std::vector<std::string>& names, const std::string& name)
{
    // The count is cast to size_t so that it compares with the unsigned literals the tests use.
    return std::size_t(std::count(names.begin(), names.end(), name));
}

struct ListingFilter {
    const char* name;
    DWORD serviceType;
    DWORD serviceState;
    // Whether the filter should include our running service and our stopped one.
    bool listsRunning;
    bool listsStopped;
};

void PrintTo(const ListingFilter& filter, std::ostream* os)
{
    *os << filter.name;
}

class EnumerateServiceDisplayNamesFilterTest : public ::testing::TestWithParam<ListingFilter> {};

TEST_P(EnumerateServiceDisplayNamesFilterTest, MatchesTheManagersOwnListingInOrder)
{
    const ListingFilter& filter = GetParam();
    // One service of ours in each state, so that the filters have something to tell apart.
    RegisteredService running("Vesk listing filter running");
    RegisteredService stopped("Vesk listing filter stopped");
    ASSERT_TRUE(running.Start());
    ASSERT_TRUE(running.WaitForState(SERVICE_RUNNING));

    const std::vector<ListedService> fromManager =
        ListServicesFromManager(filter.serviceType, filter.serviceState);
    std::vector<std::string> expected;
    for (const ListedService& service : fromManager)
        expected.push_back(service.displayName + " / " + service.keyName);
    const std::vector<TEnumeratedService> entries =
        ListEntriesWithServiceLayer(filter.serviceType, filter.serviceState);
    std::vector<std::string> listed;
    for (const TEnumeratedService& entry : entries)
        listed.push_back(entry.DisplayName + " / " + entry.KeyName);

    // Every name here is one the code page carries, so every key is listed.
    EXPECT_EQ(listed, expected);
    // Listed again by display name alone, to count each of our two services.
    listed = ListWithServiceLayer(filter.serviceType, filter.serviceState);
    // Our services are named only once each, so any count other than 0 or 1 means a duplicate
    // entry.
    EXPECT_EQ(Occurrences(listed, running.DisplayName()), filter.listsRunning ? 1u : 0u);
    EXPECT_EQ(Occurrences(listed, stopped.DisplayName()), filter.listsStopped ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, EnumerateServiceDisplayNamesFilterTest,
    ::testing::Values(
        ListingFilter{"AllWin32", SERVICE_WIN32, SERVICE_STATE_ALL, true, true},
        ListingFilter{"ActiveWin32", SERVICE_WIN32, SERVICE_ACTIVE, true, false},
        ListingFilter{"InactiveWin32", SERVICE_WIN32, SERVICE_INACTIVE, false, true},
        ListingFilter{"AllOwnProcess", SERVICE_WIN32_OWN_PROCESS, SERVICE_STATE_ALL, true,
                      true}),
    [](const ::testing::TestParamInfo<ListingFilter>& info) { return info.param.name; });

TEST(EnumerateServiceDisplayNamesTest, ListsAServiceOnceFromItsRegistrationUntilItsDeletion)
{
    const std::string displayName = "Vesk listing newcomer";
    // Absent before registration, listed once inside the scope, and absent again after the
    // destructor has deleted it.
    EXPECT_EQ(Occurrences(ListWithServiceLayer(SERVICE_WIN32, SERVICE_STATE_ALL), displayName),
              0u);
    {
        RegisteredService newcomer(displayName);
        EXPECT_EQ(
            Occurrences(ListWithServiceLayer(SERVICE_WIN32, SERVICE_STATE_ALL), displayName),
            1u);
    }
    EXPECT_EQ(Occurrences(ListWithServiceLayer(SERVICE_WIN32, SERVICE_STATE_ALL), displayName),
              0u);
}

struct ManyServices {
    const char* name;
    int count;
    std::size_t displayNameLength;
    std::size_t keyNameLength;
};

void PrintTo(const ManyServices& many, std::ostream* os)
{
    *os << many.name;
}

class EnumerateManyServicesTest : public ::testing::TestWithParam<ManyServices> {};

TEST_P(EnumerateManyServicesTest, ListsEveryOneOnceInTheManagersOrder)
{
    const ManyServices& many = GetParam();
    std::vector<std::unique_ptr<RegisteredService>> services;
    for (int i = 0; i < many.count; ++i) {
        // The index keeps the names distinct before padding. For example, "Vesk many 299 " has 14
        // characters and gets 26 'd's to reach 40.
        std::string displayName = "Vesk many " + std::to_string(i) + " ";
        displayName.resize(many.displayNameLength, 'd');
        // The requested key-name length is passed through to the registration with the padded
        // display name.
        services.push_back(std::make_unique<RegisteredService>(
            ServiceRegistration{displayName, {}, many.keyNameLength, {}, {}}));
    }

    const std::vector<std::string> listed = ListWithServiceLayer(SERVICE_WIN32, SERVICE_STATE_ALL);

    // Equality with the manager's listing checks the order. The map below checks that none of ours
    // is doubled or missing.
    EXPECT_EQ(listed, DisplayNamesOf(ListServicesFromManager(SERVICE_WIN32, SERVICE_STATE_ALL)));
    // operator[] inserts 0 for a name never listed, so a missing service shows up as a count of 0.
    std::map<std::string, int> seen;
    for (const std::string& name : listed)
        ++seen[name];
    for (const auto& service : services)
        EXPECT_EQ(seen[service->DisplayName()], 1) << service->DisplayName();
}

// The service layer's first enumeration block holds 4,097 entries' worth of bytes,
// 147,492; 300 entries with 250-character names need more than that.
INSTANTIATE_TEST_SUITE_P(
    Registrations, EnumerateManyServicesTest,
    ::testing::Values(ManyServices{"ThreeHundredWithFortyCharacterNames", 300, 40, 0},
                      ManyServices{"ThreeHundredOverflowingTheFirstBlock", 300, 250, 250}),
    [](const ::testing::TestParamInfo<ManyServices>& info) { return info.param.name; });

} // namespace
