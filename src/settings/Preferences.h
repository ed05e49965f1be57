#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavlo {

// The application's persistent settings, each one key of the platform's
// defaults store. Every read goes to the store and every write straight to
// it; nothing is cached, no defaults are registered and no change is
// announced, so an absent key reads as absent (text) or false (Boolean).
// Any thread, as the store is.
class Preferences {
  public:
    Preferences() = delete;

    // Keys follow what is playing; so does no value at all.
    static constexpr std::string_view autoSentinel = "auto";
    // Left by earlier versions; read as autoSentinel. Nothing writes it.
    static constexpr std::string_view routingOffSentinel = "none";
    // Posted after browserAccessDismissed is cleared: the application
    // identifier followed by ".browserPrimerRestored".
    static const std::string tavloBrowserPrimerRestored;

    // Text settings: absent also when the key holds something other than
    // text. Setting absent removes the key.
    // The player the keys are pinned to, a sentinel, or absent.
    static std::optional<std::string> selectedTargetAppID();
    static void setSelectedTargetAppID(const std::optional<std::string>& id);
    // The target automatic routing picked last.
    static std::optional<std::string> lastResolvedTargetID();
    static void setLastResolvedTargetID(const std::optional<std::string>& id);

    // Boolean settings: false when absent or not a Boolean.
    static bool hasCompletedOnboarding();
    static void setHasCompletedOnboarding(bool value);
    static bool browserAccessDismissed();
    static void setBrowserAccessDismissed(bool value);
    static bool hasBeenAccessibilityTrusted();
    static void setHasBeenAccessibilityTrusted(bool value);
};

}  // namespace tavlo
