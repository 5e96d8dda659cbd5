/*
 * Turns each part's measured figures into rows of the result table: a section heading, formatted
 * values and, for the figures that have one, a goal with its verdict. Every goal is an upper limit
 * checked through AtMost. Drift figures are checked by their magnitude, so a fall counts against
 * the goal as much as a rise.
 */
#include "TableSections.h"

#include <cstdlib>

#include "Formatting.h"
#include "Goals.h"

namespace {

std::string AtMostText(const std::string& limit) { return "<= " + limit; }

// Gives 0 rather than dividing by a zero or negative whole.
double Ratio(double part, double whole) { return whole > 0 ? part / whole : 0; }

std::string RowsLabel(int rows) { return FormatCount(rows) + " rows"; }

} // namespace

void AddRefreshSection(ResultTable& table, const std::string& title, const RefreshFigures& figures)
{
    table.AddSection(title);
    // The four counts share one cell, such as 120/120/120/120, so a count that differs from the
    // others stands out.
    table.AddFigure(
        "services listed: refresh / bare / bound / child",
        std::to_string(figures.listedByRefresh) + "/" + std::to_string(figures.listedByBare) + "/" +
            std::to_string(figures.listedByBound) + "/" + std::to_string(figures.listedByChild));
    table.AddFigure("refresh: RefreshServiceList + its paint", FormatMs(figures.refreshMs));
    table.AddFigure("bare: UnitServiceControl loop, same thread", FormatMs(figures.bareMs));
    table.AddFigure("bound: 1 connection, 1 EnumServicesStatusExA", FormatMs(figures.boundMs));
    // The only goal in this section; the other ratios are shown for comparison.
    table.AddFigure("refresh / bare", FormatRatio(figures.refreshOverBare),
                    AtMostText(FormatRatio(kRefreshOverBareGoal)),
                    AtMost(figures.refreshOverBare, kRefreshOverBareGoal));
    table.AddFigure("bare / bound", FormatRatio(figures.bareOverBound));
    table.AddFigure("child: bare loop in a console process of its own",
                    FormatMs(figures.childBareMs));
    table.AddFigure("child / bare", FormatRatio(figures.childOverBare));
}

void AddGridSection(ResultTable& table, const std::vector<GridFigures>& figures)
{
    table.AddSection("2. Grid: SetRowCount + SetCell for every row, then the next paint");
    for (const GridFigures& grid : figures) {
        // Each size gives three rows labelled with its row count, and the last of them adds write
        // and paint.
        const std::string rows = RowsLabel(grid.rows);
        table.AddFigure(rows + ": write", FormatMs(grid.writeMs));
        table.AddFigure(rows + ": paint (RDW_UPDATENOW)", FormatMs(grid.paintMs));
        table.AddFigure(rows + ": write + paint", FormatMs(grid.writeMs + grid.paintMs));
    }
    // Growth needs two sizes. The first entry is taken as the fewest rows and the last as the
    // most, so the figures must come in rising row order.
    if (figures.size() < 2)
        return;
    const GridFigures& fewest = figures.front();
    const GridFigures& most = figures.back();
    const std::string between = FormatCount(most.rows) + " / " + FormatCount(fewest.rows) + " rows";
    // For example, 8 ms to paint 100 rows and 12 ms for 10000 rows gives 1.5; a flat paint cost
    // stays near 1.
    const double paintGrowth = Ratio(most.paintMs, fewest.paintMs);
    table.AddFigure("paint, " + between, FormatRatio(paintGrowth),
                    AtMostText(FormatRatio(kGridFlatnessGoal)),
                    AtMost(paintGrowth, kGridFlatnessGoal));
    // Compares write time per row: for example, 2 ms for 100 rows (0.02 ms a row) against 300 ms
    // for 10000 rows (0.03 ms a row) gives 1.5.
    const double perRowGrowth = Ratio(most.writeMs / most.rows, fewest.writeMs / fewest.rows);
    table.AddFigure("write per row, " + between, FormatRatio(perRowGrowth),
                    AtMostText(FormatRatio(kGridFlatnessGoal)),
                    AtMost(perRowGrowth, kGridFlatnessGoal));
}

