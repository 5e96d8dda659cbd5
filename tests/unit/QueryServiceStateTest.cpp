/*
 * Checks that QueryServiceState opens the manager with connect (0x1) and the service with
 * SERVICE_QUERY_STATUS (0x4). It must return the reported state unchanged and close the service
 * before the manager. When any step fails it must return 0 and close whatever it opened.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ScriptedServiceManager.h"
#include "UnitServiceControl.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

TEST(QueryServiceStateTest, PassesTheReportedStateThroughWithQueryRightsOnly)
{
    // Codes the layer has no name for come back as they are.
    for (DWORD state : {DWORD(SERVICE_STOPPED), DWORD(SERVICE_RUNNING), DWORD(8),
                        DWORD(4294967295u)}) {
        SCOPED_TRACE("state " + std::to_string(state));
        ScriptedServiceManager scm;
        scm.grantManagerRights(SC_MANAGER_CONNECT);
        ScriptedServiceManager::Service& service = scm.add("Vault", "Vault Keeper");
        // Only the query right is granted, to show that it is enough.
        service.grantedRights = SERVICE_QUERY_STATUS;
        service.queryReplies = {MakeStatus(state)};

        EXPECT_EQ(QueryServiceState("", "Vault", scm), state);

        EXPECT_THAT(scm.calls(), ElementsAre("OpenSCManagerA(\"\", null, 0x1) -> #1",
                                             "OpenServiceA(#1, \"Vault\", 0x4) -> #2",
                                             "QueryServiceStatus(#2) -> ok",
                                             "CloseServiceHandle(#2)", "CloseServiceHandle(#1)"));
    }
}

TEST(QueryServiceStateTest, ReturnsZeroAndClosesWhatItOpenedWhenAnyStepFails)
{
    struct Case {
        const char* what;
        DWORD managerRights;
        const char* keyName;
        DWORD serviceRights;
        std::optional<SERVICE_STATUS> reply;
        std::vector<int> closed;
    };
    // The closed lists follow what was opened: nothing when the manager refuses, #1 when the
    // service cannot be opened, and #2 then #1 when the query itself fails.
    const Case cases[] = {
        {"manager refused", 0, "Vault", SERVICE_ALL_ACCESS, MakeStatus(SERVICE_RUNNING), {}},
        {"no such service", SC_MANAGER_ALL_ACCESS, "Vanished", SERVICE_ALL_ACCESS,
         MakeStatus(SERVICE_RUNNING), {1}},
        {"service refused", SC_MANAGER_ALL_ACCESS, "Vault", SERVICE_START,
         MakeStatus(SERVICE_RUNNING), {1}},
        {"query fails", SC_MANAGER_ALL_ACCESS, "Vault", SERVICE_ALL_ACCESS, kQueryFails, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServiceManager scm;
        scm.grantManagerRights(c.managerRights);
        ScriptedServiceManager::Service& service = scm.add("Vault", "Vault Keeper");
        service.grantedRights = c.serviceRights;
        service.queryReplies = {c.reply};

        // 0 is the answer for every failure, whichever step failed.
        EXPECT_EQ(QueryServiceState("", c.keyName, scm), 0u);

        EXPECT_THAT(scm.closedHandles(), ElementsAreArray(c.closed));
        EXPECT_EQ(scm.openHandleCount(), 0u);
        EXPECT_THAT(scm.misuses(), IsEmpty());
    }
}

} // namespace
