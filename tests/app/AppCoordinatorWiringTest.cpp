#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "adapter/AdapterNowPlaying.h"
#include "app/AppCoordinator.h"
#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimEventTapService.h"
#include "backends/sim/SimProcess.h"
#include "backends/sim/SimProcessLauncher.h"
#include "backends/sim/SimTitledWindow.h"
#include "backends/sim/SimWindowFactory.h"
#include "base/Timer.h"
#include "keys/MediaKeyTap.h"
#include "lifecycle/LeftoverHelperCleanup.h"
#include "permissions/AccessibilityPermission.h"
#include "platform/StatusBarButton.h"
#include "settings/Preferences.h"
#include "support/SimFixture.h"
#include "ui/onboarding/OnboardingModel.h"
#include "ui/onboarding/OnboardingWindowController.h"
#include "ui/panel/PanelControl.h"
#include "ui/panel/PanelController.h"
#include "ui/panel/StatusItemControl.h"

namespace tavlo {
namespace {

using Step = OnboardingModel::Step;

constexpr const char* kWindowShown = "window shown: Welcome to Tavlo";
const std::string kPkill(LeftoverHelperCleanup::kPkill);

// What the status item and the panel were told, in order, as text.
struct Calls {
    std::vector<std::string> lines;
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

class FakeStatusItem final : public StatusItemControl {
  public:
    explicit FakeStatusItem(Calls& calls) : calls_(calls) {}
    void setOnLeftClick(
        std::function<void(const std::shared_ptr<StatusBarButton>&)> handler) override {
        onLeftClick = std::move(handler);
    }
    void setPermissionWarning(bool warning) override {
        calls_.lines.push_back(std::string("warning ") + (warning ? "on" : "off"));
    }
    void setRoutingOff(bool off) override {
        calls_.lines.push_back(std::string("routing off ") + (off ? "true" : "false"));
    }
    std::function<void(const std::shared_ptr<StatusBarButton>&)> onLeftClick;

  private:
    Calls& calls_;
};

class FakePanel final : public PanelControl {
  public:
    explicit FakePanel(Calls& calls) : calls_(calls) {}
    Signal<std::optional<std::string>>& targetSelected() override { return targetSelected_; }
    void toggle(const std::shared_ptr<StatusBarButton>& /*relativeTo*/) override {
        calls_.lines.push_back("toggle");
    }
    void setPermissionState(bool trusted, bool tapRunning, bool trustMayBeStale) override {
        calls_.lines.push_back(std::string("panel: trusted ") + (trusted ? "yes" : "no") +
                               ", tap " + (tapRunning ? "running" : "stopped") +
                               (trustMayBeStale ? ", stale" : ""));
    }
    void setSelection(const std::optional<std::string>& id) override {
        calls_.lines.push_back("panel: selection " + id.value_or("none"));
    }
    // A choice in the panel, as the user makes it.
    void select(const std::optional<std::string>& id) { targetSelected_.emit(id); }

  private:
    Calls& calls_;
    Signal<std::optional<std::string>> targetSelected_;
};

// A button that is never drawn.
class QuietButton final : public StatusBarButton {
  public:
    void setImage(const StatusItemImage&) override {}
    void setAlphaValue(double) override {}
    void setHighlighted(bool) override {}
    void setAction(const std::vector<InputEventType>&, Action) override {}
    void performClick() override {}
    std::optional<WindowID> window() override { return std::nullopt; }
    std::optional<Rect> windowFrame() override { return std::nullopt; }
};

// A coordinator wired to a recording status item and panel, on the
// simulated Mac, with its start-up ending helpers through a pkill that
// records its arguments.
class AppCoordinatorWiringTest : public SimFixture {
  protected:
    AppCoordinatorWiringTest() {
        mac->processes().registerProgram(kPkill, [](const std::shared_ptr<SimProcess>&) {});
    }
    ~AppCoordinatorWiringTest() override {
        if (coordinator) {
            coordinator->tap().stop();
        }
        Timer::setFiringObserver({});
        rt().runUntilIdle();
    }

    void start() {
        coordinator = AppCoordinator::make(
            platform(), {statusItem, panel, [this] { calls.lines.push_back("updater started"); }});
        coordinator->start();
    }
    void laterLaunch() { Preferences::setHasCompletedOnboarding(true); }
    void advance(double s) { rt().advance(seconds(s)); }

