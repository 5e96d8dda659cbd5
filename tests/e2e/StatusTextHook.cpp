// Runs inside Vesk: the system calls RecordStatusText on Vesk's UI thread before each
// message sent to one of its windows reaches that window.
#include "StatusTextHook.h"

#include <commctrl.h>

#include <cstring>

#include "StatusLogLayout.h"

namespace {

// The log of this process, opened the first time there is something to write, so the test
// may create it after installing the hook; kept open until the DLL unloads.
class LogView {
public:
    ~LogView()
    {
        if (block_)
            ::UnmapViewOfFile(block_);
        if (mapping_)
            ::CloseHandle(mapping_);
    }

    status_log::Block* block()
    {
        if (!block_)
            Open();
        return block_;
    }

private:
    void Open()
    {
        const std::string name = status_log::MappingName(::GetCurrentProcessId());
        mapping_ = ::OpenFileMappingA(FILE_MAP_WRITE, FALSE, name.c_str());
        if (!mapping_)
            return;
        block_ = static_cast<status_log::Block*>(
            ::MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, sizeof(status_log::Block)));
        if (!block_) {
            ::CloseHandle(mapping_);
            mapping_ = nullptr;
        }
    }

    HANDLE mapping_ = nullptr;
    status_log::Block* block_ = nullptr;
};

LogView logView;

bool IsStatusBar(HWND hwnd)
{
    char className[64] = {};
    ::GetClassNameA(hwnd, className, sizeof className);
    return ::lstrcmpiA(className, STATUSCLASSNAMEA) == 0;
}

void Append(const char* text)
{
    status_log::Block* block = logView.block();
    if (!block)
        return;
    const LONG slot = ::InterlockedIncrement(&block->claimed) - 1;
    if (slot >= status_log::kCapacity)
        return;
    status_log::Entry& entry = block->entries[slot];
    ::lstrcpynA(entry.text, text, status_log::kTextChars);
    ::InterlockedExchange(&entry.complete, 1);
}

LRESULT CALLBACK RecordStatusText(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto& call = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        // An owner-drawn part carries a value of the owner's, not a text.
        if (call.message == SB_SETTEXTA && !(call.wParam & SBT_OWNERDRAW) && call.lParam &&
            IsStatusBar(call.hwnd))
            Append(reinterpret_cast<const char*>(call.lParam));
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

HHOOK InstallStatusTextHook(DWORD threadId)
{
    HMODULE self = nullptr;
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCSTR>(&RecordStatusText), &self))
        return nullptr;
    return ::SetWindowsHookExA(WH_CALLWNDPROC, RecordStatusText, self, threadId);
}
