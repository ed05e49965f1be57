#include "settings/Preferences.h"

#include "base/Identity.h"
#include "platform/DefaultsStore.h"
#include "platform/Platform.h"

namespace tavlo {

namespace {

constexpr const char* kSelectedTargetAppID = "selectedTargetAppID";
constexpr const char* kLastResolvedTargetID = "lastResolvedTargetID";
constexpr const char* kHasCompletedOnboarding = "hasCompletedOnboarding";
constexpr const char* kBrowserAccessDismissed = "browserAccessDismissed";
constexpr const char* kHasBeenAccessibilityTrusted = "hasBeenAccessibilityTrusted";

std::optional<std::string> text(const char* key) {
    std::optional<DefaultsValue> value = platform().defaults->object(key);
    if (!value) {
        return std::nullopt;
    }
    if (const std::string* found = std::get_if<std::string>(&*value)) {
        return *found;
    }
    return std::nullopt;
}

void setText(const char* key, const std::optional<std::string>& value) {
    if (value) {
        platform().defaults->setObject(key, *value);
    } else {
        platform().defaults->removeObject(key);
    }
}

bool flag(const char* key) {
    std::optional<DefaultsValue> value = platform().defaults->object(key);
    if (!value) {
        return false;
    }
    const bool* found = std::get_if<bool>(&*value);
    return found != nullptr && *found;
}

void setFlag(const char* key, bool value) {
    platform().defaults->setObject(key, value);
}

}  // namespace

const std::string Preferences::tavloBrowserPrimerRestored =
    std::string(kAppIdentifier) + ".browserPrimerRestored";

std::optional<std::string> Preferences::selectedTargetAppID() {
    return text(kSelectedTargetAppID);
}

void Preferences::setSelectedTargetAppID(const std::optional<std::string>& id) {
    setText(kSelectedTargetAppID, id);
}

std::optional<std::string> Preferences::lastResolvedTargetID() {
    return text(kLastResolvedTargetID);
}

void Preferences::setLastResolvedTargetID(const std::optional<std::string>& id) {
    setText(kLastResolvedTargetID, id);
}

bool Preferences::hasCompletedOnboarding() {
    return flag(kHasCompletedOnboarding);
}

void Preferences::setHasCompletedOnboarding(bool value) {
    setFlag(kHasCompletedOnboarding, value);
}

bool Preferences::browserAccessDismissed() {
    return flag(kBrowserAccessDismissed);
}

void Preferences::setBrowserAccessDismissed(bool value) {
    setFlag(kBrowserAccessDismissed, value);
}

bool Preferences::hasBeenAccessibilityTrusted() {
    return flag(kHasBeenAccessibilityTrusted);
}

void Preferences::setHasBeenAccessibilityTrusted(bool value) {
    setFlag(kHasBeenAccessibilityTrusted, value);
}

}  // namespace tavlo
