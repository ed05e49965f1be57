#include <gtest/gtest.h>

#include <string>

#include "ScenarioRunner.h"
#include "support/ScenarioText.h"
#include "support/UnreadableScenario.h"

namespace tavlo::sim {
namespace {

INSTANTIATE_TEST_SUITE_P(
    OnboardingWords, UnreadableScenario,
    ::testing::Values(
        UnreadableCase{"unknown button", R"({"steps": [{"onboarding": "skip"}]})",
                       "onboarding is \"openSystemSettings\""},
        UnreadableCase{"unknown step name",
                       R"({"steps": [{"expect": {"onboarding": {"step": "welcome"}}}]})",
                       "step is \"permission\" or \"done\""},
        UnreadableCase{"flag that is not a Boolean",
                       R"({"steps": [{"expect": {"onboarding": {"tapFailed": "no"}}}]})",
                       "tapFailed"},
        UnreadableCase{"unknown field",
                       R"({"steps": [{"expect": {"onboarding": {"title": "Done."}}}]})", "title"}),
    unreadableCaseName);

TEST(OnboardingWords, LaterReachesTheDoneStepUntrustedAndClosingEndsIt) {
    RunResult r = runText(R"({"world": {"installed": ["tidal"]}, "steps": [
        {"onboarding": "later"},
        {"expect": {"onboarding": {"step": "done", "routedPlayer": "TIDAL", "automationPrimer": null}}},
        {"expect": {"tapRunning": false}},
        {"onboarding": "closeWindow"},
        {"expect": {"onboarding": "closed"}},
        {"expect": {"preference": "hasCompletedOnboarding", "equals": true}}
    ]})");
    EXPECT_EQ(r.status, kScenarioHeld) << r.err << r.out;
}

TEST(OnboardingWords, FailedExpectationShowsWhatTheWindowShows) {
    RunResult r = runText(R"({"steps": [
        {"expect": {"onboarding": {"step": "done"}}}
    ]})");
    EXPECT_EQ(r.status, kExpectationFailed);
    EXPECT_NE(r.err.find("\"step\":\"permission\""), std::string::npos) << r.err;
}

TEST(OnboardingWords, ButtonAfterOnboardingEndedSaysTheWindowIsNotOpen) {
    RunResult r = runText(R"({"world": {"preferences": {"hasCompletedOnboarding": true}},
      "steps": [{"onboarding": "later"}]})");
    EXPECT_NE(r.status, kScenarioHeld);
    EXPECT_NE(r.err.find("the onboarding window is not open"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tavlo::sim
