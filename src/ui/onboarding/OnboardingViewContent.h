#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Image.h"

namespace tavlo {

// What the onboarding views show, as plain values: the model's published
// state, with the routed player's icon looked up.
struct OnboardingViewContent {
    enum class Step { permission, done };

    Step step = Step::permission;
    bool showReopenHelper = false;
    bool showTapFailed = false;
    // The routed player's name; none without a player.
    std::optional<std::string> routedPlayerName;
    // Its application's icon; none without a player or a known location.
    std::shared_ptr<const Image> routedPlayerIcon;
    std::optional<std::string> automationPrimerPlayerName;

    bool operator==(const OnboardingViewContent&) const = default;
};

}  // namespace tavlo