    // Where `message` is in the log, or -1.
    long logIndex(const std::string& message) {
        auto messages = logs().messages();
        auto it = std::find(messages.begin(), messages.end(), message);
        return it == messages.end() ? -1 : it - messages.begin();
    }
    std::shared_ptr<SimTitledWindow> window() { return mac->windows().visibleTitledWindow(); }
    std::shared_ptr<OnboardingModel> onboarding() {
        auto controller = coordinator->onboardingWindowController();
        return controller ? controller->model() : nullptr;
    }

    Calls calls;
    std::shared_ptr<FakeStatusItem> statusItem = std::make_shared<FakeStatusItem>(calls);
    std::shared_ptr<FakePanel> panel = std::make_shared<FakePanel>(calls);
    std::shared_ptr<AppCoordinator> coordinator;
};

TEST_F(AppCoordinatorWiringTest, FirstLaunchWithTrustStartsTheTapBeforeTheWindowShows) {
    mac->accessibility().setTrusted(true);
    start();

    ASSERT_GE(logIndex("Event tap running"), 0);
    EXPECT_LT(logIndex("First launch; showing onboarding"), logIndex("Event tap running"));
    EXPECT_LT(logIndex("Event tap running"), logIndex(kWindowShown));
    EXPECT_EQ(mac->accessibility().promptRequests(), 0);
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->options().title, "Welcome to Tavlo");
    EXPECT_EQ(window()->contentSize(), (Size{400, 352}));
    EXPECT_EQ(window()->content().cornerRadius, 16);
    EXPECT_TRUE(window()->isCentered());
    EXPECT_EQ(onboarding()->step().get(), Step::done);

    EXPECT_EQ(calls.take(),
              (std::vector<std::string>{
                  "panel: trusted yes, tap running", "panel: selection none", "warning off",
                  "panel: trusted yes, tap running", "panel: selection none", "routing off false",
                  "panel: trusted yes, tap running", "panel: selection auto", "updater started"}));
}

TEST_F(AppCoordinatorWiringTest, LaterLaunchWithoutTrustWarnsStartsNoTapAndWatchesForTheGrant) {
    laterLaunch();
    Preferences::setHasBeenAccessibilityTrusted(true);
    start();

    EXPECT_TRUE(logs().contains("Accessibility permission at launch: false"));
    EXPECT_EQ(mac->accessibility().promptRequests(), 0);
    EXPECT_FALSE(coordinator->tap().isRunning());
    EXPECT_TRUE(mac->eventTaps().requests().empty());
    EXPECT_FALSE(window());
    EXPECT_FALSE(coordinator->onboardingWindowController());
    std::vector<std::string> atStart = calls.take();
    EXPECT_EQ(atStart.front(), "warning on");

    advance(60.0);
    EXPECT_TRUE(mac->eventTaps().requests().empty());

    mac->accessibility().setTrusted(true);  // the poll, not the notification, sees it
    advance(3.0);
    EXPECT_TRUE(coordinator->tap().isRunning());
    EXPECT_TRUE(logs().contains("Accessibility permission changed: true"));
    EXPECT_EQ(calls.take(),
              (std::vector<std::string>{"warning off", "panel: trusted yes, tap running",
                                        "panel: selection auto", "panel: trusted yes, tap running",
                                        "panel: selection auto"}));

    // Losing the trust stops the tap; the next grant starts a fresh one.
    mac->accessibility().revoke();
    advance(0.5);
    EXPECT_FALSE(coordinator->tap().isRunning());
    EXPECT_EQ(calls.take().front(), "warning on");
    mac->accessibility().grant();
    advance(0.5);
    EXPECT_TRUE(coordinator->tap().isRunning());
    EXPECT_EQ(mac->eventTaps().taps().size(), 2u);
}

TEST_F(AppCoordinatorWiringTest, LaterLaunchNeverTrustedAsksTheSystemPrompt) {
    laterLaunch();
    start();
    EXPECT_EQ(mac->accessibility().promptRequests(), 1);
    EXPECT_FALSE(window());
}

TEST_F(AppCoordinatorWiringTest, OnboardingGrantStartsTheTapAtOnceAndFinishingRecordsIt) {
    start();
    ASSERT_TRUE(window());
    EXPECT_EQ(onboarding()->step().get(), Step::permission);
    EXPECT_FALSE(coordinator->tap().isRunning());
    calls.take();

    mac->accessibility().grant();
    advance(0.25);
    EXPECT_TRUE(coordinator->tap().isRunning());
    EXPECT_EQ(onboarding()->step().get(), Step::done);
    std::vector<std::string> afterGrant = calls.take();
    EXPECT_NE(std::find(afterGrant.begin(), afterGrant.end(), "panel: trusted yes, tap running"),
              afterGrant.end());

    // "Start listening".
    onboarding()->finish();
    EXPECT_TRUE(Preferences::hasCompletedOnboarding());
    EXPECT_FALSE(coordinator->onboardingWindowController());
    EXPECT_FALSE(window());
    EXPECT_EQ(mac->eventTaps().taps().size(), 1u);
}

TEST_F(AppCoordinatorWiringTest, ClosingTheWindowBeforeTheGrantEndsOnboardingOnce) {
    start();
    std::shared_ptr<OnboardingModel> model = onboarding();
    calls.take();
    window()->userCloses();

    EXPECT_TRUE(model->hasFinished());
    EXPECT_TRUE(Preferences::hasCompletedOnboarding());
    EXPECT_FALSE(coordinator->onboardingWindowController());
    EXPECT_EQ(calls.take(),
              (std::vector<std::string>{"warning on", "panel: trusted no, tap stopped",
                                        "panel: selection auto"}));
    // The monitor still watches: a later grant starts the tap.
    mac->accessibility().grant();
    advance(0.5);
    EXPECT_TRUE(coordinator->tap().isRunning());
}

TEST_F(AppCoordinatorWiringTest, GrantWhoseTapIsRefusedOffersTheRelaunch) {
    mac->eventTaps().setTapsAllowed(false);
    start();
    calls.take();
    mac->accessibility().grant();
    advance(0.25);

    EXPECT_FALSE(coordinator->tap().isRunning());
    EXPECT_EQ(onboarding()->step().get(), Step::permission);
    EXPECT_TRUE(onboarding()->showTapFailed().get());
    std::vector<std::string> seen = calls.take();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "warning on"), seen.end());
}

