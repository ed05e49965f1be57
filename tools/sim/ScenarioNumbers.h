#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "base/Clock.h"
#include "base/Json.h"

namespace tavlo::sim::number {

// Every number of a scenario is checked and read here, so that a value is
// either within the range its word reads it in or the scenario is refused:
// nothing is rounded, truncated, wrapped or overflowed. The limits are those
// docs/scenarios.md lists.

// The longest span one value may give (an advance, an interval, a delay, a
// track's position): about eleven and a half days.
inline constexpr double kLongestSeconds = 1'000'000;
// The most virtual time one run may pass, far below what the clock can count.
inline constexpr double kLongestRun = 100'000'000;

// The whole numbers a word accepts, both ends included.
struct WholeRange {
    std::int64_t least;
    std::int64_t most;
};
// Counts and sizes: from 0 to the largest int.
inline constexpr WholeRange kCount{0, std::numeric_limits<std::int32_t>::max()};
// Status codes and other signed figures the system reads as an int.
inline constexpr WholeRange kInt32{std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()};

// An error text naming `key` unless `value` is a whole number (no fraction,
// written without a decimal point or exponent) within `range`.
std::optional<std::string> checkWhole(const Json& value, const std::string& key, WholeRange range);
// An error text naming `key` unless `value` is a number of seconds from 0 to
// kLongestSeconds.
std::optional<std::string> checkSeconds(const Json& value, const std::string& key);

// A value checkWhole accepted.
std::int64_t whole(const Json& value);
// A value checkSeconds accepted, as seconds and as a duration.
double secondsOf(const Json& value);
Duration durationOf(const Json& value);

}  // namespace tavlo::sim::number
