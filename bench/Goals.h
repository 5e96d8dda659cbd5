#pragma once

// The figures Vesk aims for. The table says whether each is met; nothing fails on one. The
// other figures (times of their own, the file's size) are information.

// A refresh costs at most this much more than its manager calls made bare, at every count
// of services.
inline constexpr double kRefreshOverBareGoal = 1.10;

// Between the fewest and the most rows, the paint and the cost per written row may grow
// by at most this factor: a virtual list paints only what shows.
inline constexpr double kGridFlatnessGoal = 1.5;

// Vesk's start, its first refresh left out, against a minimal common-controls window's.
inline constexpr double kStartOverMinimalGoal = 1.10;

// Peak working set above the minimal window's, with the many services listed.
inline constexpr long long kExtraWorkingSetGoalBytes = 2 * 1024 * 1024;

// Drift between few and many refreshes.
inline constexpr long long kHandleDriftGoal = 4;
inline constexpr long long kPrivateBytesDriftGoal = 64 * 1024;
