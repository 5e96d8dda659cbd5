#pragma once

#include <windows.h>

// Elapsed time from the performance counter: the finest clock the platform has, and one
// that Wine maps onto the host's monotonic clock.
class Stopwatch {
public:
    Stopwatch() { ::QueryPerformanceCounter(&start_); }

    double ElapsedMs() const
    {
        LARGE_INTEGER now{};
        LARGE_INTEGER frequency{};
        ::QueryPerformanceCounter(&now);
        ::QueryPerformanceFrequency(&frequency);
        return double(now.QuadPart - start_.QuadPart) * 1000.0 / double(frequency.QuadPart);
    }

private:
    LARGE_INTEGER start_{};
};

template <class Work>
double TimeMs(Work&& work)
{
    const Stopwatch stopwatch;
    work();
    return stopwatch.ElapsedMs();
}
