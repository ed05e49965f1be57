#pragma once

#include <cstddef>
#include <vector>

namespace tavlo {

// The sample at `fraction` (0 to 1) of samples sorted in ascending order, the
// nearest rank; `sorted` must not be empty.
inline double percentile(const std::vector<double>& sorted, double fraction) {
    auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[index];
}

}  // namespace tavlo
