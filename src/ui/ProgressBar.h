/*
 * Declares a progress bar whose range ends are kept here, 0 to 100 by default, while its position
 * lives in the control.
 */
#pragma once

#include "Control.h"

namespace ui {

class ProgressBar : public Control {
public:
    void Create(const CreateContext& context) override;

    void SetMin(int value);
    void SetMax(int value);
    void SetPosition(int value);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const;

private:
    int min_ = 0;
    int max_ = 100;
};

} // namespace ui
