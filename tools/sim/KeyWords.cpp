// Scenario words for the media keys: pressing and holding keys, disabling the
// tap, and expectations about what happened to each key event.

#include "StepRegistry.h"

namespace tavlo::sim {

void registerKeyWords(StepRegistry& registry) {
    (void)registry;
}

}  // namespace tavlo::sim
