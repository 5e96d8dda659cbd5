#pragma once

#include <string>
#include <vector>

#include "GridBench.h"
#include "LaunchBench.h"
#include "RefreshBench.h"
#include "ResultTable.h"
#include "StabilityBench.h"

// Each part of the benchmark as rows of the table, with its goals.

void AddRefreshSection(ResultTable& table, const std::string& title, const RefreshFigures& figures);
void AddGridSection(ResultTable& table, const std::vector<GridFigures>& figures);
void AddStartSection(ResultTable& table, int listed, const LaunchComparison& start);
// strippedBytes is -1 when the build made no stripped copy.
void AddSizeAndMemorySection(ResultTable& table, long long builtBytes, long long strippedBytes,
                             int listed, const LaunchComparison& memory);
void AddStabilitySection(ResultTable& table, const StabilityFigures& figures, int early, int late,
                         const std::string& handleSource);
