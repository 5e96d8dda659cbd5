#include "VeskTest.h"

#include <cstdio>

#include "Polling.h"

namespace {

constexpr char kFinishedList[] = "Finished updting list.";
constexpr char kSelectionLineStart[] = " Service = ";

} // namespace

std::string SelectionLine(const std::string& keyName, DWORD state)
{
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08lX", static_cast<unsigned long>(state));
    return SelectionLinePrefix(keyName) + "0x" + digits + "]";
}

std::string SelectionLinePrefix(const std::string& keyName)
{
    return kSelectionLineStart + keyName + " [state = ";
}

std::string UniqueDisplayName(const std::string& stem)
{
    static unsigned sequence = 0;
    return "Vesk e2e " + stem + " " + std::to_string(::GetCurrentProcessId()) + "." +
           std::to_string(sequence++);
}

void VeskTest::StartVesk()
{
    process_.emplace(VeskProcess::StartSuspended());
    statusLog_.emplace(process_->Id(), process_->UiThreadId());
    process_->Resume();
    HWND mainWindow = nullptr;
    ASSERT_TRUE(process_->WaitForMainWindow(kE2eTimeoutMs, mainWindow));
    window_.emplace(mainWindow, process_->Handle());
    std::size_t listed = 0;
    ASSERT_TRUE(statusLog_->WaitForText(kFinishedList, 0, kE2eTimeoutMs, &listed));
    // The list's first paint puts the selected row's line on the status bar: from then on
    // the window rests until someone acts.
    ASSERT_TRUE(statusLog_->WaitForTextStartingWith(kSelectionLineStart, listed + 1,
                                                    kE2eTimeoutMs));
}

void VeskTest::TearDown()
{
    if (process_ && process_->Running()) {
        EXPECT_TRUE(process_->Close(kE2eTimeoutMs));
    }
}

void VeskTest::SelectService(const std::string& displayName, const std::string& keyName)
{
    const int item = window().FindItem(displayName);
    ASSERT_GE(item, 0) << "Vesk does not list \"" << displayName << "\"";
    window().SelectItem(item);
    std::string shown;
    const bool named = PollUntil(
        [&] {
            shown = window().StatusText();
            return shown.rfind(SelectionLinePrefix(keyName), 0) == 0;
        },
        kE2eTimeoutMs);
    ASSERT_TRUE(named) << "after selecting \"" << displayName << "\" the status line shows \""
                       << shown << "\"";
}
