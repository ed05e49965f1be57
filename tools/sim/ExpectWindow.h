#pragma once

#include <cstddef>

namespace tavlo::sim {

// Where "expect" looks in the log by default: the lines written since the last
// step that was not an expect step began.
struct ExpectWindow {
    std::size_t firstRecord = 0;
};

}  // namespace tavlo::sim
