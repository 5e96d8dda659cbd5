#pragma once

#include <cstddef>

// The bare listing loop in a console process of its own, which has no window and has made
// no other call: what is left of a refresh there is the manager's and Wine's own cost.

struct ChildListing {
    size_t listed = 0;
    double milliseconds = 0;
};

// Started by the benchmark with kBareLoopArgument: times one loop and prints its result.
int RunBareLoopChild();

// Starts this program in that role and reads what it timed. Throws std::runtime_error
// when the child cannot be run or its answer cannot be read.
ChildListing TimeBareLoopInChildProcess();
