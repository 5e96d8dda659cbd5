#pragma once

#include <windows.h>

#include <variant>
#include <vector>

namespace ui {

// The settings of each kind of control, as a form definition gives them. The alternative
// held by ControlSettings also decides which kind of control a definition row creates.

struct ImageListSettings {
    int bitmapResource = 0; // a strip of images side by side
    int imageWidth = 16;
    COLORREF maskColor = RGB(255, 0, 255);
};

struct ToolBarSettings {
    const char* images = nullptr; // name of an ImageList control
    int buttonWidth = 0;
    int buttonHeight = 22;
    bool gradient = false; // background drawn as a colour gradient
};

struct ToolButtonSettings {
    const char* caption = "";
    int imageIndex = -1;
};

// One text across the whole bar, in the system's status-bar font, with a size grip.
struct StatusBarSettings {};

struct StringGridSettings {
    std::vector<int> colWidths; // one entry per column
    int rowCount = 2;           // the fixed header row included
    int defaultRowHeight = 18;
};

struct PanelSettings {};

struct LabelSettings {
    const char* caption = "";
};

struct ProgressBarSettings {
    int min = 0;
    int max = 100;
};

using ControlSettings =
    std::variant<ImageListSettings, ToolBarSettings, ToolButtonSettings, StatusBarSettings,
                 StringGridSettings, PanelSettings, LabelSettings, ProgressBarSettings>;

} // namespace ui
