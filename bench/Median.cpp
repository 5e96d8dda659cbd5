/*
 * Returns the middle of a sorted copy of the samples, averaging the two middle ones for an even
 * count.
 */
#include "Median.h"

#include <algorithm>

double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const size_t middle = samples.size() / 2;
    if (samples.size() % 2 == 1)
        return samples[middle];
    return (samples[middle - 1] + samples[middle]) / 2;
}
