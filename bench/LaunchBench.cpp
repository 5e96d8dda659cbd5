#include "LaunchBench.h"

#include <windows.h>
#include <psapi.h>

#include <stdexcept>
#include <vector>

#include "ChildProcess.h"
#include "Median.h"
#include "Stopwatch.h"
#include "WindowProbe.h"

namespace {

// Long enough for Vesk to list well over a thousand services at Wine's pace.
constexpr double kStartTimeoutMs = 300000;

// How long a closed window's process may take to end before it is ended instead.
constexpr DWORD kExitTimeoutMs = 10000;

struct LaunchSample {
    double shownMs = 0;
    double filledMs = 0;
    double doneMs = 0;
    double peakWorkingSetBytes = 0;

    double StartWithoutFill() const { return doneMs - (filledMs - shownMs); }
};

double PeakWorkingSet(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(process, &counters, sizeof counters))
        return 0;
    return double(counters.PeakWorkingSetSize);
}

// Watches a starting program from outside, polling instead of sleeping for a guessed time.
class StartWatch {
public:
    StartWatch(const ChildProcess& child, const WindowedProgram& program, int listItems,
               const Stopwatch& sinceStart)
        : child_(child), program_(program), listItems_(listItems), sinceStart_(sinceStart)
    {
    }

    // Returns the window once it is done, with the times it passed each step.
    HWND WaitUntilDone(LaunchSample& sample)
    {
        HWND window = nullptr;
        while (!(window = FindShownWindow(child_.Id(), program_.windowClass)))
            Pause("show its window");
        sample.shownMs = sinceStart_.ElapsedMs();

        // The list view's thread answers only between messages, so while Vesk fills its
        // list this waits, and returns once the filling is over.
        HWND list = nullptr;
        while (!(list = FindListView(window)) || ListItemCount(list, TimeLeft()) != listItems_)
            Pause("fill its list");
        sample.filledMs = sinceStart_.ElapsedMs();

        // Done only once the thread has been back in its message loop with nothing left to
        // paint, checked on both sides of a message round trip so that a paint queued in
        // between is not missed.
        while (!NothingLeftToPaint(window) || !AnswersWithin(window, TimeLeft()) ||
               !NothingLeftToPaint(window))
            Pause("paint its window");
        sample.doneMs = sinceStart_.ElapsedMs();
        return window;
    }

private:
    DWORD TimeLeft() const
    {
        const double left = kStartTimeoutMs - sinceStart_.ElapsedMs();
        return left > 0 ? DWORD(left) : 0;
    }

    void Pause(const char* step) const
    {
        if (!child_.Running())
            throw std::runtime_error(program_.path + " ended before it could " + step);
        if (TimeLeft() == 0)
            throw std::runtime_error(program_.path + " did not " + step + " in time, with " +
                                     std::to_string(listItems_) + " items to list");
        ::Sleep(1);
    }

    const ChildProcess& child_;
    const WindowedProgram& program_;
    int listItems_;
    const Stopwatch& sinceStart_;
};

LaunchSample LaunchOnce(const WindowedProgram& program, int listItems)
{
    const Stopwatch sinceStart;
    const ChildProcess child(program.path, program.arguments);
    LaunchSample sample;
    const HWND window = StartWatch(child, program, listItems, sinceStart).WaitUntilDone(sample);
    sample.peakWorkingSetBytes = PeakWorkingSet(child.Handle());
    // The next start of Vesk must not meet this one's single-instance guard.
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    child.WaitForExit(kExitTimeoutMs);
    return sample;
}

LaunchFigures Summarize(const std::vector<LaunchSample>& samples)
{
    std::vector<double> start, shown, fill, paint, withoutFill, peak;
    for (const LaunchSample& sample : samples) {
        start.push_back(sample.doneMs);
        shown.push_back(sample.shownMs);
        fill.push_back(sample.filledMs - sample.shownMs);
        paint.push_back(sample.doneMs - sample.filledMs);
        withoutFill.push_back(sample.StartWithoutFill());
        peak.push_back(sample.peakWorkingSetBytes);
    }
    LaunchFigures figures;
    figures.startMs = Median(start);
    figures.shownMs = Median(shown);
    figures.fillMs = Median(fill);
    figures.paintMs = Median(paint);
    figures.startWithoutFillMs = Median(withoutFill);
    figures.peakWorkingSetBytes = Median(peak);
    return figures;
}

} // namespace

LaunchComparison MeasureLaunches(const WindowedProgram& subject, const WindowedProgram& reference,
                                 int listItems, int runs)
{
    LaunchOnce(subject, listItems);
    LaunchOnce(reference, listItems);

    std::vector<LaunchSample> subjectSamples, referenceSamples;
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run) {
        // Which of the two goes first alternates from run to run.
        LaunchSample subjectSample, referenceSample;
        if (run % 2 == 0) {
            subjectSample = LaunchOnce(subject, listItems);
            referenceSample = LaunchOnce(reference, listItems);
        } else {
            referenceSample = LaunchOnce(reference, listItems);
            subjectSample = LaunchOnce(subject, listItems);
        }
        subjectSamples.push_back(subjectSample);
        referenceSamples.push_back(referenceSample);
        if (referenceSample.StartWithoutFill() > 0)
            ratios.push_back(subjectSample.StartWithoutFill() / referenceSample.StartWithoutFill());
    }
    return {Summarize(subjectSamples), Summarize(referenceSamples), Median(ratios)};
}
