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
    std::vector<TEnumeratedService> listed;
    EnumerateServiceDisplayNames("", SERVICE_WIN32, SERVICE_STATE_ALL, listed, scm);
    if (listed.empty()) {
        Services.clear();
        return;
    }

    std::vector<TServiceItem> items(listed.size());
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].DisplayName = std::move(listed[i].DisplayName);
        // Every row is still looked up by its display name, but that is the code page's
        // rendering of the name: two that it folds into one look up the same service, and
        // one it shows with '?' (or a localized name the manager can't match) looks up
        // none. Neither answer says which service the row is; the key the manager listed
        // in this very entry does, and the listing kept it only where the wide listing
        // vouched for it.
        LookupServiceKeyName("", items[i].DisplayName, scm);
        items[i].KeyName = std::move(listed[i].KeyName);
        items[i].State = QueryServiceState("", items[i].KeyName, scm);
    }
    Services = std::move(items);

    StatusBar.SetSimpleText(texts::kUpdatingList);
    StatusBar.Repaint();
    // Disabling the grid takes the keyboard focus away, and enabling it does not bring the
    // focus back: the list would ignore every key until clicked.
    const bool gridHadFocus = StringGridServiceList.Focused();
    StringGridServiceList.SetEnabled(false);
    const int count = int(Services.size());
    StringGridServiceList.SetRowCount(count + 1);
    for (int i = 0; i < count; ++i) {
        StringGridServiceList.SetCell(0, i + 1, Services[size_t(i)].DisplayName);
        StringGridServiceList.SetCell(1, i + 1, ServiceStateText(Services[size_t(i)].State));
    }
    StringGridServiceList.SetEnabled(true);
    if (gridHadFocus)
        StringGridServiceList.SetFocus();
    StatusBar.SetSimpleText(texts::kFinishedList);
    StatusBar.Repaint();
}
