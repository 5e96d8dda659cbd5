#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "Control.h"
#include "Handles.h"
#include "VisibleFrame.h"

namespace ui {

// The window-wide settings of a form definition.
struct FormSettings {
    const char* className = "";
    const char* caption = "";
    int clientWidth = 0;
    int clientHeight = 0;
    // The outer size the user may drag to; 0 leaves that side unbounded.
    int minWidth = 0;
    int maxWidth = 0;
    int minHeight = 0;
    int maxHeight = 0;
    bool minimizeBox = true;
    bool maximizeBox = true;
    // A window edge that comes this close to an edge of its monitor's work area lands on it.
    int snapDistance = 0;
    const char* fontName = "";
    int fontHeight = 0; // negative: character height in pixels
};

// A top-level window built from a form definition: it owns its window and font, lays out
// its aligned controls, keeps its size within the constraints, and routes each message it
// handles to one named handler.
class Form {
public:
    Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form() = default;

    HWND hwnd() const { return window_.get(); }
    HFONT font() const { return font_.get(); }

    void SetCaption(const std::string& caption);
    std::string Caption() const;
    // Position and size of the frame the user sees, which on Windows 10 and later lies
    // inside the window's rectangle (see SetFrameInsetsReader).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    int ClientWidth() const;
    int ClientHeight() const;

    // Asks the window to close, as its close box does.
    void Close();

    // Where the visible frame lies inside the window's rectangle; without a reader, the
    // two are the same.
    void SetFrameInsetsReader(FrameInsetsReader reader) { frameInsets_ = std::move(reader); }

    // The control that takes the focus whenever the form is activated.
    void SetActiveControl(Control* control) { activeControl_ = control; }

    // Used while a form definition is built.
    void CreateWindowFrom(const FormSettings& settings, HINSTANCE instance);
    void AddAlignedControl(Control& control) { aligned_.push_back(&control); }
    void Realign();

    std::function<void()> onActivate;
    // The window has just been made visible.
    std::function<void()> onShown;
    std::function<void()> onClose;
    std::function<void()> onDestroy;
    // The system's colours or a setting that may change them (high contrast) changed.
    std::function<void()> onSystemColoursChange;

protected:
    // Runs onClose and destroys the window; a form may hold the close back for a while.
    virtual void OnCloseRequest();

private:
    static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
    void OnActivate(WPARAM wParam);
    void OnGetMinMaxInfo(MINMAXINFO& info) const;
    void OnWindowPosChanging(WINDOWPOS& position) const;
    FrameInsets Insets() const;

    WindowHandle window_;
    FontHandle font_;
    FormSettings settings_;
    std::vector<Control*> aligned_;
    Control* activeControl_ = nullptr;
    FrameInsetsReader frameInsets_;
};

} // namespace ui
