#include "permissions/AccessibilityPermission.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimApplicationShell.h"
#include "backends/sim/SimDistributedNotifications.h"
#include "backends/sim/SimProcess.h"
#include "backends/sim/SimProcessLauncher.h"
#include "backends/sim/SimWorkspace.h"
#include "settings/Preferences.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

constexpr const char* kStaleLine =
    "accessibility changed system-wide but we still read untrusted; offering relaunch (stale "
    "trust cache)";
constexpr const char* kSkipLine =
    "untrusted at launch, but this Mac has granted before; skipping the system prompt (stale "
    "cache or a differently-signed copy) and leaving it to the panel";

class AccessibilityPermissionTest : public SimFixture {
  protected:
    static AccessibilityPermission::RecoveryServices recovery() {
        return {*platform().workspace, *platform().shell, *platform().processes};
    }
    // A monitor made now, recording its callbacks with the time they came.
    std::shared_ptr<AccessibilityPermission> makeMonitor() {
        auto monitor = std::make_shared<AccessibilityPermission>(
            *platform().accessibility, platform().distributedNotifications);
        connections.push_back(monitor->trustChanged().connect([this](bool trusted) {
            changes.push_back({elapsed(), trusted});
        }));
        connections.push_back(
            monitor->staleTrustSuspected().connect([this] { staleSignals.push_back(elapsed()); }));
        return monitor;
    }
    std::shared_ptr<AccessibilityPermission> startMonitor() {
        auto monitor = makeMonitor();
        monitor->startMonitoring();
        return monitor;
    }
    // The timer's period and tolerance, in seconds.
    std::pair<double, double> timerPeriod(const AccessibilityPermission& monitor) {
        auto timer = monitor.timer();
        EXPECT_TRUE(timer && timer->isValid() && timer->repeats());
        return {toSeconds(timer->interval()), toSeconds(timer->tolerance())};
    }

    SimAccessibility& ax() { return mac->accessibility(); }

