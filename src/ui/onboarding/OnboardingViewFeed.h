#pragma once

#include <functional>
#include <memory>

#include "ui/onboarding/OnboardingViewContent.h"

namespace tavlo {

class OnboardingModel;

// Follows an onboarding model for a view layer that must not see the model's
// types (Qt's keywords clash with them): it hands over the view content at
// every change and carries the views' actions back. Main thread.
class OnboardingViewFeed {
  public:
    enum class Action { openSystemSettings, fixAndRetry, skipPermission, quitAndReopen, finish };

    // `onChange` runs with the new content after every change of the model's
    // published state, for as long as the feed lives.
    OnboardingViewFeed(std::shared_ptr<OnboardingModel> model,
                       std::function<void(const OnboardingViewContent&)> onChange);
    ~OnboardingViewFeed();
    OnboardingViewFeed(const OnboardingViewFeed&) = delete;
    OnboardingViewFeed& operator=(const OnboardingViewFeed&) = delete;

    OnboardingViewContent content() const;
    void perform(Action action);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tavlo
