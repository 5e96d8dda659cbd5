#include <windows.h>

#include <gmock/gmock.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "PersonInput.h"
#include "Polling.h"
#include "TestServices.h"
#include "VeskTest.h"
#include "WineProcesses.h"

using testing::Contains;
using testing::IsEmpty;

namespace {

// "Promptly": the wait's next second, the end of the command, and Wine taking a GUI
// process down.
constexpr DWORD kPromptCloseMs = 5000;

// A 2-second hint makes the bar's maximum 2.
constexpr char kPendingForever[] = "--start-pending-ms forever --wait-hint 2000";
constexpr int kBarMaximum = 2;

constexpr char kCrashHandler[] = "winedbg.exe";

enum class Way { CloseBox, AltF4 };

struct CloseCase {
    const char* name;
    Way way;
    bool aboutBoxOpen;
    bool duringWait;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

} // namespace

// A person ends Vesk with the caption's close box or Alt+F4, whatever the window is busy
// with: the program ends at once with exit code 0, and an open about box goes with it.
class ClosingTest : public VeskTest, public testing::WithParamInterface<CloseCase> {
protected:
    RegisteredService pending{UniqueDisplayName("close"), kPendingForever};
};

TEST_P(ClosingTest, EndsVeskPromptlyAndCleanly)
{
    const CloseCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartVesk());
    // The caption does not move, and while a start waits, every question about it takes a
    // second.
    const POINT closeBox = window().CloseBoxPoint();
    const std::vector<DWORD> crashHandlersBefore = ProcessesNamed(kCrashHandler);
    std::size_t clickAt = 0;
    if (c.duringWait) {
        ASSERT_NO_FATAL_FAILURE(StartWaitingOn(pending, kBarMaximum, clickAt));
    }
    HWND aboutBox = nullptr;
    if (c.aboutBoxOpen) {
        ASSERT_NO_FATAL_FAILURE(OpenAboutBox(aboutBox));
    }

    if (c.way == Way::CloseBox) {
        person::ClickAt(closeBox);
    } else {
        // Alt+F4 goes to the active window: a person clicks the main window first, where
        // the click does nothing else.
        person::ClickAt(window().StatusBarPoint());
        ASSERT_TRUE(PollUntil(
            [&] {
                return ::GetForegroundWindow() == window().Handle() &&
                       window().ListHasKeyboardFocus();
            },
            kE2eTimeoutMs))
            << "the main window never became the active one";
        person::PressKey(VK_F4, {VK_MENU});
    }

    EXPECT_TRUE(process().WaitForExit(kPromptCloseMs, 0));
    EXPECT_THAT(VeskMainWindows(), IsEmpty());
    EXPECT_EQ(ProcessesNamed(kCrashHandler), crashHandlersBefore) << "Vesk crashed";
    if (c.duringWait) {
        // The start gives up its wait at the next second without asking the service again,
        // so it fails whatever the service does meanwhile, and a failed start refreshes
        // nothing (the window tests show the list is not asked for again).
        EXPECT_THAT(TextsFrom(clickAt), Contains(pending.KeyName() + " failed to start."));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClosingTest,
    testing::Values(CloseCase{"CloseBox", Way::CloseBox, false, false},
                    CloseCase{"CloseBoxWithTheAboutBoxOpen", Way::CloseBox, true, false},
                    CloseCase{"CloseBoxDuringAWait", Way::CloseBox, false, true},
                    CloseCase{"CloseBoxWithTheAboutBoxOpenDuringAWait", Way::CloseBox, true, true},
                    CloseCase{"AltF4WithTheAboutBoxOpen", Way::AltF4, true, false},
                    CloseCase{"AltF4WithTheAboutBoxOpenDuringAWait", Way::AltF4, true, true}),
    [](const auto& info) { return std::string(info.param.name); });
