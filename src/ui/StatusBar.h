#pragma once

#include <string>

#include "Control.h"

namespace ui {

// One line of text across the bottom of the form, with the platform's size grip.
class StatusBar : public Control {
public:
    void Create(const CreateContext& context) override;

    // Shows at the bar's next paint; Repaint() shows it at once.
    void SetSimpleText(const std::string& text);
    const std::string& SimpleText() const { return text_; }

private:
    std::string text_;
};

} // namespace ui
