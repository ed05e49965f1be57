#include "support/UnreadableScenario.h"

#include <algorithm>

#include "ScenarioRunner.h"
#include "support/ScenarioText.h"

namespace tavlo::sim {
namespace {

TEST_P(UnreadableScenario, IsRejectedWithStatusTwoAndOneClearLine) {
    RunResult run = runText(GetParam().text);
    EXPECT_EQ(run.status, kScenarioUnreadable);
    EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty()) << "nothing runs before the whole file is checked";
}

}  // namespace
}  // namespace tavlo::sim
