#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "FormEnvironment.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/ImageList.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "ui/StatusBar.h"
#include "ui/StringGrid.h"
#include "ui/ToolBar.h"

// One listed service, as the last refresh read it.
struct TServiceItem {
    std::string DisplayName;
    std::string KeyName; // empty when the lookup failed
    DWORD State = 0;     // 0 when the state could not be read
};

// The main window: the list of services, the toolbar that starts and stops them, the wait
// panel shown while that runs, and the status line that says what happened.
class TFormSControl : public ui::Form {
public:
    TFormSControl(ui::Application& application, const FormEnvironment& environment);

    // Builds the window from its form definition; FormCreate runs before this returns.
    void Create(HINSTANCE instance);

    // The components of the form definition.
    ui::ToolBar ToolBar;
    ui::ToolButton ToolButton1;
    ui::ToolButton ToolButton2;
    ui::ImageList ImageListMenu;
    ui::StatusBar StatusBar;
    ui::ToolButton ToolButton3;
    ui::StringGrid StringGridServiceList;
    ui::Panel PanelWait;
    ui::ProgressBar ProgressBar;
    ui::Label Label1;
    ui::ToolButton ToolButton4;

    // Event handlers, bound by the form definition.
    void FormCreate();
    void FormActivate();
    void FormClose();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void StringGridServiceListDrawCell(int col, int row, const RECT& rect, UINT state);
    void StringGridServiceListKeyPress(std::string& key);

    void RefreshServiceList();
    void UpdateSelectionState();
    void RunServiceCommand(int command, const std::string& keyName);

    bool CommandRunning() const { return commandRunning_; }

protected:
    void OnCloseRequest() override;

private:
    class CommandWaitHost;
    // Marks a handler that runs a loop of its own for as long as it lives.
    class ModalScope {
    public:
        explicit ModalScope(TFormSControl& form);
        ~ModalScope();
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

    private:
        TFormSControl& form_;
    };

    void PlaceInWorkAreaCorner();
    void PlaceOnceShown();
    void ColourToolbarImages();

    // The record behind the selected grid row, or null when the grid shows a row that the
    // last refresh did not fill.
    const TServiceItem* SelectedService() const;

    ui::Application& application_;
    FormEnvironment environment_;
    bool FirstActivation = false;
    bool placedOnceShown_ = false;
    std::vector<TServiceItem> Services;
    bool commandRunning_ = false;
    // A handler that runs a loop of its own (a command's wait, the about box) must return
    // before the window may go; a close asked for meanwhile waits until the last one has.
    int modalDepth_ = 0;
    bool closeRequested_ = false;
};

// The program's one main window, from its creation to the end of the program.
extern TFormSControl* FormSControl;
