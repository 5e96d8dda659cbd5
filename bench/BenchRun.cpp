/*
 * Drives a whole benchmark run: Measure takes every figure in a fixed order while one
 * BenchServices object lives, MakeTable turns the collected Measurements into the table's
 * sections, and RunBenchmark prints them. The refresh, grid and stability figures share one shown
 * main window; the launch figures are taken before that window exists and again after it is gone,
 * by then with the most services registered. An exception anywhere in measuring ends the run with
 * exit code 1 and prints no table.
 */
#include "BenchRun.h"

#include <cstdio>
#include <exception>

#include "BenchServices.h"
#include "Listings.h"
#include "Platform.h"
#include "ProgramFiles.h"
#include "ShownMainWindow.h"
#include "TableSections.h"

namespace {

constexpr char kMainWindowClass[] = "TFormSControl";
constexpr char kMinimalWindowClass[] = "VeskBenchMinimal";

// One refresh section: registered is how many benchmark services had been added, 0 for the
// prefix's own, and listed is the count the manager reported at that point.
struct RefreshAtCount {
    int registered = 0;
    int listed = 0;
    RefreshFigures figures;
};

struct Measurements {
    std::vector<RefreshAtCount> refreshes;
    std::vector<GridFigures> grid;
    int ownServices = 0;
    LaunchComparison start;
    int mostServices = 0;
    LaunchComparison memory;
    StabilityFigures stability;
};

void Progress(const std::string& text) { std::fprintf(stderr, "bench: %s\n", text.c_str()); }

// Counts with a single-call listing, sized by Prepare and then run once; this count is also how
// many items a launched program's list must hold before it counts as done.
int ServicesListedNow()
{
    OneCallListing listing;
    listing.Prepare();
    return int(listing.Run());
}

// Vesk.exe and the minimal window, both showing listItems rows once they are done.
LaunchComparison MeasureVeskAgainstMinimal(int listItems, int runs)
{
    return MeasureLaunches({PathBesideThisProgram("Vesk.exe"), "", kMainWindowClass},
                           {PathBesideThisProgram("vesk_bench_minimal.exe"),
                            std::to_string(listItems), kMinimalWindowClass},
                           listItems, runs);
}

// The starts come first, before this process shows a window of its own; the memory comes
// last, once the most services are registered.
Measurements Measure(const BenchOptions& options)
{
    Measurements results;
    // Built before the first count so that services left by an earlier run are deleted first; its
    // destructor removes the ones registered here whether Measure returns or throws.
    BenchServices services;
    results.ownServices = ServicesListedNow();
    Progress("start, " + std::to_string(results.ownServices) + " services");
    results.start = MeasureVeskAgainstMinimal(results.ownServices, options.runs);
    {
        // Scoped by the braces so that this window is destroyed before the memory launches at the
        // end.
        ShownMainWindow window;
        Progress("refresh, " + std::to_string(results.ownServices) + " services");
        results.refreshes.push_back({0, results.ownServices, MeasureRefresh(window, options.runs)});
        Progress("grid");
        results.grid = MeasureGrid(window, options.gridRowCounts, options.runs);
        Progress("stability, " + std::to_string(options.stabilityLateRefreshes) + " refreshes");
        results.stability = MeasureStability(window, options.stabilityEarlyRefreshes,
                                             options.stabilityLateRefreshes);
        // GrowTo only adds, so the counts are cumulative: with {300, 1500}, 300 services are
        // registered first, then 1,200 more.
        for (int registered : options.registeredServiceCounts) {
            Progress("registering " + std::to_string(registered) + " services");
            services.GrowTo(registered);
            const int listed = ServicesListedNow();
            Progress("refresh, " + std::to_string(listed) + " services");
            results.refreshes.push_back({registered, listed, MeasureRefresh(window, options.runs)});
        }
    }
    results.mostServices = ServicesListedNow();
    Progress("memory, " + std::to_string(results.mostServices) + " services");
    results.memory = MeasureVeskAgainstMinimal(results.mostServices, options.runs);
    return results;
}

std::string RefreshTitle(const RefreshAtCount& refresh)
{
    // For example, listed 1540 and registered 1500 give "1. Refresh, 1540 services (1500
    // registered, 40-character names)".
    const std::string services = "1. Refresh, " + std::to_string(refresh.listed) + " services";
    if (refresh.registered == 0)
        return services + " (the prefix's own)";
    return services + " (" + std::to_string(refresh.registered) +
        " registered, 40-character names)";
}

ResultTable MakeTable(const BenchOptions& options, const Measurements& results)
{
    ResultTable table;
    for (const RefreshAtCount& refresh : results.refreshes)
        AddRefreshSection(table, RefreshTitle(refresh), refresh.figures);
    AddGridSection(table, results.grid);
    AddStartSection(table, results.ownServices, results.start);
    // The same program is sized twice, as built and from the stripped folder.
    AddSizeAndMemorySection(table, FileSizeOf(PathBesideThisProgram("Vesk.exe")),
                            FileSizeOf(PathBesideThisProgram("stripped\\Vesk.exe")),
                            results.mostServices, results.memory);
    AddStabilitySection(table, results.stability, options.stabilityEarlyRefreshes,
                        options.stabilityLateRefreshes, HandleCountSource());
    return table;
}

} // namespace

int RunBenchmark(const BenchOptions& options)
{
    Measurements results;
    try {
        results = Measure(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench: could not measure: %s\n", error.what());
        return 1;
    }
    // The heading is printed only once measuring has succeeded, so a failed run leaves standard
    // output empty.
    std::printf("Vesk benchmark, %s: medians of %d runs, alternating; %s\n",
                options.quick ? "quick mode (figures only show it runs)" : "full mode",
                options.runs, DescribePlatform().c_str());
    MakeTable(options, results).Print(stdout);
    return 0;
}
