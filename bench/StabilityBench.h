#pragma once

#include "ProcessUsage.h"

class ShownMainWindow;

// What this process holds after a few refreshes and after many more: a refresh that leaks
// a handle or memory shows as the difference.
struct StabilityFigures {
    ProcessUsage early;
    ProcessUsage late;
};

StabilityFigures MeasureStability(ShownMainWindow& window, int earlyRefreshes, int lateRefreshes);
