/*
 * Records every text the hooked thread sets on a status bar by owning the shared log that the hook
 * DLL writes into, then reads it back for tests. The constructor creates the log for the target
 * process, maps a read-only view and installs the hook, in that order, so the log exists before
 * any hooked message can write to it. Texts takes a snapshot of the finished slots. WaitFor polls
 * that snapshot until a predicate matches at or after a start position, and the two public waits
 * differ only in their predicate and in the description that failure messages use.
 */
#include "StatusTextRecorder.h"

#include <stdexcept>

#include "Polling.h"
#include "StatusTextHook.h"

namespace {

// Builds the message from the thread's last Win32 error, so callers create it right after the call
// that failed.
std::runtime_error Failure(const std::string& what)
{
    return std::runtime_error(what + " failed with error " + std::to_string(::GetLastError()));
}

// The texts one per line, numbered and quoted, for failure messages.
std::string DescribeTexts(const std::vector<std::string>& texts)
{
    std::string description;
    for (std::size_t i = 0; i < texts.size(); ++i)
        description += "  #" + std::to_string(i) + " \"" + texts[i] + "\"\n";
    // An empty list reads "(none)", so a failure message never ends blank; {"a","b"} gives two
    // lines, #0 "a" and #1 "b".
    return texts.empty() ? "  (none)\n" : description;
}

} // namespace

StatusTextRecorder::StatusTextRecorder(DWORD processId, DWORD threadId)
{
    // The hook looks for the log under this same name, which is derived from the process id.
    const std::string name = status_log::MappingName(processId);
    // A fresh pagefile-backed mapping starts zeroed: no slot claimed, none complete.
    mapping_.reset(::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(status_log::Block), name.c_str()));
    if (!mapping_)
        throw Failure("CreateFileMappingA(\"" + name + "\")");
    // After a success this error means an existing mapping was opened instead of a fresh zeroed
    // one, and its slots could hold texts that are not this run's.
    if (::GetLastError() == ERROR_ALREADY_EXISTS)
        throw std::runtime_error("the status log \"" + name + "\" exists already");
    // The view is read-only because this side only reads the log.
    view_.reset(static_cast<status_log::Block*>(
        ::MapViewOfFile(mapping_.get(), FILE_MAP_READ, 0, 0, sizeof(status_log::Block))));
    if (!view_)
        throw Failure("MapViewOfFile");
    // The hook goes in last, once the log exists, so the first hooked text already has somewhere
    // to land.
    hook_.reset(InstallStatusTextHook(threadId));
    if (!hook_)
        throw Failure("InstallStatusTextHook(" + std::to_string(threadId) + ")");
}

// Members are released in reverse order of declaration: the hook is removed first, then the view
// is unmapped, then the mapping is closed.
StatusTextRecorder::~StatusTextRecorder() = default;

std::vector<std::string> StatusTextRecorder::Texts() const
{
    const status_log::Block& block = *view_.get();
    // The count is read once, so the overflow check and the loop use the same value.
    const LONG claimed = block.claimed;
    if (claimed > status_log::kCapacity)
        throw std::runtime_error("the status log overflowed: " + std::to_string(claimed) +
                                 " texts for " + std::to_string(status_log::kCapacity) +
                                 " slots");
    std::vector<std::string> texts;
    // Reading stops at the first slot not yet marked complete, so that text and any after it wait
    // for a later call; claimed 3 with slot 1 unfinished yields only slot 0.
    for (LONG slot = 0; slot < claimed && block.entries[slot].complete; ++slot)
        texts.emplace_back(block.entries[slot].text);
    return texts;
}

::testing::AssertionResult StatusTextRecorder::WaitForText(const std::string& text,
                                                           std::size_t from, DWORD timeoutMs,
                                                           std::size_t* position) const
{
    return WaitFor([&](const std::string& candidate) { return candidate == text; },
                   "\"" + text + "\"", from, timeoutMs, position);
}

::testing::AssertionResult StatusTextRecorder::WaitForTextStartingWith(
    const std::string& prefix, std::size_t from, DWORD timeoutMs, std::size_t* position) const
{
    // rfind at position 0 tests only for a leading match; an empty prefix matches any text.
    return WaitFor(
        [&](const std::string& candidate) { return candidate.rfind(prefix, 0) == 0; },
        "a text starting with \"" + prefix + "\"", from, timeoutMs, position);
}

::testing::AssertionResult StatusTextRecorder::WaitFor(
    const std::function<bool(const std::string&)>& matches, const std::string& description,
    std::size_t from, DWORD timeoutMs, std::size_t* position) const
{
    // Kept outside the poll so the failure message can show the last snapshot.
    std::vector<std::string> texts;
    const bool found = PollUntil(
        [&] {
            texts = Texts();
            // If from lies past the end, nothing matches and polling goes on; the first match
            // wins, and position is written only on success.
            for (std::size_t i = from; i < texts.size(); ++i) {
                if (matches(texts[i])) {
                    if (position)
                        *position = i;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    if (found)
        return ::testing::AssertionSuccess();
    // The message lists every recorded text, including those before from.
    return ::testing::AssertionFailure()
           << "the status line was not set to " << description << " (from text #" << from
           << " on) within " << timeoutMs << " ms; texts set:\n"
           << DescribeTexts(texts);
}
