// The about box has no owner window: while it is open the main window stays enabled and
// its list answers the mouse.

#include <windows.h>

#include <gtest/gtest.h>

#include "PersonInput.h"
#include "Polling.h"
#include "TestServices.h"
#include "VeskTest.h"

namespace {

using AboutBoxTest = VeskTest;

TEST_F(AboutBoxTest, TheListStaysUsableWhileTheBoxIsOpen)
{
    RegisteredService first(UniqueDisplayName("AboutFirst"));
    RegisteredService second(UniqueDisplayName("AboutSecond"));
    ASSERT_NO_FATAL_FAILURE(StartVesk());
    ASSERT_NO_FATAL_FAILURE(SelectService(first.DisplayName(), first.KeyName()));
    HWND aboutBox = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenAboutBox(aboutBox));

    EXPECT_TRUE(::IsWindowEnabled(window().Handle()));
    // A click on another row selects it while the box stays open.
    ASSERT_NO_FATAL_FAILURE(SelectService(second.DisplayName(), second.KeyName()));
    EXPECT_EQ(AboutBox(), aboutBox);

    person::ClickAt(OkButtonPoint(aboutBox));
    EXPECT_TRUE(PollUntil([&] { return AboutBox() == nullptr; }, kE2eTimeoutMs));
}

} // namespace
