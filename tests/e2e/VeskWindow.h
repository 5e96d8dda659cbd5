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
// what it shows. Each message to the window waits at most a few seconds for an answer: while
// a start or stop waits, the window answers only once a second. Throws std::runtime_error
// when a control is missing or the window does not answer.
class VeskWindow {
public:
    VeskWindow(HWND mainWindow, HANDLE process);

    HWND Handle() const { return main_; }
    std::string Caption() const;
    RECT Frame() const;

    int ItemCount() const;
    std::vector<ListRow> Rows() const;
    // Selects and focuses the list's item (grid row item + 1) and scrolls it into view.
    void SelectItem(int item) const;
    // The list's item showing this display name, or -1.
    int FindItem(const std::string& displayName) const;

    // What the status line shows now; it changes quickly, see StatusTextRecorder.
    std::string StatusText() const;

    bool ButtonEnabled(ToolbarButton button) const;
    // Posts the button's click and returns at once; a start or stop runs inside it.
    void Click(ToolbarButton button) const;

    bool WaitPanelVisible() const;
    int ProgressMaximum() const;

private:
    LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const;
    std::string ItemText(int item, int column) const;

    HWND main_;
    HANDLE process_;
    HWND toolbar_;
    HWND statusBar_;
    HWND list_;
    HWND panel_;
    HWND progress_;
    std::array<int, 4> commandIds_{};
};
