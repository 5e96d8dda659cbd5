#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "Control.h"

namespace ui {

class ToolButton;

// A row of buttons with an image left of each caption, along the top of the form.
class ToolBar : public Control {
public:
    void Create(const CreateContext& context) override;
    void AddButton(ToolButton& button, int id, const std::string& caption, int imageIndex);

    std::optional<LRESULT> OnCommand(WORD code, WORD id) override;
    std::optional<LRESULT> OnNotify(UINT code, LPARAM notification) override;

private:
    LRESULT PaintGradientBackground(NMTBCUSTOMDRAW& draw) const;

    bool gradient_ = false;
    int buttonWidth_ = 0;
    int buttonHeight_ = 0;
    std::vector<ToolButton*> buttons_;
};

// One button of a ToolBar. Has no window of its own; the toolbar draws it.
class ToolButton : public Component {
public:
    void Create(const CreateContext& context) override;

    void SetEnabled(bool enabled);
    bool Enabled() const;
    std::string Caption() const { return caption_; }
    int id() const { return id_; }
    void Click();

    std::function<void()> onClick;

private:
    friend class ToolBar;
    HWND toolbar_ = nullptr;
    int id_ = 0;
    std::string caption_;
};

} // namespace ui
