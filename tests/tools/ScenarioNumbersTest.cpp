#include <gtest/gtest.h>

#include <string>

#include "ScenarioRunner.h"
#include "support/ScenarioText.h"
#include "support/UnreadableScenario.h"

namespace tavlo::sim {
namespace {

// A scenario whose free-form value nests `depth` lists deep, inside the four
// levels of the root, the step list, the step and the expectation.
std::string nestedValue(std::size_t depth) {
    return R"({"steps": [{"expect": {"preference": "k", "equals": )" + std::string(depth, '[') +
           std::string(depth, ']') + "}}]}";
}
const std::string kTooDeep = nestedValue(61);
const std::string kDeepestAllowed = nestedValue(60);

// Numbers every word reads: out of the double range, beyond what the word
// reads them as, fractions where a whole number is due, negative counts.
INSTANTIATE_TEST_SUITE_P(
    ScenarioNumbers, UnreadableScenario,
    ::testing::Values(
        UnreadableCase{"number beyond a double", "1e999", "number overflow"},
        UnreadableCase{"advance beyond a double", R"({"steps": [{"advance": 1e400}]})",
                       "not valid JSON"},
        UnreadableCase{"advance too long", R"({"steps": [{"advance": 1e10}]})",
                       "step 1 (advance): \"advance\" takes a number of seconds"},
        UnreadableCase{"advance just past the limit", R"({"steps": [{"advance": 1000000.5}]})",
                       "at most 1000000"},
        UnreadableCase{"hold interval too long",
                       R"({"steps": [{"hold": "next", "interval": 1e300}]})",
                       "step 1 (hold): \"interval\""},
        UnreadableCase{"hold repeats beyond int",
                       R"({"steps": [{"hold": "next", "repeats": 4294967299}]})", "\"repeats\""},
        UnreadableCase{"hold repeats a fraction",
                       R"({"steps": [{"hold": "next", "repeats": 2.5}]})", "\"repeats\""},
        UnreadableCase{"consent delay too long",
                       R"({"world": {"consent": {"spotify": {"delay": 1e300}}}, "steps": []})",
                       "spotify: \"delay\""},
        UnreadableCase{"consent step delay negative",
                       R"({"steps": [{"consent": "spotify", "delay": -1}]})", "\"delay\""},
        UnreadableCase{"consent status code beyond int",
                       R"({"world": {"consent": {"spotify": 4294967296}}, "steps": []})",
                       "\"a status code\""},
        UnreadableCase{"browser delay too long",
                       R"({"world": {"browsers": [{"bundleID": "com.apple.Safari",
                           "delay": 1e12}]}, "steps": []})",
                       "world.browsers: \"delay\""},
        UnreadableCase{"key code beyond int",
                       R"({"steps": [{"expect": {"keyStroke": 4294967420, "to": "tidal"}}]})",
                       "step 1 (expect): \"keyStroke\" must be a whole number, at least 0 and at "
                       "most 65535"},
        UnreadableCase{"log count beyond int",
                       R"({"steps": [{"expect": {"log": "x", "count": 4294967296}}]})",
                       "\"count\""},
        UnreadableCase{"opened count negative",
                       R"({"steps": [{"expect": {"opened": "x", "count": -1}}]})", "\"count\""},
        UnreadableCase{
            "Apple Event count beyond int",
            R"({"steps": [{"expect": {"appleEvent": "x", "to": "tidal", "count": 2147483648}}]})",
            "\"count\""},
        UnreadableCase{
            "event count a fraction",
            R"({"steps": [{"expect": {"event": "next down", "outcome": "passed", "count": 1.0}}]})",
            "\"count\""},
        UnreadableCase{"artwork side beyond int",
                       R"({"world": {"nowPlaying": {"owner": "tidal", "title": "t",
                           "artwork": {"width": 4294967297, "height": 1}}}, "steps": []})",
                       "\"artwork width\""},
        UnreadableCase{"track position too long",
                       R"({"steps": [{"setNowPlaying": {"owner": "tidal", "title": "t",
                           "elapsed": 1e300}}]})",
                       "\"elapsed\""},
        UnreadableCase{"command number beyond int",
                       R"({"steps": [{"expect": {"nowPlayingCommands": [4294967298]}}]})",
                       "nowPlayingCommands"},
        UnreadableCase{"window number beyond int",
                       R"({"steps": [{"openTab": "https://x", "in": "com.apple.Safari",
                           "window": 4294967297}]})",
                       "\"window\""},
        UnreadableCase{"preference beyond 64 bits",
                       R"({"world": {"preferences": {"k": 18446744073709551615}}, "steps": []})",
                       "k: \"value\""},
        UnreadableCase{"last use too long ago",
                       R"({"world": {"lastUsed": {"spotify": 1e300}}, "steps": []})",
                       "spotify: \"secondsAgo\""},
        UnreadableCase{"update checks beyond int",
                       R"({"steps": [{"expect": {"updates": {"checks": 4294967296}}}]})",
                       "\"checks\""},
        UnreadableCase{"system version part beyond int",
                       R"({"world": {"systemVersion": "14.99999999999"}, "steps": []})",
                       "systemVersion takes a text"},
        UnreadableCase{"audio process without its app",
                       R"({"world": {"audio": [{"playing": true}]}, "steps": []})",
                       "audio: an application is"},
        UnreadableCase{"value nested too deep", kTooDeep.c_str(), "nest more than 64 deep"}),
    unreadableCaseName);

TEST(ScenarioNumbers, ValuesAtTheLimitsAreAccepted) {
    // A trusted, onboarded Tavlo: its only timer is the slow Accessibility
    // check, so the long advances stay cheap.
    RunResult run = runText(R"({"world": {"running": ["tidal"], "accessibility": "trusted",
        "preferences": {"hasCompletedOnboarding": true}}, "steps": [
        {"advance": 1000000},
        {"advance": 0},
        {"hold": "next", "repeats": 0, "interval": 1000000},
        {"expect": {"keyStroke": 65535, "to": "tidal", "count": 0}},
        {"expect": {"log": "x", "count": 0, "anywhere": true}},
        {"expect": {"log": "x", "count": 2147483647, "absent": true}}
    ]})");
    EXPECT_EQ(run.status, kScenarioHeld) << run.err;
    EXPECT_NE(run.out.find("2000000.000  -- step 6"), std::string::npos) << run.out;
}

TEST(ScenarioNumbers, ValuesNestedUpToTheLimitAreShownInTheHeadline) {
    RunResult run = runText(kDeepestAllowed);
    EXPECT_EQ(run.status, kExpectationFailed) << run.err;
    EXPECT_NE(run.out.find("\"equals\":[[[["), std::string::npos) << run.out;
}

TEST(ScenarioNumbers, ARunThatWouldPassItsTimeLimitStopsWithStatusTwo) {
    // Each value is in range; together they pass the limit of one run.
    RunResult run = runText(R"({"steps": [
        {"note": "before"},
        {"hold": "next", "repeats": 200, "interval": 1000000},
        {"note": "never printed"}
    ]})");
    EXPECT_EQ(run.status, kScenarioUnreadable);
    EXPECT_EQ(run.err,
              "tavlo-sim: step 2 (hold): the run would pass 100000000 s of simulated time\n");
    EXPECT_EQ(run.out.find("never printed"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tavlo::sim
