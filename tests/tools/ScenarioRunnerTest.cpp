#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "BuiltinTour.h"
#include "ScenarioRunner.h"
#include "support/ScenarioText.h"
#include "support/TestPaths.h"
#include "support/UnreadableScenario.h"

namespace tavlo::sim {
namespace {

INSTANTIATE_TEST_SUITE_P(
    ScenarioRunner, UnreadableScenario,
    ::testing::Values(
        UnreadableCase{"not JSON", "{\"steps\": [", "not valid JSON"},
        UnreadableCase{"not an object", "[1, 2]", "JSON object"},
        UnreadableCase{"no steps", "{\"world\": {}}", "\"steps\" must be a list"},
        UnreadableCase{"unknown top-level key", "{\"steps\": [], \"stpes\": []}", "stpes"},
        UnreadableCase{"unknown world key", "{\"world\": {\"planets\": 3}, \"steps\": []}",
                       "planets"},
        UnreadableCase{"bad world value", "{\"world\": {\"installed\": \"tidal\"}, \"steps\": []}",
                       "world.installed"},
        UnreadableCase{"unknown step", "{\"steps\": [{\"advance\": 1}, {\"jump\": 3}]}",
                       "step 2: unknown step \"jump\""},
        UnreadableCase{"step is not an object", "{\"steps\": [3]}", "step 1"},
        UnreadableCase{"two actions", "{\"steps\": [{\"advance\": 1, \"note\": \"x\"}]}",
                       "one action per step"},
        UnreadableCase{"negative time", "{\"steps\": [{\"advance\": -1}]}", "at least 0"},
        UnreadableCase{"unknown expectation", "{\"steps\": [{\"expect\": {\"weather\": 1}}]}",
                       "unknown expectation \"weather\""},
        UnreadableCase{"bad expectation option",
                       "{\"steps\": [{\"expect\": {\"log\": \"x\", \"count\": \"two\"}}]}",
                       "count"},
        UnreadableCase{"note with an unknown option", R"({"steps": [{"note": "x", "size": 2}]})",
                       "step 1 (note): unknown key \"size\""},
        UnreadableCase{"install with an unknown option",
                       R"({"steps": [{"install": "tidal", "version": 2}]})",
                       "step 1 (install): unknown key \"version\""},
        UnreadableCase{"uninstall with an unknown option",
                       R"({"steps": [{"uninstall": "tidal", "force": true}]})",
                       "step 1 (uninstall): unknown key \"force\""},
        UnreadableCase{"launch with an unknown option",
                       R"({"steps": [{"launch": "tidal", "hidden": true}]})",
                       "step 1 (launch): unknown key \"hidden\""},
        UnreadableCase{"quit with an unknown option",
                       R"({"steps": [{"quit": "tidal", "after": 3}]})",
                       "step 1 (quit): unknown key \"after\""},
        UnreadableCase{"frontmost with an unknown option",
                       R"({"steps": [{"frontmost": "tidal", "window": 1}]})",
                       "step 1 (frontmost): unknown key \"window\""},
        UnreadableCase{"expect with an unknown option",
                       R"({"steps": [{"expect": {"log": "x"}, "within": 2}]})",
                       "step 1 (expect): unknown key \"within\""},
        UnreadableCase{"unknown key with a line break",
                       R"({"steps": [{"note": "x", "two\nlines": 1}]})", "two\\nlines"}),
    unreadableCaseName);

TEST(ScenarioRunner, MissingFileIsUnreadable) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runScenarioFile("/nonexistent/scenario.json", out, err), kScenarioUnreadable);
    EXPECT_NE(err.str().find("cannot read"), std::string::npos);
}

TEST(ScenarioRunner, FailedExpectationNamesTheStepAndWhatWasSeen) {
    RunResult run = runText(R"json({"name": "t", "world": {"running": ["tidal"]}, "steps": [
        {"advance": 1},
        {"quit": "tidal"},
        {"expect": {"log": "TIDAL quit (pid 501)"}},
        {"expect": {"log": "Spotify launched (pid 501)"}}
    ]})json");
    EXPECT_EQ(run.status, kExpectationFailed);
    EXPECT_NE(run.err.find("step 4"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("TIDAL quit (pid 501)"), std::string::npos)
        << "the message shows what was logged instead: " << run.err;
}

TEST(ScenarioRunner, LogExpectationsLookAtTheLastStepUnlessAskedForTheWholeRun) {
    RunResult run = runText(R"json({"steps": [
        {"launch": "tidal"},
        {"advance": 1},
        {"expect": {"log": "TIDAL launched (pid 501)", "absent": true}},
        {"expect": {"log": "TIDAL launched (pid 501)", "anywhere": true, "count": 1}}
    ]})json");
    EXPECT_EQ(run.status, kScenarioHeld) << run.err;
}

TEST(ScenarioRunner, TimeIsVirtualAndShownInTheTranscript) {
    RunResult run = runText(R"json({"steps": [{"advance": 3600}, {"note": "an hour later"}]})json");
    EXPECT_EQ(run.status, kScenarioHeld) << run.err;
    EXPECT_NE(run.out.find("3600.000  # an hour later"), std::string::npos) << run.out;
}

TEST(ScenarioRunner, BuiltinTourHolds) {
    RunResult run = runText(std::string(builtinTour()));
    EXPECT_EQ(run.status, kScenarioHeld) << run.err << run.out;
}

TEST(ScenarioRunner, EveryExampleHolds) {
    std::size_t ran = 0;
    for (const auto& entry : std::filesystem::directory_iterator(examplesFolder())) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runScenarioFile(entry.path().string(), out, err), kScenarioHeld)
            << entry.path() << "\n"
            << err.str() << out.str();
        ++ran;
    }
    EXPECT_GT(ran, 0u);
}

TEST(ScenarioRunner, TranscriptsAreTheSameOnEveryRun) {
    // Threads run at once within each instant; the transcript must not show it.
    std::vector<std::pair<std::string, std::string>> scenarios{
        {"tour", std::string(builtinTour())}};
    for (const auto& entry : std::filesystem::directory_iterator(examplesFolder())) {
        if (entry.path().extension() == ".json") {
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            scenarios.emplace_back(entry.path().filename().string(), text.str());
        }
    }
    for (const auto& [name, text] : scenarios) {
        RunResult first = runText(text);
        ASSERT_EQ(first.status, kScenarioHeld) << name << "\n" << first.err;
        for (int run = 1; run < 30; ++run) {
            RunResult again = runText(text);
            ASSERT_EQ(again.out, first.out) << name << " differs on run " << run + 1;
        }
    }
}

}  // namespace
}  // namespace tavlo::sim
