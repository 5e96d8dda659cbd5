/*
 * End-to-end tests that Vesk runs as one copy at a time. A second copy started while the first
 * runs must end within five seconds without showing a window, and must leave the first's window,
 * caption and status texts unchanged. Once the first has closed, the next copy must start
 * normally.
 */
#include <windows.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "Polling.h"
#include "VeskTest.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Starting any process under Wine takes a good part of a second; a copy that waited for
// anything, such as its window, would take longer.
constexpr DWORD kSecondCopyLifetimeLimitMs = 5000;

} // namespace

using SingleInstanceTest = VeskTest;

TEST_F(SingleInstanceTest, ASecondCopyEndsAtOnceWithoutAWindowAndLeavesTheFirstAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(StartVesk());
    const HWND first = window().Handle();
    const std::string caption = window().Caption();
    const std::vector<std::string> textsBefore = statusLog().Texts();

    const VeskProcess second = VeskProcess::Start();
    std::vector<HWND> secondShowed;
    // The result is ignored; WaitForExit below decides. Visible windows are collected on every
    // poll, without duplicates, so one shown only briefly is still caught.
    PollUntil(
        [&] {
            for (HWND hwnd : second.VisibleWindows()) {
                if (std::find(secondShowed.begin(), secondShowed.end(), hwnd) ==
                    secondShowed.end())
                    secondShowed.push_back(hwnd);
            }
            return !second.Running();
        },
        kSecondCopyLifetimeLimitMs);

    EXPECT_TRUE(second.WaitForExit(0, 0))
        << "a second copy ends within " << kSecondCopyLifetimeLimitMs << " ms of its start";
    EXPECT_THAT(secondShowed, IsEmpty()) << "the second copy showed a window";
    // Exactly one main window remains: the first copy's.
    EXPECT_THAT(VeskMainWindows(), ElementsAre(first));
    EXPECT_TRUE(::IsWindowVisible(first));
    EXPECT_EQ(window().Caption(), caption);
    EXPECT_EQ(statusLog().Texts(), textsBefore) << "the first copy reacted to the second";
}

TEST_F(SingleInstanceTest, ANextCopyStartsNormallyOnceTheFirstHasEnded)
{
    ASSERT_NO_FATAL_FAILURE(StartVesk());
    ASSERT_TRUE(process().Close(kE2eTimeoutMs));
    // Confirms the first copy is gone, so the next start is not a second copy.
    ASSERT_THAT(VeskMainWindows(), IsEmpty());

    ASSERT_NO_FATAL_FAILURE(StartVesk());
    EXPECT_THAT(VeskMainWindows(), ElementsAre(window().Handle()));
    EXPECT_TRUE(::IsWindowVisible(window().Handle()));
}
