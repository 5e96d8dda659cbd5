/*
 * Refreshes and settles the window lateRefreshes times, taking usage after refresh earlyRefreshes
 * and after the last; early stays zero unless earlyRefreshes lies in 1..lateRefreshes.
 */
#include "StabilityBench.h"

#include "ShownMainWindow.h"

StabilityFigures MeasureStability(ShownMainWindow& window, int earlyRefreshes, int lateRefreshes)
{
    StabilityFigures figures;
    for (int refresh = 1; refresh <= lateRefreshes; ++refresh) {
        window.Form().RefreshServiceList();
        window.Settle();
        if (refresh == earlyRefreshes)
            figures.early = CurrentProcessUsage();
    }
    figures.late = CurrentProcessUsage();
    return figures;
}
