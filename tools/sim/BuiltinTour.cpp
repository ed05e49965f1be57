#include "BuiltinTour.h"

namespace tavlo::sim {

std::string_view builtinTour() {
    static constexpr std::string_view kTour = R"json({
  "name": "Tavlo tour",
  "world": {
    "installed": ["spotify", "tidal"],
    "running": ["tidal"]
  },
  "steps": [
    {"note": "A simulated Mac with Spotify and TIDAL installed; TIDAL runs."},
    {"expect": {"running": "tidal"}},
    {"advance": 1.0},
    {"quit": "tidal"},
    {"expect": {"running": "tidal", "is": false}}
  ]
})json";
    return kTour;
}

}  // namespace tavlo::sim
