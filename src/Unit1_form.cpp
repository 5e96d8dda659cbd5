// The main window as data: every control, where it sits, its settings and the handler each
// of its events runs. Later rows lie above earlier ones where they overlap.
#include "Unit1.h"
#include "UserTexts.h"
#include "resource.h"
#include "ui/FormDefinition.h"

using ui::Align;
using ui::Field;
using F = TFormSControl;

// Built on the first call and kept from then on, since C++ initialises a function-local static
// only once, even when two threads call at the same time. Rows refer to their parent and to the
// toolbar's image list by the .name of another row, and each Field entry ties a row to the member
// it fills, so a renamed member or row has to be renamed in both places.
const ui::FormDefinition<TFormSControl>& FormSControlDefinition()
{
    // The sizes fit together: the four 89-pixel buttons sit at 0, 89, 178 and 267, the status bar
    // starts at 396 = 415 - 19, and the grid fills 22 to 396, so it is 374 high; its columns take
    // 345 + 120 = 465 of the 492 pixels. The grid's two rows are the header and one empty row,
    // which SelectedService maps to no record until a refresh sets one row per service plus the
    // header. PanelWait's position is only a start: RunServiceCommand centres it before showing
    // it, and each wait cycle replaces the bar's 0 to 100 range.
    static const ui::FormDefinition<TFormSControl> definition{
        .window = {
            .className = "TFormSControl",
            .caption = texts::kDesignCaption,
            .clientWidth = 492,
            .clientHeight = 415,
            .minWidth = 500,
            .maxWidth = 500,
            .minHeight = 300,
            .maxHeight = 0,
            .minimizeBox = true,
            .maximizeBox = false,
            .snapDistance = 10,
            .fontName = "Tahoma",
            .fontHeight = -11,
        },
        .onCreate = &F::FormCreate,
        .onActivate = &F::FormActivate,
        .onClose = &F::FormClose,
        .activeControl = "StringGridServiceList",
        .controls = {
            {.name = "ImageListMenu", .field = Field<&F::ImageListMenu>,
             .settings = ui::ImageListSettings{.bitmapResource = IDB_TOOLBAR, .imageWidth = 16,
                                               .maskColor = VESK_TOOLBAR_MASK_COLOR}},

            {.name = "ToolBar", .field = Field<&F::ToolBar>,
             .bounds = {0, 0, 492, 22}, .align = Align::Top,
             .settings = ui::ToolBarSettings{.images = "ImageListMenu", .buttonWidth = 89,
                                             .buttonHeight = 22, .gradient = true}},
            {.name = "ToolButton1", .field = Field<&F::ToolButton1>, .parent = "ToolBar",
             .bounds = {0, 0, 89, 22},
             .settings = ui::ToolButtonSettings{.caption = texts::kStartButton,
                                                .imageIndex = VESK_TOOLBAR_IMAGE_START},
             .onClick = &F::ToolButton1Click},
            {.name = "ToolButton2", .field = Field<&F::ToolButton2>, .parent = "ToolBar",
             .bounds = {89, 0, 89, 22},
             .settings = ui::ToolButtonSettings{.caption = texts::kStopButton,
                                                .imageIndex = VESK_TOOLBAR_IMAGE_STOP},
             .onClick = &F::ToolButton2Click},
            {.name = "ToolButton3", .field = Field<&F::ToolButton3>, .parent = "ToolBar",
             .bounds = {178, 0, 89, 22},
             .settings = ui::ToolButtonSettings{.caption = texts::kRefreshButton,
                                                .imageIndex = VESK_TOOLBAR_IMAGE_REFRESH},
             .onClick = &F::ToolButton3Click},
            {.name = "ToolButton4", .field = Field<&F::ToolButton4>, .parent = "ToolBar",
             .bounds = {267, 0, 89, 22},
             .settings = ui::ToolButtonSettings{.caption = texts::kAboutButton,
                                                .imageIndex = VESK_TOOLBAR_IMAGE_ABOUT},
             .onClick = &F::ToolButton4Click},

            {.name = "StatusBar", .field = Field<&F::StatusBar>,
             .bounds = {0, 396, 492, 19}, .align = Align::Bottom,
             .settings = ui::StatusBarSettings{}},

            {.name = "StringGridServiceList", .field = Field<&F::StringGridServiceList>,
             .bounds = {0, 22, 492, 374}, .align = Align::Client,
             .settings = ui::StringGridSettings{.colWidths = {345, 120}, .rowCount = 2,
                                                .defaultRowHeight = 18},
             .onDrawCell = &F::StringGridServiceListDrawCell,
             .onKeyPress = &F::StringGridServiceListKeyPress},

            {.name = "PanelWait", .field = Field<&F::PanelWait>,
             .bounds = {32, 104, 249, 57}, .visible = false,
             .settings = ui::PanelSettings{}},
            {.name = "Label1", .field = Field<&F::Label1>, .parent = "PanelWait",
             .bounds = {10, 8, 231, 17},
             .settings = ui::LabelSettings{.caption = texts::kWaitLabel}},
            {.name = "ProgressBar", .field = Field<&F::ProgressBar>, .parent = "PanelWait",
             .bounds = {10, 31, 231, 17},
             .settings = ui::ProgressBarSettings{.min = 0, .max = 100}},
        },
    };
    // The reference stays valid for the rest of the program, because the static is destroyed only
    // at exit, so callers may keep it.
    return definition;
}
