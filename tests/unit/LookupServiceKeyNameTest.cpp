/*
 * Checks that LookupServiceKeyName opens the manager with only the connect right and asks
 * GetServiceKeyNameA with room for 255 characters. It must return the key name or an empty string,
 * and close the manager handle whenever it was opened.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ScriptedServiceManager.h"
#include "UnitServiceControl.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using KeyNameLength = ScriptedServiceManager::KeyNameLength;

TEST(LookupServiceKeyNameTest, AsksWithTheConnectRightAndRoomFor255Characters)
{
    ScriptedServiceManager scm;
    // 0x1 in the call text is SC_MANAGER_CONNECT, the only right this lookup is granted.
    scm.grantManagerRights(SC_MANAGER_CONNECT);
    scm.add("Spooler", "Print Queue");

    // The machine name reaches OpenSCManagerA unchanged.
    EXPECT_EQ(LookupServiceKeyName("\\\\PRINTHOST", "Print Queue", scm), "Spooler");

    EXPECT_THAT(scm.calls(),
                ElementsAre("OpenSCManagerA(\"\\\\PRINTHOST\", null, 0x1) -> #1",
                            "GetServiceKeyNameA(#1, \"Print Queue\", length 255) -> ok",
                            "CloseServiceHandle(#1)"));
    EXPECT_EQ(scm.openHandleCount(), 0u);
}

TEST(LookupServiceKeyNameTest, ReturnsKeyNamesThatFitWholeAndNoneThatDoNot)
{
    struct Case {
        std::size_t keyLength;
        bool fits;
    };
    // The room offered holds 254 characters and the terminating zero.
    const Case cases[] = {{1, true}, {254, true}, {255, false}, {300, false}};
    // The scripted manager either reports the name's length or leaves it as passed, and neither
    // reply may change the result.
    for (KeyNameLength reply : {KeyNameLength::NameLength, KeyNameLength::LeftUnchanged}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("key of " + std::to_string(c.keyLength) + " characters, length " +
                         (reply == KeyNameLength::NameLength ? "reported" : "left unchanged"));
            ScriptedServiceManager scm;
            scm.answerKeyNameLength(reply);
            const std::string keyName(c.keyLength, 'k');
            scm.add(keyName, "Long Named Service");

            EXPECT_EQ(LookupServiceKeyName("", "Long Named Service", scm),
                      c.fits ? keyName : std::string());
            EXPECT_THAT(scm.closedHandles(), ElementsAre(1));
        }
    }
}

TEST(LookupServiceKeyNameTest, ReturnsNothingForADisplayNameNoServiceHas)
{
    // An empty display name is handled like an unknown one: an empty result, the handle closed,
    // and no misuse.
    for (const char* displayName : {"", "No Such Service"}) {
        SCOPED_TRACE(std::string("display name \"") + displayName + "\"");
        ScriptedServiceManager scm;
        scm.add("Spooler", "Print Queue");

        EXPECT_EQ(LookupServiceKeyName("", displayName, scm), "");
        EXPECT_THAT(scm.closedHandles(), ElementsAre(1));
        EXPECT_THAT(scm.misuses(), IsEmpty());
    }
}

TEST(LookupServiceKeyNameTest, ReturnsNothingWhenTheManagerCannotBeOpened)
{
    ScriptedServiceManager scm;
    // With no rights the manager will not open, so no lookup is made and nothing is left open.
    scm.grantManagerRights(0);
    scm.add("Spooler", "Print Queue");

    EXPECT_EQ(LookupServiceKeyName("", "Print Queue", scm), "");
    EXPECT_EQ(scm.countCalls("GetServiceKeyNameA"), 0u);
    EXPECT_EQ(scm.openHandleCount(), 0u);
}

} // namespace
