#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Image.h"

namespace tavlo {

// What the onboarding views show, as plain values: the model's published
// state, with the routed player's icon looked up, and every text the views
// draw. A default value is the content of a model without a routed player.
struct OnboardingViewContent {
    enum class Step { permission, done };

    // A line of the tray: a system symbol and its text.
    struct Fact {
        std::string symbol;
        std::string text;
        bool operator==(const Fact&) const = default;
    };
    // One form of a step: its heading, subline, main button and tray.
    struct Form {
        std::string title;
        std::string subline;
        std::string primaryTitle;
        std::string trayName;
        std::vector<Fact> facts;
        bool operator==(const Form&) const = default;
    };

    Step step = Step::permission;
    bool showReopenHelper = false;
    bool showTapFailed = false;
    // The routed player's name; none without a player.
    std::optional<std::string> routedPlayerName;
    // Its application's icon; none without a player or a known location.
    std::shared_ptr<const Image> routedPlayerIcon;
    std::optional<std::string> automationPrimerPlayerName;

    // The permission step while waiting for the switch, and once the grant
    // came but the key listener did not.
    Form waiting{"One switch.",
                 "macOS makes you flip this one yourself.",
                 "Open System Settings",
                 "Tavlo",
                 {{"music.note", "Catches your media keys"},
                  {"eye.slash", "Can't read your screen or files"}}};
    Form tapFailed{"Almost.",
                   "Access is granted, but Tavlo's key listener didn't come up.",
                   "Quit & Reopen Tavlo",
                   "Tavlo",
                   {{"checkmark.circle", "Accessibility access granted"},
                    {"arrow.clockwise", "A quick relaunch sorts it out"}}};
    // The done step; its tray names the routed player when there is one.
    Form done{"Done.",
              "Play/pause now plays and pauses.",
              "Start listening",
              "No player yet",
              {{"arrow.right", "Install one and Tavlo finds it"},
               {"slider.horizontal.3", "Change it anytime from the menu bar"}}};
    // The quiet actions under the permission step's button.
    std::string waitingLine = "Waiting for the switch.";
    std::string laterTitle = "Later";
    std::string reopenSettingsTitle = "Can't find it? Reopen System Settings";
    std::string fixAndRetryTitle = "Still stuck? Fix and retry";
    // The done step's quiet line about the Automation question; empty when
    // there is none to ask.
    std::string automationPrimer;

    bool operator==(const OnboardingViewContent&) const = default;
};

}  // namespace tavlo
