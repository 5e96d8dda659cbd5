/*
 * Implements VeskWindow by finding the main window's toolbar, status bar, list view, column
 * header, wait panel and the panel's progress bar once, in the constructor, and then reading them
 * with messages sent under a timeout. A message whose answer is a structure or a text goes through
 * a RemoteBuffer in Vesk's process, because a pointer into this process means nothing there: the
 * request is written into the buffer, the message carries the buffer's address, and the answer is
 * read back from it. Places to click are worked out in the list's client coordinates and turned
 * into screen coordinates last. Clicks and wheel turns go through person:: input, never through
 * messages.
 */
#include "VeskWindow.h"

#include <commctrl.h>

#include <cstdio>
#include <stdexcept>

#include "PersonInput.h"
#include "Polling.h"
#include "RemoteBuffer.h"

namespace {

// Window class of the wait panel under the main window; the progress bar is looked up inside it,
// not in the main window.
constexpr char kPanelClass[] = "VeskPanel";
// Every message sent through Send gives up and throws after this long; ClickItem also waits this
// long for the list to scroll.
constexpr UINT kAnswerTimeoutMs = 5000;
// Capacity in characters of each text buffer (caption, item text, status text); a status text this
// long or longer throws rather than being cut short.
constexpr int kTextChars = 512;
// A click on a row lands this far into its first column, clear of the grid lines.
constexpr int kIntoRowPx = 30;
// Empty space thinner than this is too close to the last row to click with confidence.
constexpr int kLeastEmptySpacePx = 6;
// The caption's buttons all lie within this distance of the frame's right edge.
constexpr int kCaptionButtonsSpanPx = 120;
// A list of a few thousand rows scrolls into view within this many turns of the wheel.
constexpr int kMostWheelTurns = 1000;

// FindWindowExA with a null child-after searches only the direct children and returns the first of
// this class.
HWND FindChild(HWND parent, const char* className)
{
    const HWND child = ::FindWindowExA(parent, nullptr, className, nullptr);
    if (!child)
        throw std::runtime_error(std::string("Vesk's window has no ") + className + " control");
    return child;
}

// Integer midpoint, rounded toward zero: left 10 and right 15 give 12.
POINT CentreOf(const RECT& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Converts the copy taken by value and returns it, leaving the caller's point alone.
POINT OnScreen(HWND hwnd, POINT client)
{
    ::ClientToScreen(hwnd, &client);
    return client;
}

// The rectangle is in screen coordinates, so points taken from it need no further conversion.
RECT WindowRectOf(HWND hwnd)
{
    RECT rect{};
    if (!::GetWindowRect(hwnd, &rect))
        throw std::runtime_error("GetWindowRect failed with error " +
                                 std::to_string(::GetLastError()));
    return rect;
}

} // namespace

// GetWindowRect already gives screen coordinates, so the centre can be clicked as it is.
POINT OkButtonPoint(HWND dialog)
{
    const HWND ok = ::GetDlgItem(dialog, IDOK);
    if (!ok)
        throw std::runtime_error("the dialog has no OK button");
    return CentreOf(WindowRectOf(ok));
}

// Prints the row as {"name", "state"}, which is how gtest shows ListRow values in failed
// comparisons.
std::ostream& operator<<(std::ostream& out, const ListRow& row)
{
    return out << "{\"" << row.displayName << "\", \"" << row.stateText << "\"}";
}

// Members initialise in their declaration order, so list_ is set before header_ asks it for its
// header, and panel_ before progress_ is looked up inside it.
VeskWindow::VeskWindow(HWND mainWindow, HANDLE process)
    : main_(mainWindow),
      process_(process),
      toolbar_(FindChild(mainWindow, TOOLBARCLASSNAMEA)),
      statusBar_(FindChild(mainWindow, STATUSCLASSNAMEA)),
      list_(FindChild(mainWindow, WC_LISTVIEWA)),
      header_(reinterpret_cast<HWND>(Send(list_, LVM_GETHEADER, 0, 0))),
      panel_(FindChild(mainWindow, kPanelClass)),
      progress_(FindChild(panel_, PROGRESS_CLASSA))
{
    // The count must equal the four ToolbarButton values, so each enum value can stand for a
    // position.
    const int buttons = int(Send(toolbar_, TB_BUTTONCOUNT, 0, 0));
    if (buttons != int(commandIds_.size()))
        throw std::runtime_error("the toolbar has " + std::to_string(buttons) + " buttons");
    // One remote buffer is reused for every button, each TB_GETBUTTON overwriting it.
    const RemoteBuffer button(process_, sizeof(TBBUTTON));
    for (int index = 0; index < buttons; ++index) {
        if (!Send(toolbar_, TB_GETBUTTON, WPARAM(index), button.At()))
            throw std::runtime_error("TB_GETBUTTON " + std::to_string(index) + " failed");
        // Command ids are kept per position because TB_ISBUTTONENABLED takes a command id, while
        // TB_GETITEMRECT in ButtonPoint takes the position itself.
        commandIds_[size_t(index)] = button.ReadValue<TBBUTTON>(0).idCommand;
    }
}

// A timed-out or failed send throws with the message number in hex and the last error; the answer
// is returned as is, without checking its meaning.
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

// The text in the list's own answer to LVM_GETITEMTEXTA or LVM_GETITEMTEXTW, read through a
// buffer in Vesk's process.
template <typename Item, typename Char>
std::basic_string<Char> VeskWindow::ItemTextAs(UINT message, int item, int column) const
{
    const RemoteBuffer remote(process_, sizeof(Item) + kTextChars * sizeof(Char));
    Item request{};
    request.iSubItem = column;
    request.pszText = reinterpret_cast<Char*>(remote.At(sizeof(Item)));
    request.cchTextMax = kTextChars;
    remote.WriteValue(0, request);
    const LRESULT length = Send(list_, message, WPARAM(item), remote.At());
    std::basic_string<Char> text(size_t(length), Char{});
    remote.Read(sizeof(Item), text.data(), text.size() * sizeof(Char));
    return text;
}

std::string VeskWindow::ItemText(int item, int column) const
{
    return ItemTextAs<LVITEMA, char>(LVM_GETITEMTEXTA, item, column);
}

std::wstring VeskWindow::WideItemText(int item, int column) const
{
    return ItemTextAs<LVITEMW, wchar_t>(LVM_GETITEMTEXTW, item, column);
}

// The wide message gets the list's own Unicode text, so no conversion through either process's
// code page takes place.
std::vector<std::wstring> VeskWindow::ShownNames() const
{
    std::vector<std::wstring> names;
    const int count = ItemCount();
    for (int item = 0; item < count; ++item)
        names.push_back(WideItemText(item, 0));
    return names;
}

// Returns the first match; -1 when nothing matches or the list is empty.
int VeskWindow::FindShownItem(const std::wstring& displayName) const
{
    const std::vector<std::wstring> names = ShownNames();
    for (size_t item = 0; item < names.size(); ++item) {
        if (names[item] == displayName)
            return int(item);
    }
    return -1;
}

// Each row costs two item-text messages (columns 0 and 1), each with its own remote buffer.
std::vector<ListRow> VeskWindow::Rows() const
{
    std::vector<ListRow> rows;
    const int count = ItemCount();
    for (int item = 0; item < count; ++item)
        rows.push_back({ItemText(item, 0), ItemText(item, 1)});
    return rows;
}

// Compares the ANSI text exactly; the first match wins.
int VeskWindow::FindItem(const std::string& displayName) const
{
    const int count = ItemCount();
    for (int item = 0; item < count; ++item) {
        if (ItemText(item, 0) == displayName)
            return item;
    }
    return -1;
}

// Searching from -1 with LVNI_SELECTED starts before the first item, so the answer is the lowest
// selected item, or -1.
int VeskWindow::SelectedItem() const
{
    return int(Send(list_, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
}

int VeskWindow::SelectedCount() const { return int(Send(list_, LVM_GETSELECTEDCOUNT, 0, 0)); }

// Asks for the focus of Vesk's GUI thread, since focus is per thread; a failed query counts as not
// focused.
bool VeskWindow::ListHasKeyboardFocus() const
{
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(main_, nullptr), &thread) &&
           thread.hwndFocus == list_;
}

// For LVM_GETITEMRECT the list reads the wanted part from the rectangle's left field, so
// LVIR_BOUNDS is written there first; the answer is in the list's client coordinates.
RECT VeskWindow::ItemBounds(int item) const
{
    const RemoteBuffer remote(process_, sizeof(RECT));
    remote.WriteValue(0, RECT{LVIR_BOUNDS, 0, 0, 0});
    if (!Send(list_, LVM_GETITEMRECT, WPARAM(item), remote.At()))
        throw std::runtime_error("the list has no item " + std::to_string(item));
    return remote.ReadValue<RECT>(0);
}

// The header's screen rectangle, mapped as two points into the list's client coordinates, gives
// its bottom as the top of the rows: a header bottom of 24 makes the row area start at 24.
RECT VeskWindow::RowArea() const
{
    RECT area{};
    ::GetClientRect(list_, &area);
    RECT header = WindowRectOf(header_);
    ::MapWindowPoints(nullptr, list_, reinterpret_cast<POINT*>(&header), 2);
    area.top = header.bottom;
    return area;
}

// Only a row wholly inside the row area counts; a row cut off at the top or bottom does not.
bool VeskWindow::Shown(const RECT& itemBounds) const
{
    const RECT area = RowArea();
    return itemBounds.top >= area.top && itemBounds.bottom <= area.bottom;
}

// The point sits kIntoRowPx right of the row's left edge and halfway down it, on the screen.
POINT VeskWindow::PointIn(const RECT& itemBounds) const
{
    return OnScreen(list_,
                    {itemBounds.left + kIntoRowPx, (itemBounds.top + itemBounds.bottom) / 2});
}

int VeskWindow::TopItem() const { return int(Send(list_, LVM_GETTOPINDEX, 0, 0)); }

// Does not scroll: an item outside the view throws, unlike ClickItem.
POINT VeskWindow::ItemPoint(int item) const
{
    const RECT bounds = ItemBounds(item);
    if (!Shown(bounds))
        throw std::runtime_error("item " + std::to_string(item) + " is scrolled out of view");
    return PointIn(bounds);
}

// While a start or stop waits, each question to the window takes up to a second: the loop
// asks as few as it can.
void VeskWindow::ClickItem(int item) const
{
    // The wheel turns over the middle of the rows, upward (1) when the item lies above the top
    // item and -1 otherwise; after each turn the loop waits for the top index to change before
    // measuring again, and gives up after kMostWheelTurns turns.
    RECT bounds = ItemBounds(item);
    for (int turns = 0; !Shown(bounds); ++turns) {
        if (turns == kMostWheelTurns)
            throw std::runtime_error("item " + std::to_string(item) + " never scrolled into view");
        const int top = TopItem();
        person::RollWheelAt(OnScreen(list_, CentreOf(RowArea())), item < top ? 1 : -1);
        if (!PollUntil([&] { return TopItem() != top; }, kAnswerTimeoutMs))
            throw std::runtime_error("the list did not scroll when the wheel turned");
        bounds = ItemBounds(item);
    }
    person::ClickAt(PointIn(bounds));
}

// The rows end at the last item's bottom, or at the top of the row area when the list is empty;
// with rows ending at 200 and the area at 300, the click lands at 250.
POINT VeskWindow::PointBelowRows() const
{
    const RECT area = RowArea();
    const int count = ItemCount();
    const LONG rowsEnd = count > 0 ? ItemBounds(count - 1).bottom : area.top;
    // A list scrolled so that its last row reaches past the area's bottom gives a negative gap
    // here and throws too.
    if (area.bottom - rowsEnd < kLeastEmptySpacePx)
        throw std::runtime_error("the rows fill the list: no empty space below them");
    return OnScreen(list_, {area.left + kIntoRowPx, (rowsEnd + area.bottom) / 2});
}

POINT VeskWindow::StatusBarPoint() const { return CentreOf(WindowRectOf(statusBar_)); }

// The search runs along the caption's middle line, sizing frame plus half a caption height below
// the frame's top, in screen coordinates as WM_NCHITTEST expects.
POINT VeskWindow::CloseBoxPoint() const
{
    const RECT frame = Frame();
    const LONG y =
        frame.top + ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYCAPTION) / 2;
    LONG right = -1;
    // Scanning leftward from the right edge, the first HTCLOSE answer is the box's right end and
    // the first later miss lies just left of it: HTCLOSE on 980 to 1000 gives a miss at 979 and
    // the point 990. A run that lasts to the end of the scan throws.
    for (LONG x = frame.right - 1; x > frame.right - kCaptionButtonsSpanPx; --x) {
        const bool onCloseBox = Send(main_, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE;
        if (onCloseBox && right < 0)
            right = x;
        else if (!onCloseBox && right >= 0)
            return {(x + 1 + right) / 2, y};
    }
    throw std::runtime_error("no point of the caption answers HTCLOSE");
}

// Any hitTest other than HTTOP scans from the bottom edge upward; the first point answering
// hitTest is returned, at the frame's horizontal middle.
POINT VeskWindow::BorderPoint(LRESULT hitTest) const
{
    const RECT frame = Frame();
    const LONG x = (frame.left + frame.right) / 2;
    const LONG depth = ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYCAPTION);
    for (LONG inward = 0; inward < depth; ++inward) {
        const LONG y = hitTest == HTTOP ? frame.top + inward : frame.bottom - 1 - inward;
        if (Send(main_, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == hitTest)
            return {x, y};
    }
    throw std::runtime_error("no point of the border answers " + std::to_string(hitTest));
}

std::string VeskWindow::StatusText() const
{
    // Wine answers the simple-mode text at part 0, not at SB_SIMPLEID.
    const RemoteBuffer remote(process_, kTextChars);
    // The low word holds the length and the high word the drawing type; the length must leave room
    // for the terminator SB_GETTEXTA writes.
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

// The enum value is passed as the button's position, which TB_GETITEMRECT takes.
POINT VeskWindow::ButtonPoint(ToolbarButton button) const
{
    const RemoteBuffer remote(process_, sizeof(RECT));
    if (!Send(toolbar_, TB_GETITEMRECT, WPARAM(button), remote.At()))
        throw std::runtime_error("TB_GETITEMRECT " + std::to_string(int(button)) + " failed");
    return OnScreen(toolbar_, CentreOf(remote.ReadValue<RECT>(0)));
}

void VeskWindow::Click(ToolbarButton button) const { person::ClickAt(ButtonPoint(button)); }

// IsWindowVisible is true only when the panel and all its ancestors are visible.
bool VeskWindow::WaitPanelVisible() const { return ::IsWindowVisible(panel_) != FALSE; }

int VeskWindow::ProgressMaximum() const
{
    // With wParam FALSE and no structure, PBM_GETRANGE answers the high limit directly, so no
    // remote buffer is needed.
    return int(Send(progress_, PBM_GETRANGE, FALSE, 0));
}
