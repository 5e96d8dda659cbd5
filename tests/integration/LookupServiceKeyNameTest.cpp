/*
 * Checks LookupServiceKeyName against the manager's own key names. Every listed display name must
 * give back the manager's key name. Key names of at least 0, 128 and 254 characters must come back
 * whole. An empty or unregistered display name gives an empty key name.
 */
#include <gtest/gtest.h>

#include "ManagerListing.h"
#include "TestServices.h"
#include "UnitServiceControl.h"

namespace {

TEST(LookupServiceKeyNameTest, GivesTheManagersKeyNameForEveryListedService)
{
    RegisteredService ours("Vesk lookup listed");
    const std::vector<ListedService> services =
        ListServicesFromManager(SERVICE_WIN32, SERVICE_STATE_ALL);
    // More than our one service, so that services the test did not register are looked up too.
    ASSERT_GT(services.size(), 1u);

    for (const ListedService& service : services)
        EXPECT_EQ(LookupServiceKeyName("", service.displayName), service.keyName)
            << "display name: " << service.displayName;
}

class LookupServiceKeyNameLengthTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LookupServiceKeyNameLengthTest, GivesBackTheWholeKeyName)
{
    RegisteredService service(ServiceRegistration{
        "Vesk lookup key of " + std::to_string(GetParam()), {}, GetParam(), {}, {}});
    // The requested length is a lower bound on the key name. This guards that the key really is
    // that long.
    ASSERT_GE(service.KeyName().size(), GetParam());

    EXPECT_EQ(LookupServiceKeyName("", service.DisplayName()), service.KeyName());
}

// 254 characters is the longest key name the lookup has room for with its terminating zero.
INSTANTIATE_TEST_SUITE_P(
    KeyNameLengths, LookupServiceKeyNameLengthTest,
    ::testing::Values(std::size_t(0), std::size_t(128), std::size_t(254)),
    [](const ::testing::TestParamInfo<std::size_t>& info) {
        // Parameter names must be distinct identifiers: 0 becomes "Shortest" and 128 becomes
        // "Of128".
        return info.param == 0 ? std::string("Shortest") : "Of" + std::to_string(info.param);
    });

struct NamedText {
    const char* name;
    const char* text;
};

void PrintTo(const NamedText& displayName, std::ostream* os)
{
    *os << displayName.name;
}

class LookupServiceKeyNameUnknownTest : public ::testing::TestWithParam<NamedText> {};

TEST_P(LookupServiceKeyNameUnknownTest, GivesAnEmptyKeyName)
{
    // A display name the manager does not know gives an empty key name, not an error.
    EXPECT_EQ(LookupServiceKeyName("", GetParam().text), "");
}

INSTANTIATE_TEST_SUITE_P(
    DisplayNames, LookupServiceKeyNameUnknownTest,
    ::testing::Values(NamedText{"Empty", ""}, NamedText{"Unknown", "Vesk lookup absent"}),
    [](const ::testing::TestParamInfo<NamedText>& info) { return info.param.name; });

} // namespace
