#pragma once

#include <string_view>

namespace tavlo::sim {

// The scenario that tavlo-sim runs when given no file: a tour of what the
// application does, checked by its own expect steps.
std::string_view builtinTour();

}  // namespace tavlo::sim
