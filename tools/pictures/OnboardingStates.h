#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Appearance.h"

namespace tavlo {

class OnboardingModel;

// The onboarding window states the pictures show, each with its file name.
// Built against the simulated Mac of the installed context.
struct OnboardingState {
    std::string name;
    Appearance appearance = Appearance::light;
    // Puts a fresh model into the state.
    std::function<void(OnboardingModel&)> set;

    // A fresh model, not begun, in the state.
    std::shared_ptr<OnboardingModel> makeModel() const;
};

std::vector<OnboardingState> onboardingStates();

}  // namespace tavlo
