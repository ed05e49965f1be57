#include "app/Preferences.h"

#include <atomic>

#include "base/Context.h"

namespace tavlo {

namespace {
struct StandInPreferences {
    std::atomic<bool> hasBeenAccessibilityTrusted{false};
};
}  // namespace

bool Preferences::hasBeenAccessibilityTrusted() {
    return Context::current().get<StandInPreferences>().hasBeenAccessibilityTrusted;
}

void Preferences::setHasBeenAccessibilityTrusted(bool value) {
    Context::current().get<StandInPreferences>().hasBeenAccessibilityTrusted = value;
}

}  // namespace tavlo
