#pragma once

#include <windows.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

// The toolbar's buttons, in the order they stand.
enum class ToolbarButton { Start = 0, Stop = 1, Refresh = 2, About = 3 };

// One row of Vesk's service list as it shows it.
struct ListRow {
    std::string displayName;
    std::string stateText;
    bool operator==(const ListRow&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ListRow& row);

// Drives a running Vesk's main window from outside its process, as a user would, and reads
// what it shows. Clicks go through the platform's input queue (PersonInput.h) to the places
// on the screen where a person would click; messages only read. Each message to the window
// waits at most a few seconds for an answer: while a start or stop waits, the window answers
// only once a second. Throws std::runtime_error when a control is missing, a place can't be
// found or the window does not answer.
class VeskWindow {
public:
    VeskWindow(HWND mainWindow, HANDLE process);

    HWND Handle() const { return main_; }
    std::string Caption() const;
    RECT Frame() const;

    int ItemCount() const;
    std::vector<ListRow> Rows() const;
    // The list's item showing this display name, or -1.
    int FindItem(const std::string& displayName) const;
    // The display names as the list shows them on the screen, whatever the code page of
    // either process; and the first item showing this one, or -1.
    std::vector<std::wstring> ShownNames() const;
    int FindShownItem(const std::wstring& displayName) const;
    // The selected item (grid row item + 1), or -1 when none is; and how many are selected.
    int SelectedItem() const;
    int SelectedCount() const;
    bool ListHasKeyboardFocus() const;

    // Rolls the wheel over the list until the item shows, then clicks it.
    void ClickItem(int item) const;
    // A click on the button, wherever it stands; a start or stop then runs inside it.
    void Click(ToolbarButton button) const;

    // Where a person clicks, in screen coordinates.
    POINT ButtonPoint(ToolbarButton button) const;
    POINT ItemPoint(int item) const;
    // The list's empty space under its last row; throws when the rows fill the list.
    POINT PointBelowRows() const;
    POINT StatusBarPoint() const;
    // The middle of the window's top or bottom sizing border (HTTOP or HTBOTTOM), found by
    // asking the window what lies where.
    POINT BorderPoint(LRESULT hitTest) const;
    // Inside the caption's close box, found by asking the window what lies where.
    POINT CloseBoxPoint() const;

    // What the status line shows now; it changes quickly, see StatusTextRecorder.
    std::string StatusText() const;

    bool ButtonEnabled(ToolbarButton button) const;

    bool WaitPanelVisible() const;
    int ProgressMaximum() const;

private:
    LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const;
    std::string ItemText(int item, int column) const;
    std::wstring WideItemText(int item, int column) const;
    template <typename Item, typename Char>
    std::basic_string<Char> ItemTextAs(UINT message, int item, int column) const;
    // The item's row in the list's client coordinates.
    RECT ItemBounds(int item) const;
    // The part of the list's client area below its column headers.
    RECT RowArea() const;
    bool Shown(const RECT& itemBounds) const;
    POINT PointIn(const RECT& itemBounds) const;
    int TopItem() const;

    HWND main_;
    HANDLE process_;
    HWND toolbar_;
    HWND statusBar_;
    HWND list_;
    HWND header_;
    HWND panel_;
    HWND progress_;
    std::array<int, 4> commandIds_{};
};

// The centre of a dialog's OK button on the screen, such as the about box's.
POINT OkButtonPoint(HWND dialog);
