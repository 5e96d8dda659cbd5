#pragma once

#include <cstddef>

class ShownMainWindow;

// One list of services read four ways in the same runs. Times are medians over the runs;
// ratios are medians of each run's own ratio, so that a run slowed by the host as a whole
// weighs no more than another.
struct RefreshFigures {
    // RefreshServiceList on the shown window, with the paint that follows it.
    double refreshMs = 0;
    // The same manager calls in a loop on the same thread.
    double bareMs = 0;
    // One connection and one EnumServicesStatusExA.
    double boundMs = 0;
    // The bare loop in a console process of its own.
    double childBareMs = 0;
    double refreshOverBare = 0;
    double bareOverBound = 0;
    double childOverBare = 0;
    // How many services each listed the last time; a listing that fell short shows here.
    size_t listedByRefresh = 0;
    size_t listedByBare = 0;
    size_t listedByBound = 0;
    size_t listedByChild = 0;
};

RefreshFigures MeasureRefresh(ShownMainWindow& window, int runs);
