#pragma once

#include "Control.h"

namespace ui {

// A raised plate that holds other controls.
class Panel : public Control {
public:
    void Create(const CreateContext& context) override;
};

// A fixed text on one line, as wide as it needs.
class Label : public Control {
public:
    void Create(const CreateContext& context) override;
};

} // namespace ui