// With the trust granted but the tap refused, media keys do not reach Tavlo:
// the status item keeps its warning after start-up (a later launch) and after
// onboarding ends (a first launch).
class RefusedTapWarning : public AppCoordinatorWiringTest,
                          public ::testing::WithParamInterface<bool> {};
TEST_P(RefusedTapWarning, StaysOnThroughStartAndOnboardingsEnd) {
    const bool onboarded = GetParam();
    mac->accessibility().setTrusted(true);
    mac->eventTaps().setTapsAllowed(false);
    if (onboarded) {
        laterLaunch();
    }
    start();
    if (!onboarded) {
        ASSERT_TRUE(onboarding());
        onboarding()->finish();
    }
    EXPECT_FALSE(coordinator->tap().isRunning());
    std::vector<std::string> seen = calls.take();
    auto last = std::find_if(seen.rbegin(), seen.rend(),
                             [](const std::string& line) { return line.starts_with("warning"); });
    ASSERT_NE(last, seen.rend());
    EXPECT_EQ(*last, "warning on");
}
INSTANTIATE_TEST_SUITE_P(AppCoordinatorWiring, RefusedTapWarning, ::testing::Bool(),
                         [](const auto& p) {
                             return std::string(p.param ? "LaterLaunch" : "FirstLaunch");
                         });

TEST_F(AppCoordinatorWiringTest, ChoosingARowThenClearingItStoresTheIdThenAuto) {
    mac->accessibility().setTrusted(true);
    laterLaunch();
    start();
    calls.take();

    panel->select(std::string("tidal"));
    EXPECT_EQ(Preferences::selectedTargetAppID(), "tidal");
    EXPECT_EQ(coordinator->currentTargetID(), "tidal");
    EXPECT_EQ(calls.take(),
              (std::vector<std::string>{"routing off false", "panel: trusted yes, tap running",
                                        "panel: selection tidal"}));

    panel->select(std::nullopt);
    EXPECT_EQ(Preferences::selectedTargetAppID(), "auto");
    EXPECT_EQ(coordinator->currentTargetID(), "auto");
    EXPECT_EQ(calls.take(),
              (std::vector<std::string>{"routing off false", "panel: trusted yes, tap running",
                                        "panel: selection auto"}));

    panel->select(std::string("winamp"));
    EXPECT_EQ(calls.take(),
              (std::vector<std::string>{"routing off true", "panel: trusted yes, tap running",
                                        "panel: selection none"}));
}

