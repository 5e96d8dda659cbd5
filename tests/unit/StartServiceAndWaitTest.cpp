/*
 * Checks what belongs to StartServiceAndWait alone: the calls it makes with the narrowest rights,
 * and that a refused start or a failed first query ends it before any wait. Each Scene holds one
 * service, "Vault", in a scripted manager that logs every call and handle.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ScriptedServiceManager.h"
#include "ScriptedWaitHost.h"
#include "UnitServiceControl.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// One service, the manager holding it and a host on a fake clock.
struct Scene {
    bool start() { return StartServiceAndWait("", "Vault", host, scm); }

    ScriptedServiceManager scm;
    ScriptedServiceManager::Service& service = scm.add("Vault", "Vault Keeper");
    ScriptedWaitHost host;
};

// 0x1 is SC_MANAGER_CONNECT and 0x14 is SERVICE_START with SERVICE_QUERY_STATUS. The start passes
// no arguments and a null vector, and the running reply makes one query enough.
TEST(StartServiceAndWaitTest, StartsWithoutArgumentsHoldingOnlyTheRightsItNeeds)
{
    Scene s;
    s.scm.grantManagerRights(SC_MANAGER_CONNECT);
    s.service.grantedRights = SERVICE_START | SERVICE_QUERY_STATUS;
    s.service.queryReplies = {MakeStatus(SERVICE_RUNNING)};

    EXPECT_TRUE(s.start());

    EXPECT_THAT(s.scm.calls(), ElementsAre("OpenSCManagerA(\"\", null, 0x1) -> #1",
                                           "OpenServiceA(#1, \"Vault\", 0x14) -> #2",
                                           "StartServiceA(#2, 0, null) -> ok",
                                           "QueryServiceStatus(#2) -> ok",
                                           "CloseServiceHandle(#2)", "CloseServiceHandle(#1)"));
}

TEST(StartServiceAndWaitTest, RefusedStartFailsWithoutQueryOrWait)
{
    // Even a service already running counts as a failed start.
    for (DWORD error : {DWORD(ERROR_SERVICE_ALREADY_RUNNING), DWORD(ERROR_SERVICE_DISABLED)}) {
        SCOPED_TRACE("error " + std::to_string(error));
        Scene s;
        // The query reply would show running, so false can only come from the refusal.
        s.service.startError = error;
        s.service.queryReplies = {MakeStatus(SERVICE_RUNNING)};

        EXPECT_FALSE(s.start());

        EXPECT_EQ(s.scm.countCalls("QueryServiceStatus"), 0u);
        EXPECT_THAT(s.host.log(), IsEmpty());
        EXPECT_THAT(s.scm.closedHandles(), ElementsAre(2, 1));
    }
}

TEST(StartServiceAndWaitTest, FailsWithoutWaitingWhenTheFirstQueryFails)
{
    Scene s;
    // The second reply would show running, yet the start fails at the first query, the failed one.
    s.service.queryReplies = {kQueryFails, MakeStatus(SERVICE_RUNNING)};

    EXPECT_FALSE(s.start());

    EXPECT_EQ(s.scm.countCalls("QueryServiceStatus"), 1u);
    EXPECT_THAT(s.host.log(), IsEmpty());
    EXPECT_THAT(s.scm.closedHandles(), ElementsAre(2, 1));
}

} // namespace
