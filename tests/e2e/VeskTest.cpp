/*
 * Gathers the steps Vesk tests share, built on the process, its status log and its main window.
 * StartVeskFrom fixes the order: start suspended, attach the recorder to the UI thread, resume,
 * find the main window, then wait in the log for the list to be filled and for the selection line
 * that follows. Later steps take the log's size before they act and wait only for texts recorded
 * after it, so texts left by earlier actions cannot satisfy a wait.
 */
#include "VeskTest.h"

#include <algorithm>
#include <cstdio>

#include "Polling.h"

namespace {

// Status texts are matched byte for byte against these, so they must stay exactly as Vesk sets
// them.
constexpr char kFinishedList[] = "Finished updting list.";
constexpr char kStarting[] = "Starting current service ....";
// The about box is recognised by this dialog class and its caption.
constexpr char kAboutBoxClass[] = "#32770";
constexpr char kAboutBoxCaption[] = "About this";
constexpr char kSelectionLineStart[] = " Service = ";

} // namespace

std::string SelectionLine(const std::string& keyName, DWORD state)
{
    // Eight hex digits plus the terminator; SERVICE_STOPPED (1) ends the line in "0x00000001]".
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
    // The process id and a counter keep names distinct across test programs run at once and within
    // one; stem "x", first call in process 42, gives "Vesk e2e x 42.0".
    return "Vesk e2e " + stem + " " + std::to_string(::GetCurrentProcessId()) + "." +
           std::to_string(sequence++);
}

void VeskTest::StartVesk() { StartVeskFrom(PathBesideThisExecutable("Vesk.exe")); }

void VeskTest::StartVeskFrom(const std::string& path)
{
    // Started suspended so the recorder hooks the UI thread before its first message; Resume comes
    // only after the recorder exists.
    process_.emplace(VeskProcess::StartSuspendedFrom(path));
    statusLog_.emplace(process_->Id(), process_->UiThreadId());
    process_->Resume();
    HWND mainWindow = nullptr;
    ASSERT_TRUE(process_->WaitForMainWindow(kE2eTimeoutMs, mainWindow));
    window_.emplace(mainWindow, process_->Handle());
    std::size_t listed = 0;
    // The position of the finished-list text makes the next wait accept only a selection line set
    // after it.
    ASSERT_TRUE(statusLog_->WaitForText(kFinishedList, 0, kE2eTimeoutMs, &listed));
    // The list's first paint puts the selected row's line on the status bar: from then on
    // the window rests until someone acts.
    ASSERT_TRUE(statusLog_->WaitForTextStartingWith(kSelectionLineStart, listed + 1,
                                                    kE2eTimeoutMs));
}

void VeskTest::TearDown()
{
    if (process_ && process_->Running()) {
        // Close expects exit code 0, so a run that ends badly fails the test here.
        EXPECT_TRUE(process_->Close(kE2eTimeoutMs));
    }
}

void VeskTest::SelectService(const std::string& displayName, const std::string& keyName)
{
    const int item = window().FindItem(displayName);
    ASSERT_GE(item, 0) << "Vesk does not list \"" << displayName << "\"";
    ASSERT_NO_FATAL_FAILURE(ClickAndSelect(item));
    std::string shown;
    const bool named = PollUntil(
        [&] {
            shown = window().StatusText();
            // Only the prefix is compared because the state part varies.
            return shown.rfind(SelectionLinePrefix(keyName), 0) == 0;
        },
        kE2eTimeoutMs);
    ASSERT_TRUE(named) << "after selecting \"" << displayName << "\" the status line shows \""
                       << shown << "\"";
}

// A click on the row already selected changes nothing a test could wait for, and the test
// would go on before the click had been taken: the selection first moves to another row.
void VeskTest::ClickAndSelect(int item)
{
    if (window().SelectedItem() == item) {
        // Needs at least two rows; with row 0 selected the detour goes through row 1.
        const int other = item == 0 ? 1 : 0;
        window().ClickItem(other);
        ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(other));
    }
    window().ClickItem(item);
    ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(item));
}

void VeskTest::WaitUntilSelected(int item)
{
    int selected = -1;
    int count = 0;
    const bool reached = PollUntil(
        [&] {
            selected = window().SelectedItem();
            count = window().SelectedCount();
            // The wait succeeds only when this item is selected and it is the only selected row.
            return selected == item && count == 1;
        },
        kE2eTimeoutMs);
    ASSERT_TRUE(reached) << "item " << item << " was never selected alone; " << count
                         << " selected, the first of them " << selected;
}

void VeskTest::RefreshList()
{
    // The position is taken before the click, so a finished-list text from an earlier refresh
    // cannot count.
    const std::size_t before = statusLog().Texts().size();
    window().Click(ToolbarButton::Refresh);
    std::size_t finished = 0;
    ASSERT_TRUE(statusLog().WaitForText(kFinishedList, before, kE2eTimeoutMs, &finished));
    ASSERT_TRUE(statusLog().WaitForTextStartingWith(kSelectionLineStart, finished + 1,
                                                    kE2eTimeoutMs));
}

void VeskTest::StartWaitingOn(const RegisteredService& service, int barMaximum,
                              std::size_t& clickAt)
{
    ASSERT_NO_FATAL_FAILURE(SelectService(service.DisplayName(), service.KeyName()));
    // The position is taken after selecting, so the starting text must come from this click.
    clickAt = statusLog().Texts().size();
    window().Click(ToolbarButton::Start);
    ASSERT_TRUE(statusLog().WaitForText(kStarting, clickAt, kE2eTimeoutMs));
    ASSERT_TRUE(PollUntil([&] { return window().WaitPanelVisible(); }, kE2eTimeoutMs))
        << "the wait panel never showed";
    ASSERT_TRUE(PollUntil([&] { return window().ProgressMaximum() == barMaximum; },
                          kE2eTimeoutMs))
        << "the bar never took the service's wait hint";
}

void VeskTest::OpenAboutBox(HWND& aboutBox)
{
    window().Click(ToolbarButton::About);
    // The assignment inside the poll leaves aboutBox holding the window that was found.
    ASSERT_TRUE(PollUntil([&] { return (aboutBox = AboutBox()) != nullptr; }, kE2eTimeoutMs))
        << "the about box never showed";
}

HWND VeskTest::AboutBox() const
{
    return process().VisibleWindow(kAboutBoxClass, kAboutBoxCaption);
}

std::vector<std::string> VeskTest::TextsFrom(std::size_t position) const
{
    const std::vector<std::string> texts = statusLog().Texts();
    // A position past the end is clamped to the size, giving an empty result.
    return {texts.begin() + std::ptrdiff_t(std::min(position, texts.size())), texts.end()};
}
