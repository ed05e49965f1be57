#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FirstLaunchTrust.h"
#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimDefaultsStore.h"
#include "support/SimFixture.h"

namespace tavlo {

namespace {

struct TrustCase {
    const char* name;
    // The user's "hasCompletedOnboarding"; none when the settings lack it.
    std::optional<DefaultsValue> completed;
    bool trustedAfter;
};

class FirstLaunchTrust : public SimFixture, public ::testing::WithParamInterface<TrustCase> {};

// The built-in world starts trusted; only a user who completed onboarding
// keeps it, so a first launch shows the permission step.
TEST_P(FirstLaunchTrust, WithholdsTheGrantUntilOnboardingWasCompleted) {
    mac->accessibility().setTrusted(true);
    SimDefaultsStore settings;
    if (GetParam().completed) {
        settings.setObject("hasCompletedOnboarding", *GetParam().completed);
    }
    withholdTrustOnFirstLaunch(mac->accessibility(), settings);
    EXPECT_EQ(mac->accessibility().isProcessTrusted(), GetParam().trustedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FirstLaunchTrust,
    ::testing::Values(TrustCase{"FirstLaunch", std::nullopt, false},
                      TrustCase{"OnboardingNotCompleted", DefaultsValue{false}, false},
                      TrustCase{"NotAFlag", DefaultsValue{std::string("yes")}, false},
                      TrustCase{"OnboardingCompleted", DefaultsValue{true}, true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tavlo
