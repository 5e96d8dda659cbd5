#pragma once

#include <optional>
#include <string>
#include <vector>

// How much the benchmark measures. The full set gives the figures worth reading; the quick
// set only shows, in well under a minute, that every measurement still runs to its end.
struct BenchOptions {
    bool quick = false;
    // Timed runs behind every median.
    int runs = 5;
    // Services registered on top of the prefix's own for the refresh figures, in order;
    // the last count is also the one the memory figure is taken at.
    std::vector<int> registeredServiceCounts{300, 1500};
    std::vector<int> gridRowCounts{500, 5000, 50000};
    // Handle and memory use are compared after these many refreshes.
    int stabilityEarlyRefreshes = 10;
    int stabilityLateRefreshes = 1000;
};

enum class BenchRole {
    // Measures everything and prints the table.
    Benchmark,
    // Started by the benchmark: times one bare listing loop in a console process of its own
    // and prints the count and the time.
    BareLoopChild,
};

struct CommandLine {
    BenchRole role = BenchRole::Benchmark;
    BenchOptions options;
};

// Reads the arguments after the program name; empty when one is not understood.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments);

inline constexpr char kUsage[] = "usage: vesk_bench [--quick]\n";
inline constexpr char kBareLoopArgument[] = "--bare-loop";
