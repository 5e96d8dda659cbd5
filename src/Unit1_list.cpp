#include "Unit1.h"

#include "ServiceStateText.h"
#include "UnitServiceControl.h"
#include "UserTexts.h"

void TFormSControl::ToolButton3Click() { RefreshServiceList(); }

// Reads every service before touching the grid, so no paint ever sees the records and the
// rows disagree; only the status bar paints while the refresh holds the thread.
void TFormSControl::RefreshServiceList()
{
    const ServiceManagerApi& scm = environment_.serviceManager;
    std::vector<std::string> displayNames;
    EnumerateServiceDisplayNames("", SERVICE_WIN32, SERVICE_STATE_ALL, displayNames, scm);
    if (displayNames.empty()) {
        Services.clear();
        return;
    }

    std::vector<TServiceItem> items(displayNames.size());
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].DisplayName = std::move(displayNames[i]);
        items[i].KeyName = LookupServiceKeyName("", items[i].DisplayName, scm);
        items[i].State = QueryServiceState("", items[i].KeyName, scm);
    }
    Services = std::move(items);

    StatusBar.SetSimpleText(texts::kUpdatingList);
    StatusBar.Repaint();
    StringGridServiceList.SetEnabled(false);
    const int count = int(Services.size());
    StringGridServiceList.SetRowCount(count + 1);
    for (int i = 0; i < count; ++i) {
        StringGridServiceList.SetCell(0, i + 1, Services[size_t(i)].DisplayName);
        StringGridServiceList.SetCell(1, i + 1, ServiceStateText(Services[size_t(i)].State));
    }
    StringGridServiceList.SetEnabled(true);
    StatusBar.SetSimpleText(texts::kFinishedList);
    StatusBar.Repaint();
}
