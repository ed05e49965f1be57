#pragma once

#include <memory>

#include "platform/HostedView.h"

namespace tavlo {

class OnboardingModel;

// The onboarding window's view tree (the root OnboardingView over the
// model), as the user-interface backend draws it. Main thread.
class OnboardingHostedView final : public HostedView {
  public:
    explicit OnboardingHostedView(std::shared_ptr<OnboardingModel> model)
        : model_(std::move(model)) {}
    const std::shared_ptr<OnboardingModel>& model() const { return model_; }

  private:
    std::shared_ptr<OnboardingModel> model_;
};

}  // namespace tavlo
