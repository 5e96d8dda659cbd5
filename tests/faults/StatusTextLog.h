#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Records every text the window sets on its status bar, in order, whether or not it was
// ever painted: the outcome of a command is set and then replaced by the selection line
// before the test gets control back.
class StatusTextLog {
public:
    explicit StatusTextLog(HWND statusBar);
    ~StatusTextLog();
    StatusTextLog(const StatusTextLog&) = delete;
    StatusTextLog& operator=(const StatusTextLog&) = delete;

    const std::vector<std::string>& texts() const { return texts_; }
    bool Contains(const std::string& text) const;

private:
    static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);
    HWND statusBar_;
    std::vector<std::string> texts_;
};
