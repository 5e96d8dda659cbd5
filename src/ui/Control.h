#pragma once

#include <windows.h>

#include <optional>

#include "Component.h"

namespace ui {

// A child window of a form. The form reflects WM_COMMAND and WM_NOTIFY back to the control
// that sent them, so each control keeps its own platform details to itself.
class Control : public Component {
public:
    HWND hwnd() const { return hwnd_; }
    Align align() const { return align_; }

    void SetBounds(const Bounds& bounds);
    Bounds GetBounds() const;
    int Width() const { return GetBounds().width; }
    int Height() const { return GetBounds().height; }

    void SetVisible(bool visible);
    bool Visible() const;
    virtual void SetEnabled(bool enabled);
    virtual bool Enabled() const;
    // Paints whatever is invalid in the control and its children now, without waiting
    // for the message loop.
    void Repaint();
    void SetFocus();
    bool Focused() const { return hwnd_ && ::GetFocus() == hwnd_; }

    virtual std::optional<LRESULT> OnCommand(WORD /*code*/, WORD /*id*/) { return std::nullopt; }
    // The notification points at the structure its code names; a control reads only the
    // codes it handles, whose structures are aligned.
    virtual std::optional<LRESULT> OnNotify(UINT /*code*/, LPARAM /*notification*/)
    {
        return std::nullopt;
    }

    // The control that owns a child window created through Attach, or null.
    static Control* FromHandle(HWND hwnd);

protected:
    // Marks a newly created child window as this control's. The parent window destroys its
    // children with itself, so the control does not own the handle.
    void Attach(HWND hwnd, Align align);

private:
    HWND hwnd_ = nullptr;
    Align align_ = Align::None;
};

} // namespace ui
