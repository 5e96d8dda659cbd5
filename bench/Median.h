#pragma once

#include <vector>

// The middle sample (the mean of the two middle ones for an even count); 0 for none.
// The median, not the mean, because one run disturbed by the host would drag a mean along.
double Median(std::vector<double> samples);
