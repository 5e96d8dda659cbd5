/*
 * Times how quickly the main window's string grid takes rows and paints them, for each requested
 * row count. The texts for every count are built before any timing; each fill then cuts the grid
 * back to one data row, lets the window settle, times writing names and states, and times one
 * forced repaint. The order of the counts rotates from run to run, and each count's figures are
 * medians over the runs.
 */
#include "GridBench.h"

#include <string>

#include "BenchServices.h"
#include "Median.h"
#include "ShownMainWindow.h"
#include "Stopwatch.h"

namespace {

struct GridSamples {
    std::vector<double> write;
    std::vector<double> paint;
};

// The texts are made beforehand: only storing them in the grid is timed.
struct GridTexts {
    std::vector<std::string> names;
    std::vector<std::string> states;
};

GridTexts MakeTexts(int rows)
{
    // Names are the same 40-character display names the registered services get, and states cycle
    // through four texts, so row 5 reads "Stopped".
    static const char* const kStates[] = {"Stopped", "Running", "Start Pending", "Stop Pending"};
    GridTexts texts;
    for (int i = 0; i < rows; ++i) {
        texts.names.push_back(BenchDisplayName(i + 1));
        texts.states.emplace_back(kStates[i % 4]);
    }
    return texts;
}

void TimeOneFill(ShownMainWindow& window, const GridTexts& texts, GridSamples& samples)
{
    ui::StringGrid& grid = window.Form().StringGridServiceList;
    // Each fill starts from an empty, painted grid, as a refresh that follows another does.
    grid.SetRowCount(2);
    window.Settle();

    const int rows = int(texts.names.size());
    samples.write.push_back(TimeMs([&] {
        grid.SetRowCount(rows + 1);
        for (int i = 0; i < rows; ++i) {
            grid.SetCell(0, i + 1, texts.names[size_t(i)]);
            grid.SetCell(1, i + 1, texts.states[size_t(i)]);
        }
    }));
    samples.paint.push_back(TimeMs(
        [&] { ::RedrawWindow(grid.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }));
}

} // namespace

std::vector<GridFigures> MeasureGrid(ShownMainWindow& window, const std::vector<int>& rowCounts,
                                     int runs)
{
    std::vector<GridTexts> texts;
    for (int rows : rowCounts)
        texts.push_back(MakeTexts(rows));
    std::vector<GridSamples> samples(rowCounts.size());
    for (int run = 0; run < runs; ++run) {
        for (size_t i = 0; i < rowCounts.size(); ++i) {
            // With counts {500, 5000, 50000}, run 0 fills 500, 5000, 50000; run 1 fills 5000,
            // 50000, 500; run 2 fills 50000, 500, 5000.
            const size_t which = (size_t(run) + i) % rowCounts.size();
            TimeOneFill(window, texts[which], samples[which]);
        }
    }

    std::vector<GridFigures> figures;
    for (size_t i = 0; i < rowCounts.size(); ++i)
        figures.push_back({rowCounts[i], Median(samples[i].write), Median(samples[i].paint)});
    return figures;
}
