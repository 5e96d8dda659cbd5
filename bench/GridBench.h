#pragma once

#include <vector>

class ShownMainWindow;

// Filling the window's grid with rows and painting it once, medians per row count.
struct GridFigures {
    int rows = 0;
    // SetRowCount and SetCell for both columns of every row.
    double writeMs = 0;
    // The paint that follows (RedrawWindow with RDW_UPDATENOW).
    double paintMs = 0;
};

std::vector<GridFigures> MeasureGrid(ShownMainWindow& window, const std::vector<int>& rowCounts,
                                     int runs);
