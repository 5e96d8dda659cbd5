#include "VeskWindow.h"

#include <commctrl.h>

#include <cstdio>
#include <stdexcept>

#include "RemoteBuffer.h"

namespace {

constexpr char kPanelClass[] = "VeskPanel";
constexpr UINT kAnswerTimeoutMs = 5000;
constexpr int kTextChars = 512;

HWND FindChild(HWND parent, const char* className)
{
    const HWND child = ::FindWindowExA(parent, nullptr, className, nullptr);
    if (!child)
        throw std::runtime_error(std::string("Vesk's window has no ") + className + " control");
    return child;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const ListRow& row)
{
    return out << "{\"" << row.displayName << "\", \"" << row.stateText << "\"}";
}

VeskWindow::VeskWindow(HWND mainWindow, HANDLE process)
    : main_(mainWindow),
      process_(process),
      toolbar_(FindChild(mainWindow, TOOLBARCLASSNAMEA)),
      statusBar_(FindChild(mainWindow, STATUSCLASSNAMEA)),
      list_(FindChild(mainWindow, WC_LISTVIEWA)),
      panel_(FindChild(mainWindow, kPanelClass)),
      progress_(FindChild(panel_, PROGRESS_CLASSA))
{
    const int buttons = int(Send(toolbar_, TB_BUTTONCOUNT, 0, 0));
    if (buttons != int(commandIds_.size()))
        throw std::runtime_error("the toolbar has " + std::to_string(buttons) + " buttons");
    const RemoteBuffer button(process_, sizeof(TBBUTTON));
    for (int index = 0; index < buttons; ++index) {
        if (!Send(toolbar_, TB_GETBUTTON, WPARAM(index), button.At()))
            throw std::runtime_error("TB_GETBUTTON " + std::to_string(index) + " failed");
        commandIds_[size_t(index)] = button.ReadValue<TBBUTTON>(0).idCommand;
    }
}

LRESULT VeskWindow::Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const
{
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutA(hwnd, message, wParam, lParam, SMTO_NORMAL, kAnswerTimeoutMs,
                               &result)) {
        char number[16];
        std::snprintf(number, sizeof number, "0x%04X", message);
        throw std::runtime_error(std::string("Vesk did not answer message ") + number +
                                 " within " + std::to_string(kAnswerTimeoutMs) +
                                 " ms (error " + std::to_string(::GetLastError()) + ")");
    }
    return LRESULT(result);
}

std::string VeskWindow::Caption() const
{
    char caption[kTextChars] = {};
    ::GetWindowTextA(main_, caption, sizeof caption);
    return caption;
}

RECT VeskWindow::Frame() const
{
    RECT frame{};
    ::GetWindowRect(main_, &frame);
    return frame;
}

int VeskWindow::ItemCount() const { return int(Send(list_, LVM_GETITEMCOUNT, 0, 0)); }

std::string VeskWindow::ItemText(int item, int column) const
{
    const RemoteBuffer remote(process_, sizeof(LVITEMA) + kTextChars);
    LVITEMA request{};
    request.iSubItem = column;
    request.pszText = reinterpret_cast<char*>(remote.At(sizeof(LVITEMA)));
    request.cchTextMax = kTextChars;
    remote.WriteValue(0, request);
    const LRESULT length = Send(list_, LVM_GETITEMTEXTA, WPARAM(item), remote.At());
    std::string text(size_t(length), '\0');
    remote.Read(sizeof(LVITEMA), text.data(), text.size());
    return text;
}

std::vector<ListRow> VeskWindow::Rows() const
{
    std::vector<ListRow> rows;
    const int count = ItemCount();
    for (int item = 0; item < count; ++item)
        rows.push_back({ItemText(item, 0), ItemText(item, 1)});
    return rows;
}

int VeskWindow::FindItem(const std::string& displayName) const
{
    const int count = ItemCount();
    for (int item = 0; item < count; ++item) {
        if (ItemText(item, 0) == displayName)
            return item;
    }
    return -1;
}

void VeskWindow::SelectItem(int item) const
{
    const RemoteBuffer remote(process_, sizeof(LVITEMA));
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    remote.WriteValue(0, state);
    if (!Send(list_, LVM_SETITEMSTATE, WPARAM(item), remote.At()))
        throw std::runtime_error("LVM_SETITEMSTATE for item " + std::to_string(item) +
                                 " failed");
    Send(list_, LVM_ENSUREVISIBLE, WPARAM(item), FALSE);
}

std::string VeskWindow::StatusText() const
{
    // Wine answers the simple-mode text at part 0, not at SB_SIMPLEID.
    const RemoteBuffer remote(process_, kTextChars);
    const LRESULT length = LOWORD(Send(statusBar_, SB_GETTEXTLENGTHA, 0, 0));
    if (length >= kTextChars)
        throw std::runtime_error("the status text is " + std::to_string(length) + " long");
    Send(statusBar_, SB_GETTEXTA, 0, remote.At());
    std::string text(size_t(length), '\0');
    remote.Read(0, text.data(), text.size());
    return text;
}

bool VeskWindow::ButtonEnabled(ToolbarButton button) const
{
    return Send(toolbar_, TB_ISBUTTONENABLED, WPARAM(commandIds_[size_t(button)]), 0) != 0;
}

void VeskWindow::Click(ToolbarButton button) const
{
    const int id = commandIds_[size_t(button)];
    if (!::PostMessageA(main_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(toolbar_)))
        throw std::runtime_error("posting the click failed with error " +
                                 std::to_string(::GetLastError()));
}

bool VeskWindow::WaitPanelVisible() const { return ::IsWindowVisible(panel_) != FALSE; }

int VeskWindow::ProgressMaximum() const
{
    return int(Send(progress_, PBM_GETRANGE, FALSE, 0));
}
