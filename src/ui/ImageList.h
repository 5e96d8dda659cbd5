#pragma once

#include <windows.h>
#include <commctrl.h>

#include "Component.h"
#include "Handles.h"

namespace ui {

// Images with transparency masks, loaded from one bitmap strip of the executable.
class ImageList : public Component {
public:
    void Create(const CreateContext& context) override;
    HIMAGELIST handle() const { return images_.get(); }
    int Count() const;

private:
    ImageListHandle images_;
};

} // namespace ui
