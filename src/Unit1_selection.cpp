#include "Unit1.h"

#include "ServiceStateText.h"

void TFormSControl::StringGridServiceListDrawCell(int, int, const RECT&, UINT)
{
    UpdateSelectionState();
}

const TServiceItem* TFormSControl::SelectedService() const
{
    const int index = StringGridServiceList.Row() - 1;
    if (index < 0 || size_t(index) >= Services.size())
        return nullptr;
    return &Services[size_t(index)];
}

// Runs for every cell the grid paints, so it only reads the stored record: a row without a
// record offers no command and leaves the status line alone, and while a command runs its
// buttons stay off.
void TFormSControl::UpdateSelectionState()
{
    const TServiceItem* service = SelectedService();
    const CommandAvailability commands =
        service && !commandRunning_ ? CommandsForState(service->State) : CommandAvailability{};
    ToolButton1.SetEnabled(commands.start);
    ToolButton2.SetEnabled(commands.stop);
    if (service)
        StatusBar.SetSimpleText(SelectionStatusText(service->KeyName, service->State));
}