    struct Change {
        double at;
        bool trusted;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> changes;
    std::vector<double> staleSignals;
    std::vector<Connection> connections;
};

TEST_F(AccessibilityPermissionTest, TrustIsReadWhenTheMonitorIsMade) {
    ax().setTrusted(true);
    auto monitor = makeMonitor();
    EXPECT_TRUE(monitor->isTrusted());
    EXPECT_TRUE(Preferences::hasBeenAccessibilityTrusted());
}

struct PromptCase {
    const char* name;
    bool trusted;
    bool grantedBefore;
    int promptRequests;
    bool logsSkip;
    bool grantedAfter;
    bool promptFindsTrust = false;
};

class PromptIfNeeded : public AccessibilityPermissionTest,
                       public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptIfNeeded, PromptsOnlyAnUntrustedMacThatNeverGranted) {
    const PromptCase& c = GetParam();
    Preferences::setHasBeenAccessibilityTrusted(c.grantedBefore);
    auto monitor = makeMonitor();
    ax().setTrusted(c.trusted);
    ax().setPromptFindsTrust(c.promptFindsTrust);

    monitor->promptIfNeeded();
    EXPECT_EQ(monitor->isTrusted(), c.trusted || c.promptFindsTrust);
    EXPECT_EQ(ax().promptRequests(), c.promptRequests);
    EXPECT_EQ(logs().count(kSkipLine), c.logsSkip ? 1u : 0u);
    EXPECT_EQ(Preferences::hasBeenAccessibilityTrusted(), c.grantedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, PromptIfNeeded,
    ::testing::Values(PromptCase{"Trusted", true, false, 0, false, true},
                      PromptCase{"UntrustedGrantedBefore", false, true, 0, true, true},
                      PromptCase{"UntrustedNeverGranted", false, false, 1, false, false},
                      PromptCase{"PromptAnswersTrusted", false, false, 1, false, true, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AccessibilityPermissionTest, UntrustedMonitorPollsEveryThreeSeconds) {
    auto monitor = startMonitor();
    EXPECT_EQ(timerPeriod(*monitor), (std::pair<double, double>{3.0, 1.5}));
    EXPECT_TRUE(monitor->isObservingAXChanges());
    int readsBefore = ax().trustReads();
    rt().advance(seconds(9));
    EXPECT_EQ(ax().trustReads() - readsBefore, 3);
    EXPECT_TRUE(changes.empty());
}

// A grant that this process only notices by polling: no notification.
TEST_F(AccessibilityPermissionTest, SilentGrantIsSeenWithinThreeSecondsAndThePeriodBecomesTen) {
    auto monitor = startMonitor();
    rt().advance(seconds(1));
    ax().setTrusted(true);
    rt().advance(seconds(30));

    EXPECT_EQ(changes, (std::vector<Change>{{3.0, true}}));
    EXPECT_EQ(timerPeriod(*monitor), (std::pair<double, double>{10.0, 5.0}));
    EXPECT_TRUE(Preferences::hasBeenAccessibilityTrusted());
    EXPECT_TRUE(staleSignals.empty());
}

TEST_F(AccessibilityPermissionTest, GrantIsHandledAQuarterSecondAfterTheNotification) {
    auto monitor = startMonitor();
    rt().advance(seconds(1));
    ax().grant();
    rt().advance(seconds(20));

    EXPECT_EQ(changes, (std::vector<Change>{{1.25, true}}));
    EXPECT_EQ(timerPeriod(*monitor), (std::pair<double, double>{10.0, 5.0}));
    EXPECT_TRUE(staleSignals.empty());
}

TEST_F(AccessibilityPermissionTest, RevokeBringsTheThreeSecondPeriodBack) {
    ax().setTrusted(true);
    auto monitor = startMonitor();
    EXPECT_EQ(timerPeriod(*monitor), (std::pair<double, double>{10.0, 5.0}));
    ax().setTrusted(false);
    rt().advance(seconds(10));
    EXPECT_EQ(changes, (std::vector<Change>{{10.0, false}}));
    EXPECT_EQ(timerPeriod(*monitor), (std::pair<double, double>{3.0, 1.5}));
}

TEST_F(AccessibilityPermissionTest, StaleTrustIsSignalledOncePerUntrustedPeriod) {
    auto monitor = startMonitor();
    ax().setStale(true);
    ax().grant();
    rt().advance(seconds(1));
    ax().grant();
    rt().advance(seconds(1));
    EXPECT_EQ(staleSignals, (std::vector<double>{0.25}));
    EXPECT_TRUE(monitor->sawChangeWhileUntrusted());
    EXPECT_EQ(logs().count(kStaleLine), 1u);
    EXPECT_FALSE(monitor->isTrusted());

    // A relaunch-free recovery: this process reads the grant at last.
    ax().setStale(false);
    rt().advance(seconds(3));
    EXPECT_TRUE(monitor->isTrusted());
    EXPECT_FALSE(monitor->sawChangeWhileUntrusted());

    // Trust lost again: the next notification starts a new untrusted period.
    ax().revoke();
    rt().advance(seconds(1));
    EXPECT_EQ(staleSignals.size(), 2u);
    EXPECT_EQ(logs().count(kStaleLine), 2u);
}

TEST_F(AccessibilityPermissionTest, NotificationWhileTrustedOnlyChecks) {
    ax().setTrusted(true);
    auto monitor = startMonitor();
    mac->distributedNotifications().post(
        std::string(AccessibilityPermission::axChangedNotification));
    rt().advance(seconds(1));
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(staleSignals.empty());
    EXPECT_FALSE(monitor->sawChangeWhileUntrusted());
}

TEST_F(AccessibilityPermissionTest, StartingTwiceObservesOnce) {
    auto monitor = startMonitor();
    monitor->startMonitoring();
    const std::string name(AccessibilityPermission::axChangedNotification);
    EXPECT_EQ(mac->distributedNotifications().observerCount(name), 1u);
    ax().setStale(true);
    ax().grant();
    rt().advance(seconds(1));
    EXPECT_EQ(staleSignals.size(), 1u);
}

TEST_F(AccessibilityPermissionTest, ReleasedMonitorStopsObservingAndPolling) {
    auto monitor = startMonitor();
    const std::string name(AccessibilityPermission::axChangedNotification);
    ax().grant();  // delivered after the monitor is gone
    monitor.reset();
    EXPECT_EQ(mac->distributedNotifications().observerCount(name), 0u);
    int reads = ax().trustReads();
    rt().advance(seconds(30));
    EXPECT_EQ(ax().trustReads(), reads);
    EXPECT_TRUE(changes.empty());
}

TEST_F(AccessibilityPermissionTest, OpenSystemSettingsOpensTheAccessibilityPage) {
    AccessibilityPermission::openSystemSettings(*platform().workspace);
    auto opened = mac->workspace().opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].target,
              "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
}

struct RelaunchCase {
    const char* name;
    bool installed;  // whether the workspace can start a new instance
    int instancesAfter;
};

class Relaunch : public AccessibilityPermissionTest,
                 public ::testing::WithParamInterface<RelaunchCase> {};

TEST_P(Relaunch, OpensANewInstanceAndQuitsOnTheMainQueueEitherWay) {
    const std::string bundle = SimApplicationShell::kBundlePath;
    if (GetParam().installed) {
        mac->workspace().install("app.tavlo.Tavlo", "Tavlo", bundle);
    }
    mac->workspace().launch("app.tavlo.Tavlo", "Tavlo");

    AccessibilityPermission::relaunch(recovery());
    auto opened = mac->workspace().opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].target, bundle);
    EXPECT_TRUE(opened[0].isApplication);
    EXPECT_TRUE(opened[0].newInstance);
    EXPECT_EQ(mac->shell().terminationCount(), 0) << "termination waits for the main queue";

    rt().runUntilIdle();
    EXPECT_EQ(mac->shell().terminationCount(), 1);
    EXPECT_EQ(static_cast<int>(mac->workspace().runningApplications("app.tavlo.Tavlo").size()),
              GetParam().instancesAfter);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Relaunch,
                         ::testing::Values(RelaunchCase{"NewInstanceStarts", true, 2},
                                           RelaunchCase{"NewInstanceFails", false, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

class ResetAndReopen : public AccessibilityPermissionTest {
  protected:
    // tccutil takes a second and succeeds.
    void installTccutil() {
        mac->processes().registerProgram(kTccutil, [](const std::shared_ptr<SimProcess>& p) {
            p->sleep(seconds(1));
            p->exit(0);
        });
    }
    std::size_t settingsOpened() {
        auto opened = mac->workspace().opened();
        return static_cast<std::size_t>(std::count_if(opened.begin(), opened.end(), [](auto& r) {
            return r.target == AccessibilityPermission::settingsURLString;
        }));
    }
    static constexpr const char* kTccutil = "/usr/bin/tccutil";
};

TEST_F(ResetAndReopen, ResetsThisApplicationsRecordThenOpensTheSettingsPage) {
    installTccutil();
    mac->shell().setBundleIdentifier("app.tavlo.Tavlo.beta");
    AccessibilityPermission::resetAndReopenSettings(recovery());
    rt().advance(seconds(0.5));
    EXPECT_EQ(mac->processes().launches(kTccutil),
              (std::vector<SimProcessLauncher::LaunchRecord>{
                  {kTccutil, {"reset", "Accessibility", "app.tavlo.Tavlo.beta"}}}));
    EXPECT_EQ(settingsOpened(), 0u) << "the page opens once tccutil has exited";
    rt().advance(seconds(0.5));
    EXPECT_EQ(settingsOpened(), 1u);
}

TEST_F(ResetAndReopen, BundleWithoutIdentifierResetsTheApplicationIdentifier) {
    installTccutil();
    mac->shell().setBundleIdentifier(std::nullopt);
    AccessibilityPermission::resetAndReopenSettings(recovery());
    rt().advance(seconds(1));
    auto launches = mac->processes().launches(kTccutil);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments.back(), "app.tavlo.Tavlo");
}

TEST_F(ResetAndReopen, ToolThatNeverEndsIsTerminatedAndTheSettingsPageOpensAt10Seconds) {
    mac->processes().registerProgram(
        kTccutil, [](const std::shared_ptr<SimProcess>& p) { p->sleep(std::chrono::hours(1)); });
    AccessibilityPermission::resetAndReopenSettings(recovery());
    rt().advance(seconds(9.9));
    EXPECT_EQ(settingsOpened(), 0u);
    rt().advance(seconds(0.1));
    EXPECT_EQ(settingsOpened(), 1u);
    EXPECT_TRUE(mac->processes().runningProcesses().empty());
}

TEST_F(ResetAndReopen, ToolThatCannotStartStillOpensTheSettingsPage) {
    AccessibilityPermission::resetAndReopenSettings(recovery());
    rt().advance(seconds(1));
    EXPECT_TRUE(mac->processes().launches(kTccutil).empty());
    EXPECT_EQ(settingsOpened(), 1u);
}

}  // namespace
}  // namespace tavlo
