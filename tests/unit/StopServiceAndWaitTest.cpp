/*
 * Checks what belongs to StopServiceAndWait alone: the stop control sent with the narrowest
 * rights, and how the result follows the status the control itself returned when the stop is
 * refused or the first query fails. Each Scene holds one service, "Vault", in a scripted manager
 * that logs calls and handles.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ScriptedServiceManager.h"
#include "ScriptedWaitHost.h"
#include "UnitServiceControl.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// One service, the manager holding it and a host on a fake clock.
struct Scene {
    bool stop() { return StopServiceAndWait("", "Vault", host, scm); }

    ScriptedServiceManager scm;
    ScriptedServiceManager::Service& service = scm.add("Vault", "Vault Keeper");
    ScriptedWaitHost host;
};

// 0x24 is SERVICE_STOP with SERVICE_QUERY_STATUS, and control 1 is SERVICE_CONTROL_STOP. The
// stopped reply to the query ends the call after one query, though the control reported the
// service pending.
TEST(StopServiceAndWaitTest, SendsTheStopControlHoldingOnlyTheRightsItNeeds)
{
    Scene s;
    s.scm.grantManagerRights(SC_MANAGER_CONNECT);
    s.service.grantedRights = SERVICE_STOP | SERVICE_QUERY_STATUS;
    s.service.controlReply = MakeStatus(SERVICE_STOP_PENDING, 1, 3000);
    s.service.queryReplies = {MakeStatus(SERVICE_STOPPED)};

    EXPECT_TRUE(s.stop());

    EXPECT_THAT(s.scm.calls(), ElementsAre("OpenSCManagerA(\"\", null, 0x1) -> #1",
                                           "OpenServiceA(#1, \"Vault\", 0x24) -> #2",
                                           "ControlService(#2, 1) -> ok",
                                           "QueryServiceStatus(#2) -> ok",
                                           "CloseServiceHandle(#2)", "CloseServiceHandle(#1)"));
}

// A refusal carrying a stopped state counts as success. A running or pending state, or no status
// at all, counts as failure, with no query and no wait.
TEST(StopServiceAndWaitTest, RefusedStopTakesItsResultFromTheStatusTheRefusalCarried)
{
    struct Case {
        DWORD error;
        std::optional<SERVICE_STATUS> record;
        bool stopped;
    };
    const Case cases[] = {
        {ERROR_SERVICE_NOT_ACTIVE, MakeStatus(SERVICE_STOPPED), true},
        {ERROR_DEPENDENT_SERVICES_RUNNING, MakeStatus(SERVICE_RUNNING), false},
        {ERROR_SERVICE_CANNOT_ACCEPT_CTRL, MakeStatus(SERVICE_STOP_PENDING, 2, 4000), false},
        {ERROR_SERVICE_REQUEST_TIMEOUT, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("error " + std::to_string(c.error));
        Scene s;
        s.service.stopError = c.error;
        s.service.controlReply = c.record;
        // A query would say stopped: the result must not come from one.
        s.service.queryReplies = {MakeStatus(SERVICE_STOPPED)};

        EXPECT_EQ(s.stop(), c.stopped);

        EXPECT_EQ(s.scm.countCalls("QueryServiceStatus"), 0u);
        EXPECT_THAT(s.host.log(), IsEmpty());
        EXPECT_THAT(s.scm.closedHandles(), ElementsAre(2, 1));
    }
}

TEST(StopServiceAndWaitTest, FailedFirstQueryLeavesTheResultToTheStopsOwnStatus)
{
    // The query fails first, so the state the stop control returned decides: stopped gives true
    // and pending gives false, though the next query would say stopped.
    for (DWORD recorded : {DWORD(SERVICE_STOPPED), DWORD(SERVICE_STOP_PENDING)}) {
        SCOPED_TRACE("stop reported state " + std::to_string(recorded));
        Scene s;
        s.service.controlReply = MakeStatus(recorded, 1, 3000);
        s.service.queryReplies = {kQueryFails, MakeStatus(SERVICE_STOPPED)};

        EXPECT_EQ(s.stop(), recorded == SERVICE_STOPPED);

        EXPECT_EQ(s.scm.countCalls("QueryServiceStatus"), 1u);
        EXPECT_THAT(s.host.log(), IsEmpty());
        EXPECT_THAT(s.scm.closedHandles(), ElementsAre(2, 1));
    }
}

} // namespace
