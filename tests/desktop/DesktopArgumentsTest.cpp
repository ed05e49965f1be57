#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopArguments.h"

namespace tavlo {
namespace {

using Action = DesktopArguments::Action;

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    std::string worldPath;
    bool simulated = false;
};

class DesktopArgumentsParse : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(DesktopArgumentsParse, RunsShowsTheUsageOrRefuses) {
    DesktopArguments parsed = DesktopArguments::parse(GetParam().arguments);
    EXPECT_EQ(parsed.action, GetParam().action);
    EXPECT_EQ(parsed.worldPath, GetParam().worldPath);
    EXPECT_EQ(parsed.simulated, GetParam().simulated);
    EXPECT_EQ(parsed.error.empty(), GetParam().action != Action::fail) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DesktopArgumentsParse,
    ::testing::Values(
        ArgumentsCase{"Nothing", {}, Action::run, ""},
        ArgumentsCase{"World", {"--world", "w.json"}, Action::run, "w.json", true},
        ArgumentsCase{"Simulated", {"--simulated"}, Action::run, "", true},
        ArgumentsCase{"QtPlatformPassesThrough",
                      {"-platform", "offscreen", "--world", "w.json"},
                      Action::run,
                      "w.json",
                      true},
        ArgumentsCase{"QtDisplayPassesThrough", {"-display", ":3"}, Action::run, ""},
        ArgumentsCase{"Help", {"--help"}, Action::showUsage, ""},
        ArgumentsCase{"ShortHelp", {"-h"}, Action::showUsage, ""},
        ArgumentsCase{
            "HelpAfterAWorld", {"--world", "w.json", "--help"}, Action::showUsage, "w.json", true},
        ArgumentsCase{"FileWithoutWorld", {"w.json"}, Action::fail, ""},
        ArgumentsCase{"FileAfterAWorld", {"--world", "a.json", "b.json"}, Action::fail, ""},
        ArgumentsCase{"WorldWithoutFile", {"--world"}, Action::fail, ""},
        ArgumentsCase{"WorldTwice", {"--world", "a.json", "--world", "b.json"}, Action::fail, ""},
        ArgumentsCase{"UnknownOption", {"--verbose"}, Action::fail, ""},
        ArgumentsCase{"PlatformWithoutName", {"-platform"}, Action::fail, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DesktopArgumentsUsage, NamesTheWorldOption) {
    EXPECT_NE(std::string(DesktopArguments::usage()).find("--world"), std::string::npos);
}

}  // namespace
}  // namespace tavlo
