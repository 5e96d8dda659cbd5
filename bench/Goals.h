#pragma once

// The figures Vesk aims for. The table says whether each is met; nothing fails on one.

// A refresh costs at most this much more than its manager calls made bare.
inline constexpr double kRefreshOverBareGoal = 1.05;

// Writing a refresh's worth of rows into the grid and painting it once.
inline constexpr double kGridFillGoalMs = 10;
// Between the fewest and the most rows, the paint and the cost per written row may grow
// by at most this factor: a virtual list paints only what shows.
inline constexpr double kGridFlatnessGoal = 1.5;

// Vesk's start, its first refresh left out, against a minimal common-controls window's.
inline constexpr double kStartOverMinimalGoal = 1.2;

inline constexpr long long kStrippedSizeGoalBytes = 300 * 1024;
// Peak working set above the minimal window's, with the many services listed.
inline constexpr long long kExtraWorkingSetGoalBytes = 2 * 1024 * 1024;

// Drift between few and many refreshes.
inline constexpr long long kHandleDriftGoal = 4;
inline constexpr long long kPrivateBytesDriftGoal = 64 * 1024;
