#pragma once

#include <string>

// A program with one main window holding a list view, as the benchmark starts it.
struct WindowedProgram {
    std::string path;
    std::string arguments;
    const char* windowClass = "";
};

// Medians over the runs of one program, all seen from outside its process.
struct LaunchFigures {
    // From just before the process is created until its window is shown, its list holds
    // every item, nothing is left to paint and its thread is back in its message loop.
    double startMs = 0;
    // The steps of that: until the window is first seen shown; from then until its list
    // holds every item (Vesk fills its list when the window is first activated, which
    // happens while it shows); from then until done.
    double shownMs = 0;
    double fillMs = 0;
    double paintMs = 0;
    // The start with the fill left out: startMs - fillMs, run by run.
    double startWithoutFillMs = 0;
    // The process's peak working set once done.
    double peakWorkingSetBytes = 0;
};

struct LaunchComparison {
    LaunchFigures subject;
    LaunchFigures reference;
    // The median over the runs of each run's subject start without fill over the reference's.
    double subjectOverReference = 0;
};

// Starts the two programs in turn, runs times over after one untimed start each, and waits
// for each one's list to hold listItems items. Throws std::runtime_error when a program
// ends early or does not get there in time.
LaunchComparison MeasureLaunches(const WindowedProgram& subject, const WindowedProgram& reference,
                                 int listItems, int runs);