void AddStartSection(ResultTable& table, int listed, const LaunchComparison& start)
{
    table.AddSection("3. Start: process created -> window shown, " + std::to_string(listed) +
                     " rows listed and painted, back in its message loop");
    // Adds five rows per program; the fill step is named refresh for Vesk.exe and fill for the
    // minimal window.
    const auto addProgram = [&table](const std::string& name, const LaunchFigures& figures,
                                     const std::string& fill) {
        table.AddFigure(name + ": to window shown", FormatMs(figures.shownMs));
        table.AddFigure(name + ": " + fill, FormatMs(figures.fillMs));
        table.AddFigure(name + ": then painted and idle", FormatMs(figures.paintMs));
        table.AddFigure(name + ": all", FormatMs(figures.startMs));
        table.AddFigure(name + ": all but the " + fill, FormatMs(figures.startWithoutFillMs));
    };
    addProgram("Vesk.exe", start.subject, "refresh");
    addProgram("minimal window", start.reference, "fill");
    // Only this ratio, between the two starts without their refresh or fill, carries a goal.
    table.AddFigure("Vesk.exe / minimal, both without refresh or fill",
                    FormatRatio(start.subjectOverReference),
                    AtMostText(FormatRatio(kStartOverMinimalGoal)),
                    AtMost(start.subjectOverReference, kStartOverMinimalGoal));
}

void AddSizeAndMemorySection(ResultTable& table, long long builtBytes, long long strippedBytes,
                             int listed, const LaunchComparison& memory)
{
    table.AddSection("4. Size and memory");
    table.AddFigure("Vesk.exe as built", FormatBytesExactly(builtBytes));
    // Any negative size, such as the -1 for no stripped copy, leaves the row out.
    if (strippedBytes >= 0)
        table.AddFigure("Vesk.exe stripped", FormatBytesExactly(strippedBytes));

    const std::string rows = " (" + std::to_string(listed) + " rows)";
    // Held as doubles so the difference below may go negative when Vesk.exe uses less.
    const double vesk = memory.subject.peakWorkingSetBytes;
    const double minimal = memory.reference.peakWorkingSetBytes;
    table.AddFigure("peak working set, Vesk.exe" + rows,
                    FormatKilobytes(static_cast<long long>(vesk)));
    table.AddFigure("peak working set, minimal window" + rows,
                    FormatKilobytes(static_cast<long long>(minimal)));
    // A negative difference always meets the goal.
    table.AddFigure("Vesk.exe - minimal",
                    FormatSignedKilobytes(static_cast<long long>(vesk - minimal)),
                    AtMostText(FormatKilobytes(kExtraWorkingSetGoalBytes)),
                    AtMost(vesk - minimal, double(kExtraWorkingSetGoalBytes)));
}

void AddStabilitySection(ResultTable& table, const StabilityFigures& figures, int early, int late,
                         const std::string& handleSource)
{
    table.AddSection("5. Stability: after " + std::to_string(early) + " and after " +
                     std::to_string(late) + " refreshes");
    // A note row before the figures says where each of the three figures comes from.
    table.AddNote("handles: " + handleSource + "; heap bytes in use: busy blocks of every heap "
                  "(HeapWalk); private bytes: commit charge (GetProcessMemoryInfo)");
    table.AddFigure("handles after " + std::to_string(early), FormatCount(figures.early.handles));
    table.AddFigure("handles after " + std::to_string(late), FormatCount(figures.late.handles));
    // The drift is signed: fewer handles late than early gives a negative drift.
    const long long handleDrift = figures.late.handles - figures.early.handles;
    // llabs makes the goal a band on both sides; for example, a drift of -3 against a goal of 5 is
    // met.
    table.AddFigure("handle drift", FormatCount(handleDrift),
                    "within " + std::to_string(kHandleDriftGoal),
                    AtMost(double(std::llabs(handleDrift)), double(kHandleDriftGoal)));
    table.AddFigure("heap bytes in use after " + std::to_string(early),
                    FormatKilobytes(figures.early.heapBytesInUse));
    table.AddFigure("heap bytes in use after " + std::to_string(late),
                    FormatKilobytes(figures.late.heapBytesInUse));
    // Heap drift is shown without a goal; only the private-bytes drift below is checked.
    table.AddFigure("heap bytes in use drift",
                    FormatSignedKilobytes(figures.late.heapBytesInUse -
                                          figures.early.heapBytesInUse));
    table.AddFigure("private bytes after " + std::to_string(early),
                    FormatKilobytes(figures.early.privateBytes));
    table.AddFigure("private bytes after " + std::to_string(late),
                    FormatKilobytes(figures.late.privateBytes));
    const long long memoryDrift = figures.late.privateBytes - figures.early.privateBytes;
    // Checked like the handle drift, by magnitude against the goal in bytes, though it is shown in
    // kilobytes.
    table.AddFigure("private bytes drift", FormatSignedKilobytes(memoryDrift),
                    "within " + FormatKilobytes(kPrivateBytesDriftGoal),
                    AtMost(double(std::llabs(memoryDrift)), double(kPrivateBytesDriftGoal)));
}
