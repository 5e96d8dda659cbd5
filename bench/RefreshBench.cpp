/*
 * Times one service listing four ways in each run: the window's RefreshServiceList with its paint,
 * the bare service-layer loop, the one-call listing and that loop in a child process. RefreshRun
 * takes one sample of all four and writes each listing's service count into the shared
 * RefreshFigures. MeasureRefresh alternates the order between runs, then stores the medians of the
 * times and of each run's ratios.
 */
#include "RefreshBench.h"

#include <vector>

#include "BareLoopChild.h"
#include "Listings.h"
#include "Median.h"
#include "ShownMainWindow.h"
#include "Stopwatch.h"

namespace {

struct RunSample {
    double refresh = 0;
    double bare = 0;
    double bound = 0;
    double child = 0;
};

class RefreshRun {
public:
    RefreshRun(ShownMainWindow& window, OneCallListing& bound, RefreshFigures& listed)
        : window_(window), bound_(bound), listed_(listed)
    {
    }

    // The pairs compared sit next to each other, the first of each pair alternating from
    // run to run; the child, the one most likely to disturb what follows it, is followed
    // only by itself or by the bound.
    RunSample Take(bool reversed)
    {
        RunSample sample;
        if (reversed) {
            sample.child = Child();
            sample.bound = Bound();
            sample.bare = Bare();
            sample.refresh = Refresh();
        } else {
            sample.refresh = Refresh();
            sample.bare = Bare();
            sample.bound = Bound();
            sample.child = Child();
        }
        return sample;
    }

private:
    double Refresh()
    {
        TFormSControl& form = window_.Form();
        // Settle is inside the timed work, so the paint that the refresh causes counts toward its
        // time.
        const double milliseconds = TimeMs([&] {
            form.RefreshServiceList();
            window_.Settle();
        });
        // Overwritten on every run, so the figures keep the last run's count.
        listed_.listedByRefresh = size_t(form.StringGridServiceList.RowCount() - 1);
        return milliseconds;
    }
    double Bare()
    {
        return TimeMs([&] { listed_.listedByBare = ListThroughServiceLayer(); });
    }
    double Bound()
    {
        return TimeMs([&] { listed_.listedByBound = bound_.Run(); });
    }
    double Child()
    {
        const ChildListing listing = TimeBareLoopInChildProcess();
        listed_.listedByChild = listing.listed;
        return listing.milliseconds;
    }

    ShownMainWindow& window_;
    OneCallListing& bound_;
    RefreshFigures& listed_;
};

// A whole that is zero or negative gives 0 instead of a division, so such a run adds a zero to the
// ratio's median.
double Ratio(double part, double whole) { return whole > 0 ? part / whole : 0; }

} // namespace

RefreshFigures MeasureRefresh(ShownMainWindow& window, int runs)
{
    RefreshFigures figures;
    OneCallListing bound;
    // Sized once before any run, so the sizing query stays out of the timed calls.
    bound.Prepare();
    RefreshRun run(window, bound, figures);

    std::vector<double> refresh, bare, oneCall, child;
    std::vector<double> refreshOverBare, bareOverBound, childOverBare;
    for (int i = 0; i < runs; ++i) {
        // Even runs take the forward order and odd runs the reversed one.
        const RunSample sample = run.Take(i % 2 == 1);
        refresh.push_back(sample.refresh);
        bare.push_back(sample.bare);
        oneCall.push_back(sample.bound);
        child.push_back(sample.child);
        refreshOverBare.push_back(Ratio(sample.refresh, sample.bare));
        bareOverBound.push_back(Ratio(sample.bare, sample.bound));
        childOverBare.push_back(Ratio(sample.child, sample.bare));
    }

    figures.refreshMs = Median(refresh);
    figures.bareMs = Median(bare);
    figures.boundMs = Median(oneCall);
    figures.childBareMs = Median(child);
    figures.refreshOverBare = Median(refreshOverBare);
    figures.bareOverBound = Median(bareOverBound);
    figures.childOverBare = Median(childOverBare);
    return figures;
}