TEST_F(AppCoordinatorWiringTest, StatusItemClickTogglesThePanel) {
    laterLaunch();
    start();
    calls.take();
    auto button = std::make_shared<QuietButton>();
    statusItem->onLeftClick(button);
    statusItem->onLeftClick(button);
    EXPECT_EQ(calls.take(), (std::vector<std::string>{"toggle", "toggle"}));
}

TEST_F(AppCoordinatorWiringTest, StaleTrustIsPushedToThePanel) {
    laterLaunch();
    Preferences::setHasBeenAccessibilityTrusted(true);
    mac->accessibility().setStale(true);
    start();
    calls.take();
    mac->accessibility().grant();  // granted, but this process still reads untrusted
    advance(0.5);
    EXPECT_EQ(calls.take(), (std::vector<std::string>{"panel: trusted no, tap stopped, stale",
                                                      "panel: selection auto"}));
}

TEST_F(AppCoordinatorWiringTest, CallbacksOfAGoneCoordinatorDoNothing) {
    laterLaunch();
    start();
    coordinator->tap().stop();
    std::weak_ptr<AppCoordinator> weak = coordinator;
    coordinator.reset();
    ASSERT_TRUE(weak.expired());
    calls.take();

    auto button = std::make_shared<QuietButton>();
    statusItem->onLeftClick(button);
    panel->select(std::string("tidal"));
    mac->accessibility().grant();
    advance(5.0);
    EXPECT_TRUE(calls.take().empty());
    EXPECT_EQ(Preferences::selectedTargetAppID(), std::nullopt);
}

TEST_F(AppCoordinatorWiringTest, StartEndsLeftoverHelpersWithoutWaitingForPkill) {
    mac->processes().registerProgram(
        kPkill, [](const std::shared_ptr<SimProcess>& p) { p->sleep(seconds(30)); });
    laterLaunch();
    start();
    EXPECT_EQ(elapsed(), 0.0);
    advance(1.0);

    std::optional<std::string> script = AdapterNowPlaying::scriptURL();
    ASSERT_TRUE(script);
    auto launches = mac->processes().launches(kPkill);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments,
              (std::vector<std::string>{"-f", LeftoverHelperCleanup::pattern(*script)}));
}

// Ten idle minutes: with the panel closed only the Accessibility monitor's
// check runs, and nothing is launched or scanned.
TEST_F(AppCoordinatorWiringTest, IdleApplicationRunsOnlyTheAccessibilityCheck) {
    mac->accessibility().setTrusted(true);
    laterLaunch();
    start();
    advance(1.0);
    std::size_t launchesBefore = mac->processes().launches().size();
    std::set<double> periods;
    int firings = 0;
    Timer::setFiringObserver([&](const Timer& timer) {
        periods.insert(toSeconds(timer.interval()));
        ++firings;
    });
    advance(600.0);

    EXPECT_EQ(periods, (std::set<double>{10.0}));
    EXPECT_EQ(firings, 60);
    EXPECT_EQ(mac->processes().launches().size(), launchesBefore);
}

// A minute with the panel open: the now-playing and audio polls every 2 s,
// the tab scan every 4 s and the adapter warm-up once after 1.2 s join the
// Accessibility check; closing the panel leaves the check alone again.
TEST_F(AppCoordinatorWiringTest, OpenPanelRunsExactlyItsPollsAndClosingStopsThem) {
    mac->accessibility().setTrusted(true);
    laterLaunch();
    start();
    advance(1.0);
    std::map<double, int> firings;
    Timer::setFiringObserver([&](const Timer& timer) { ++firings[toSeconds(timer.interval())]; });
    std::shared_ptr<PanelController> openPanel =
        PanelController::create(PanelController::Services::of(platform()));
    openPanel->openModel();
    advance(60.0);

    std::map<double, int> expected = {{1.2, 1}, {2.0, 60}, {4.0, 15}, {10.0, 6}};
    EXPECT_EQ(firings, expected);

    openPanel->closeModel();
    advance(1.0);  // the last scan in flight settles
    firings.clear();
    advance(60.0);
    EXPECT_EQ(firings, (std::map<double, int>{{10.0, 6}}));
}

}  // namespace
}  // namespace tavlo
