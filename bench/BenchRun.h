#pragma once

#include "BenchOptions.h"

// Takes every measurement the options ask for and prints the table on standard output,
// what it is doing meanwhile on standard error. Returns the exit code: 0 when every
// measurement ran, whatever the figures.
int RunBenchmark(const BenchOptions& options);
