#pragma once

#include <cstdint>

namespace tavlo {

// Identifies one window of this application (the panel, the onboarding
// window, the status item's own window) so that events and windows can be
// compared. Stable for the window's life; never reused.
using WindowID = std::uint64_t;

}  // namespace tavlo
