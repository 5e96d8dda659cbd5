#include "Unit1.h"

#include "Centring.h"
#include "UnitServiceControl.h"
#include "UserTexts.h"

namespace {

constexpr int kStartCommand = 1;
constexpr int kStopCommand = 2;

} // namespace

// The wait moves this window's progress bar, paces itself by the window's pacer and ends
// early once the window has been asked to close.
class TFormSControl::CommandWaitHost final : public ServiceWaitHost {
public:
    explicit CommandWaitHost(TFormSControl& form) : form_(form) {}

    void SetProgressMin(int value) override { form_.ProgressBar.SetMin(value); }
    void SetProgressMax(int value) override { form_.ProgressBar.SetMax(value); }
    void SetProgressPosition(int value) override { form_.ProgressBar.SetPosition(value); }
    // The thread blocks for the second: the bar shows what the wait has just set first.
    void Sleep(DWORD milliseconds) override
    {
        form_.ProgressBar.Repaint();
        form_.environment_.pacer.Sleep(milliseconds);
    }
    void ProcessMessages() override { form_.environment_.pacer.ProcessMessages(); }
    ULONGLONG NowMilliseconds() override { return form_.environment_.pacer.NowMilliseconds(); }
    bool CloseRequested() override { return form_.closeRequested_; }

private:
    TFormSControl& form_;
};

void TFormSControl::ToolButton1Click()
{
    if (const TServiceItem* service = SelectedService())
        RunServiceCommand(kStartCommand, service->KeyName);
}

void TFormSControl::ToolButton2Click()
{
    if (const TServiceItem* service = SelectedService())
        RunServiceCommand(kStopCommand, service->KeyName);
}

// Runs inside the button's click: the wait lets the window's messages through each second,
// so the user can still select, search and read about the tool meanwhile, but never start a
// second command.
void TFormSControl::RunServiceCommand(int command, const std::string& keyName)
{
    if (commandRunning_)
        return;
    // The refresh after a success replaces every record, so the command keeps its own name.
    const std::string key = keyName;

    PanelWait.SetBounds({CentredOffset(ClientWidth(), PanelWait.Width()),
                         CentredOffset(ClientHeight(), PanelWait.Height()), PanelWait.Width(),
                         PanelWait.Height()});
    PanelWait.SetVisible(true);
    PanelWait.Repaint();
    ToolButton1.SetEnabled(false);
    ToolButton2.SetEnabled(false);
    ToolButton3.SetEnabled(false);
    ToolBar.Repaint();
    commandRunning_ = true;

    // However the command ends, the window comes back to rest.
    const ModalScope modal(*this);
    struct EndOfCommand {
        TFormSControl& form;
        ~EndOfCommand()
        {
            form.commandRunning_ = false;
            form.PanelWait.SetVisible(false);
            form.ToolButton3.SetEnabled(true);
            form.UpdateSelectionState();
        }
    } endOfCommand{*this};

    if (command != kStartCommand && command != kStopCommand)
        return;
    const bool start = command == kStartCommand;
    StatusBar.SetSimpleText(start ? texts::kStarting : texts::kStopping);
    StatusBar.Repaint();

    CommandWaitHost host(*this);
    const ServiceManagerApi& scm = environment_.serviceManager;
    const bool succeeded = start ? StartServiceAndWait("", key, host, scm)
                                 : StopServiceAndWait("", key, host, scm);
    if (succeeded)
        StatusBar.SetSimpleText(key + (start ? texts::kStarted : texts::kStopped));
    else
        StatusBar.SetSimpleText(key + (start ? texts::kFailedToStart : texts::kFailedToStop));
    StatusBar.Repaint();
    if (succeeded && !closeRequested_)
        RefreshServiceList();
}
