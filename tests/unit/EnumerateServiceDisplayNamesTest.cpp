/*
 * Checks EnumerateServiceDisplayNames against a scripted manager that records each call as text
 * and each enumeration as a try, with its block size, resume handles, result and error. Each test
 * stocks the manager and calls the function, often with a list that already holds one entry. It
 * then checks the names appended, the calls made, and that the one manager handle, #1, is closed
 * with no misuse. The cases cover rights and filters, the manager's order, names the ANSI code
 * page folds, and refusals. They also cover three ways a listing can overrun one block: resumable
 * pages, pages without a resume handle, and short-buffer answers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScriptedServiceManager.h"
#include "UnitServiceControl.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// SC_MANAGER_CONNECT (0x1) with SC_MANAGER_ENUMERATE_SERVICE (0x4), which the call texts show as
// 0x5.
constexpr DWORD kListingRights = SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE;
// Room for 4097 entries. The expected call texts spell it as 147492 bytes, which is 4097 × 36, the
// entry size where pointers take four bytes.
constexpr DWORD kFirstBlockBytes = 4097 * sizeof(ENUM_SERVICE_STATUSA);

// Adds count services whose display names are padded to displayLength, so that a test
// controls how many of them a block holds; returns the display names in the manager's order.
std::vector<std::string> AddNumberedServices(ScriptedServiceManager& scm, int count,
                                             std::size_t displayLength)
{
    std::vector<std::string> displayNames;
    for (int i = 0; i < count; ++i) {
        std::string display = "Service " + std::to_string(i) + " ";
        // max keeps a name longer than displayLength whole. With displayLength 60, i = 7 gives
        // "Service 7 " (10 characters) followed by 50 dots, while 0 leaves the name as built.
        display.resize(std::max(display.size(), displayLength), '.');
        scm.add("svc" + std::to_string(i), display);
        displayNames.push_back(display);
    }
    return displayNames;
}

std::vector<std::string> DisplayNamesOf(const std::vector<TEnumeratedService>& services)
{
    std::vector<std::string> names;
    for (const TEnumeratedService& service : services)
        names.push_back(service.DisplayName);
    return names;
}

// The same listing through the wide entry point, the witness of what the code page folded.
std::string WideCall(std::string ansiCall)
{
    const std::string ansi = "EnumServicesStatusA";
    // "EnumServicesStatusA(#1, 0x30, 3, ...)" becomes "EnumServicesStatusW(#1, 0x30, 3, ...)", so
    // the wide call is expected with the same arguments and result.
    return ansiCall.replace(0, ansi.size(), "EnumServicesStatusW");
}

void ExpectManagerClosed(const ScriptedServiceManager& scm)
{
    // Only the manager handle, #1, was opened, and it is closed exactly once.
    EXPECT_THAT(scm.closedHandles(), ElementsAre(1));
    EXPECT_EQ(scm.openHandleCount(), 0u);
    EXPECT_THAT(scm.misuses(), IsEmpty());
}

TEST(EnumerateServiceDisplayNamesTest, AsksForListingRightsAndPassesMachineAndFiltersUnchanged)
{
    struct Case {
        const char* machine;
        DWORD type;
        DWORD state;
        std::vector<std::string> listed;
        const char* openCall;
        const char* enumerateCall;
    };
    // 0x30 is SERVICE_WIN32 and 0xB is SERVICE_DRIVER, and states 1, 2 and 3 are active, inactive
    // and all. The driver filter with inactive lists nothing, because gamma runs.
    const Case cases[] = {
        {"", SERVICE_WIN32, SERVICE_STATE_ALL, {"Alpha Agent", "Beta Broker"},
         "OpenSCManagerA(\"\", null, 0x5) -> #1",
         "EnumServicesStatusA(#1, 0x30, 3, 147492 bytes, resume 0) -> ok, 2 returned"},
        {"\\\\FILESERVER", SERVICE_WIN32, SERVICE_ACTIVE, {"Alpha Agent"},
         "OpenSCManagerA(\"\\\\FILESERVER\", null, 0x5) -> #1",
         "EnumServicesStatusA(#1, 0x30, 1, 147492 bytes, resume 0) -> ok, 1 returned"},
        {"", SERVICE_DRIVER, SERVICE_STATE_ALL, {"Gamma Gate"},
         "OpenSCManagerA(\"\", null, 0x5) -> #1",
         "EnumServicesStatusA(#1, 0xB, 3, 147492 bytes, resume 0) -> ok, 1 returned"},
        {"", SERVICE_DRIVER, SERVICE_INACTIVE, {},
         "OpenSCManagerA(\"\", null, 0x5) -> #1",
         "EnumServicesStatusA(#1, 0xB, 2, 147492 bytes, resume 0) -> ok, 0 returned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + " type " + std::to_string(c.type) + " state " +
                     std::to_string(c.state));
        ScriptedServiceManager scm;
        // Whoever runs the tool unelevated holds no more than this.
        scm.grantManagerRights(kListingRights);
        scm.add("alpha", "Alpha Agent").status = MakeStatus(SERVICE_RUNNING);
        scm.add("beta", "Beta Broker").status = MakeStatus(SERVICE_STOPPED);
        // Made a kernel driver so that only the driver filter lists gamma.
        ScriptedServiceManager::Service& driver = scm.add("gamma", "Gamma Gate");
        driver.status = MakeStatus(SERVICE_RUNNING);
        driver.status.dwServiceType = SERVICE_KERNEL_DRIVER;

        std::vector<TEnumeratedService> names;
        EXPECT_TRUE(EnumerateServiceDisplayNames(c.machine, c.type, c.state, names, scm));

        EXPECT_THAT(DisplayNamesOf(names), ElementsAreArray(c.listed));
        // Three services fit one block, so one ANSI and one wide enumeration come between the open
        // and the close.
        EXPECT_THAT(scm.calls(), ElementsAre(c.openCall, c.enumerateCall, WideCall(c.enumerateCall),
                                             "CloseServiceHandle(#1)"));
        ExpectManagerClosed(scm);
    }
}

TEST(EnumerateServiceDisplayNamesTest, AppendsInTheManagersOrderAfterWhatTheListHeld)
{
    ScriptedServiceManager scm;
    scm.add("zulu", "Zulu Sync");
    scm.add("alpha", "Alpha Agent");
    scm.add("mike", "Mike Monitor");
    // The entry already there stays first. The new ones follow in the order added, Zulu before
    // Alpha, not sorted.
    std::vector<TEnumeratedService> names{{"already listed", "listed"}};

    EXPECT_TRUE(EnumerateServiceDisplayNames("", SERVICE_WIN32, SERVICE_STATE_ALL, names, scm));

    EXPECT_THAT(DisplayNamesOf(names), ElementsAre("already listed", "Zulu Sync", "Alpha Agent", "Mike Monitor"));
}

// Names outside the code page reach the ANSI listing folded (ā becomes a); such a key would
// open whichever service owns the folded name.
TEST(EnumerateServiceDisplayNamesTest, ListsEachKeyOnlyWhenTheAnsiEntryPointsTakeItToThatService)
{
    // An empty expectedKey means the service is listed with no key name.
    struct Named {
        const char* key;
        const char* display;
        const wchar_t* wideKey;     // null: the ANSI key is the real one
        const wchar_t* wideDisplay; // null: the ANSI display name is the real one
        const char* expectedKey;
    };
    struct Case {
        const char* name;
        std::vector<Named> services;
    };
    // A key is kept only when the ANSI key reaches that service alone. Display names that collide
    // after folding keep their distinct keys. A key that folded, onto another key or onto none, is
    // left empty. Both services are left empty when nothing tells them apart, as is a service
    // missing from the wide listing.
    const Case cases[] = {
        {"names the code page carries",
         {{"alpha", "Alpha Agent", nullptr, nullptr, "alpha"},
          {"beta", "Caf\xE9 Beta", nullptr, nullptr, "beta"}}},
        {"display names folded into one",
         {{"acc_cafa_mac", "Cafa acc", nullptr, L"Caf\u0101 acc", "acc_cafa_mac"},
          {"acc_cafa_plain", "Cafa acc", nullptr, nullptr, "acc_cafa_plain"}}},
        {"key folded into another's key",
         {{"acc_ka", "Folded key", L"acc_k\u0101", nullptr, ""},
          {"acc_ka", "Exact key", nullptr, nullptr, "acc_ka"}}},
        {"key folded, nothing else of that name",
         {{"acc_ka", "Lone folded key", L"acc_k\u0101", nullptr, ""}}},
        {"both names folded into another service's: no telling the two apart",
         {{"acc_ka", "Ka acc", L"acc_k\u0101", L"K\u0101 acc", ""},
          {"acc_ka", "Ka acc", nullptr, nullptr, ""}}},
        {"listed in ANSI but not in the wide listing",
         {{"gone", "Gone Between Listings", L"replacement", nullptr, ""},
          {"stays", "Stays", nullptr, nullptr, "stays"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServiceManager scm;
        std::vector<std::string> expectedKeys;
        for (const Named& named : c.services) {
            ScriptedServiceManager::Service& service = scm.add(named.key, named.display);
            // An empty wide name tells the scripted manager that the ANSI name is the real one.
            service.wideKeyName = named.wideKey ? named.wideKey : L"";
            service.wideDisplayName = named.wideDisplay ? named.wideDisplay : L"";
            expectedKeys.push_back(named.expectedKey);
        }
        std::vector<TEnumeratedService> listed;

        EXPECT_TRUE(EnumerateServiceDisplayNames("", SERVICE_WIN32, SERVICE_STATE_ALL, listed, scm));

        std::vector<std::string> keys;
        for (const TEnumeratedService& entry : listed)
            keys.push_back(entry.KeyName);
        EXPECT_EQ(keys, expectedKeys);
        // One wide listing serves the whole check, whatever the number of services.
        EXPECT_EQ(scm.countCalls("EnumServicesStatusW"), 1u);
        ExpectManagerClosed(scm);
    }
}

TEST(EnumerateServiceDisplayNamesTest, LeavesTheListAloneWhenTheManagerCannotBeOpened)
{
    ScriptedServiceManager scm;
    // Connect alone lacks the enumerate right, so the open for 0x5 fails with error 5, access
    // denied. Nothing was opened, so nothing is closed and the list is untouched.
    scm.grantManagerRights(SC_MANAGER_CONNECT);
    scm.add("alpha", "Alpha Agent");
    std::vector<TEnumeratedService> names{{"already listed", "listed"}};

    EXPECT_FALSE(EnumerateServiceDisplayNames("", SERVICE_WIN32, SERVICE_STATE_ALL, names, scm));

    EXPECT_THAT(DisplayNamesOf(names), ElementsAre("already listed"));
    EXPECT_THAT(scm.calls(), ElementsAre("OpenSCManagerA(\"\", null, 0x5) -> error 5"));
    EXPECT_THAT(scm.misuses(), IsEmpty());
}

TEST(EnumerateServiceDisplayNamesTest, SucceedsWithNothingAddedWhenTheEnumerationIsRefused)
{
    ScriptedServiceManager scm;
    scm.add("alpha", "Alpha Agent");
    // A refused enumeration still counts as success. The function adds nothing and does not retry
    // the ANSI listing.
    scm.answerEnumeration(ScriptedServiceManager::Enumeration::Refused, ERROR_ACCESS_DENIED);
    std::vector<TEnumeratedService> names{{"already listed", "listed"}};

    EXPECT_TRUE(EnumerateServiceDisplayNames("", SERVICE_WIN32, SERVICE_STATE_ALL, names, scm));

    EXPECT_THAT(DisplayNamesOf(names), ElementsAre("already listed"));
    EXPECT_EQ(scm.countCalls("EnumServicesStatusA"), 1u);
    ExpectManagerClosed(scm);
}

TEST(EnumerateServiceDisplayNamesTest, GoesOnFromTheResumeHandleWhenWindowsPagesTheList)
{
    ScriptedServiceManager scm;
    // 6000 entries with 61-byte display names, key names and entry records take several times
    // kFirstBlockBytes, so the manager must page.
    const std::vector<std::string> all = AddNumberedServices(scm, 6000, 60);
    std::vector<TEnumeratedService> names;

    EXPECT_TRUE(EnumerateServiceDisplayNames("", SERVICE_WIN32, SERVICE_STATE_ALL, names, scm));

    EXPECT_EQ(DisplayNamesOf(names), all);
    const auto& pages = scm.enumerations();
    ASSERT_GE(pages.size(), 3u) << "the services must not fit one block";
    EXPECT_EQ(pages.front().resumeIn, 0u);
    // Every page is asked for in a block of the same size, and each picks up from the resume
    // handle the one before it gave back.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i));
        EXPECT_EQ(pages[i].bufferSize, kFirstBlockBytes);
        if (i > 0) {
            EXPECT_EQ(pages[i].resumeIn, pages[i - 1].resumeOut);
        }
    }
    // The last page must end the listing with success.
    EXPECT_TRUE(pages.back().result);
    ExpectManagerClosed(scm);
}

TEST(EnumerateServiceDisplayNamesTest, StartsOverInALargerBlockWhenPagesComeWithoutAResumeHandle)
{
    ScriptedServiceManager scm;
    // The scripted manager pages but offers no resume handle, so each try restarts at 0 in a
    // larger block. The exact match with all shows that no name from an abandoned try is kept.
    scm.answerEnumeration(ScriptedServiceManager::Enumeration::PagingWithoutResume);
    const std::vector<std::string> all = AddNumberedServices(scm, 6000, 60);
    std::vector<TEnumeratedService> names;

    EXPECT_TRUE(EnumerateServiceDisplayNames("", SERVICE_WIN32, SERVICE_STATE_ALL, names, scm));

    EXPECT_EQ(DisplayNamesOf(names), all);
    const auto& tries = scm.enumerations();
    ASSERT_GE(tries.size(), 2u);
    for (std::size_t i = 1; i < tries.size(); ++i) {
        SCOPED_TRACE("try " + std::to_string(i));
        EXPECT_GT(tries[i].bufferSize, tries[i - 1].bufferSize);
        EXPECT_EQ(tries[i].resumeIn, 0u);
    }
    ExpectManagerClosed(scm);
}

TEST(EnumerateServiceDisplayNamesTest, StartsOverInALargerBlockWhenTheNamesDidNotFit)
{
    // Room for every entry but not for every name: the manager counts all as returned,
    // fills a part, names no size and offers no resume handle.
    ScriptedServiceManager scm;
    // 3000 entries fit the 4097 slots of the first block, but their 40-character names do not, so
    // the first try ends in ERROR_INSUFFICIENT_BUFFER. The function must start over in larger
    // blocks, keeping the earlier entry once and each name once.
    scm.answerEnumeration(ScriptedServiceManager::Enumeration::WineShortBuffer);
    const std::vector<std::string> all = AddNumberedServices(scm, 3000, 40);
    std::vector<TEnumeratedService> names{{"already listed", "listed"}};

    EXPECT_TRUE(EnumerateServiceDisplayNames("", SERVICE_WIN32, SERVICE_STATE_ALL, names, scm));

    std::vector<std::string> expected{"already listed"};
    expected.insert(expected.end(), all.begin(), all.end());
    EXPECT_EQ(DisplayNamesOf(names), expected);
    const auto& tries = scm.enumerations();
    ASSERT_GE(tries.size(), 2u);
    EXPECT_LE(tries.size(), 4u) << "a listing that fits in memory takes a few calls";
    EXPECT_EQ(tries[0].error, DWORD(ERROR_INSUFFICIENT_BUFFER));
    for (std::size_t i = 1; i < tries.size(); ++i) {
        SCOPED_TRACE("try " + std::to_string(i));
        EXPECT_GT(tries[i].bufferSize, tries[i - 1].bufferSize);
        EXPECT_EQ(tries[i].resumeIn, 0u);
    }
    ExpectManagerClosed(scm);
}

TEST(EnumerateServiceDisplayNamesTest, StartsOverInTheBlockSizeNamedWhenNothingWasFilled)
{
    // Too many services for even the entries: nothing filled, a larger size named.
    ScriptedServiceManager scm;
    scm.answerEnumeration(ScriptedServiceManager::Enumeration::WineShortBuffer);
    // Length 0 keeps the names short. 5000 entries outnumber the 4097 slots, so nothing is filled
    // and ERROR_MORE_DATA names a size. The second try meets that size to within less than one
    // entry.
    const std::vector<std::string> all = AddNumberedServices(scm, 5000, 0);
    std::vector<TEnumeratedService> names;

    EXPECT_TRUE(EnumerateServiceDisplayNames("", SERVICE_WIN32, SERVICE_STATE_ALL, names, scm));

    EXPECT_EQ(DisplayNamesOf(names), all);
    const auto& tries = scm.enumerations();
    ASSERT_EQ(tries.size(), 2u);
    EXPECT_EQ(tries[0].error, DWORD(ERROR_MORE_DATA));
    ASSERT_GT(tries[0].bytesNeeded, kFirstBlockBytes);
    EXPECT_GE(tries[1].bufferSize, tries[0].bytesNeeded);
    EXPECT_LT(tries[1].bufferSize, tries[0].bytesNeeded + sizeof(ENUM_SERVICE_STATUSA));
    EXPECT_EQ(tries[1].resumeIn, 0u);
    ExpectManagerClosed(scm);
}

} // namespace
