#include "OnboardingStates.h"

#include "keys/TargetAppRegistry.h"
#include "platform/Platform.h"
#include "ui/onboarding/OnboardingModel.h"

namespace tavlo {

namespace {

void done(OnboardingModel& model, const char* playerID, bool primer) {
    auto player = TargetAppRegistry::app(playerID);
    model.routedPlayer().set(player);
    if (primer && player) {
        model.automationPrimerPlayerName().set(player->displayName);
    }
    model.step().set(OnboardingModel::Step::done);
}

}  // namespace

std::shared_ptr<OnboardingModel> OnboardingState::makeModel() const {
    auto model = OnboardingModel::make(OnboardingModel::Services::of(platform()), {});
    set(*model);
    return model;
}

std::vector<OnboardingState> onboardingStates() {
    using Model = OnboardingModel;
    return {
        {"permission", Appearance::light, [](Model&) {}},
        {"reopen-helper", Appearance::light, [](Model& m) { m.showReopenHelper().set(true); }},
        {"tap-failed", Appearance::light,
         [](Model& m) {
             m.isTrusted().set(true);
             m.showTapFailed().set(true);
         }},
        {"done", Appearance::light, [](Model& m) { done(m, "spotify", true); }},
        {"done-no-player", Appearance::light, [](Model& m) { m.step().set(Model::Step::done); }},
        {"dark-permission", Appearance::dark, [](Model&) {}},
        {"dark-done", Appearance::dark, [](Model& m) { done(m, "tidal", false); }},
    };
}

}  // namespace tavlo
