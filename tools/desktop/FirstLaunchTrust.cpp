#include "FirstLaunchTrust.h"

#include <optional>
#include <variant>

#include "backends/sim/SimAccessibility.h"
#include "platform/DefaultsStore.h"

namespace tavlo {

namespace {
constexpr const char* kHasCompletedOnboarding = "hasCompletedOnboarding";
}

void withholdTrustOnFirstLaunch(SimAccessibility& accessibility, DefaultsStore& userSettings) {
    std::optional<DefaultsValue> completed = userSettings.object(kHasCompletedOnboarding);
    const bool* flag = completed ? std::get_if<bool>(&*completed) : nullptr;
    if (flag == nullptr || !*flag) {
        accessibility.setTrusted(false);
    }
}

}  // namespace tavlo
