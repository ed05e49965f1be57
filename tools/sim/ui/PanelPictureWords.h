#pragma once

namespace tavlo::sim {

class StepRegistry;

// Adds {"panelPicture": file} to the scenario words.
void registerPanelPictureWords(StepRegistry& registry);

}  // namespace tavlo::sim
