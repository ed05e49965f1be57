#include "lifecycle/LaunchAtLogin.h"

#include <gtest/gtest.h>

#include "backends/sim/SimLoginItems.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

using Outcome = SimLoginItems::Outcome;

struct ToggleCase {
    const char* name;
    LoginItemStatus before;
    Outcome outcome;
    // What the toggle asked for and what came of it.
    bool registers;
    LoginItemStatus after;
    bool logsFailure;
    bool opensSettings;
};

class LaunchAtLoginToggle : public SimFixture, public ::testing::WithParamInterface<ToggleCase> {
  protected:
    SimLoginItems& items() { return mac->loginItems(); }
};

TEST_P(LaunchAtLoginToggle, RegistersUnlessEnabled) {
    const ToggleCase& c = GetParam();
    items().setStatus(c.before);
    items().setRegisterOutcome(c.outcome);
    items().setUnregisterOutcome(c.outcome);
    LaunchAtLogin::toggle();

    EXPECT_EQ(items().registerCount(), c.registers ? 1 : 0);
    EXPECT_EQ(items().unregisterCount(), c.registers ? 0 : 1);
    EXPECT_EQ(items().status(), c.after);
    EXPECT_EQ(LaunchAtLogin::isEnabled(), c.after == LoginItemStatus::enabled);
    std::vector<std::string> lines = logs().messages("launch-at-login");
    if (c.logsFailure) {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].starts_with("Launch at login toggle failed: "));
    } else {
        EXPECT_TRUE(lines.empty());
    }
    EXPECT_EQ(items().settingsOpenCount(), c.opensSettings ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    LaunchAtLogin, LaunchAtLoginToggle,
    ::testing::Values(
        ToggleCase{"NotRegisteredRegisters", LoginItemStatus::notRegistered, Outcome::succeeds,
                   true, LoginItemStatus::enabled, false, false},
        ToggleCase{"EnabledUnregisters", LoginItemStatus::enabled, Outcome::succeeds, false,
                   LoginItemStatus::notRegistered, false, false},
        ToggleCase{"EnabledFailingToUnregisterStaysEnabled", LoginItemStatus::enabled,
                   Outcome::fails, false, LoginItemStatus::enabled, true, false},
        ToggleCase{"RequiresApprovalRegistersAgain", LoginItemStatus::requiresApproval,
                   Outcome::succeeds, true, LoginItemStatus::enabled, false, false},
        ToggleCase{"RequiresApprovalFailingOpensLoginItems", LoginItemStatus::requiresApproval,
                   Outcome::fails, true, LoginItemStatus::requiresApproval, true, true},
        ToggleCase{"NeedingApprovalOpensLoginItems", LoginItemStatus::notRegistered,
                   Outcome::needsApproval, true, LoginItemStatus::requiresApproval, true, true},
        ToggleCase{"NotFoundFailingOnlyLogs", LoginItemStatus::notFound, Outcome::fails, true,
                   LoginItemStatus::notFound, true, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LaunchAtLoginStatus, UsesThePlatformsValues) {
    EXPECT_EQ(static_cast<int>(LoginItemStatus::notRegistered), 0);
    EXPECT_EQ(static_cast<int>(LoginItemStatus::enabled), 1);
    EXPECT_EQ(static_cast<int>(LoginItemStatus::requiresApproval), 2);
    EXPECT_EQ(static_cast<int>(LoginItemStatus::notFound), 3);
}

class LaunchAtLoginTest : public SimFixture {};

TEST_F(LaunchAtLoginTest, FailureLineCarriesTheSystemsReason) {
    mac->loginItems().setRegisterOutcome(Outcome::fails);
    LaunchAtLogin::toggle();
    EXPECT_TRUE(
        logs().contains(std::string("Launch at login toggle failed: ") + SimLoginItems::kFailure));
}

}  // namespace
}  // namespace tavlo
