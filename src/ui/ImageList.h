#pragma once

#include <windows.h>
#include <commctrl.h>

#include <optional>

#include "Component.h"
#include "Handles.h"

namespace ui {

// Images with transparency masks, loaded from one bitmap strip of the executable.
class ImageList : public Component {
public:
    void Create(const CreateContext& context) override;
    HIMAGELIST handle() const { return images_.get(); }
    int Count() const;

    // Draws every image's shape in this colour, or as the strip has it when none; the
    // transparent ground stays. The list keeps its handle, so whoever shows it keeps it.
    // True when the images changed.
    bool SetShapeColour(std::optional<COLORREF> colour);

private:
    ImageListHandle images_;
    HINSTANCE instance_ = nullptr;
    ImageListSettings settings_;
    // The colour the shapes have now; none: the strip's own.
    std::optional<COLORREF> shapeColour_;
};

} // namespace ui
