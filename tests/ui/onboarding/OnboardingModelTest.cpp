#include "ui/onboarding/OnboardingModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimAppleEventConsent.h"
#include "backends/sim/SimApplicationShell.h"
#include "backends/sim/SimDistributedNotifications.h"
#include "backends/sim/SimWorkspace.h"
#include "permissions/AccessibilityPermission.h"
#include "permissions/AutomationPermission.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

using Step = OnboardingModel::Step;

const std::string kSpotify = "com.spotify.client";
const std::string kTidal = "com.tidal.desktop";
const std::string kAxNotification(AccessibilityPermission::axChangedNotification);
constexpr const char* kGrantedLine = "Accessibility permission granted during onboarding";
constexpr const char* kTapFailedLine = "tap failed to start despite grant; offering Quit & Reopen";

// A model on the simulated Mac that records when its step changed, how often
// the trust was granted to it and how often it finished.
class OnboardingModelTest : public SimFixture {
  protected:
    ~OnboardingModelTest() override {
        model.reset();
        rt().runUntilIdle();
    }

    void make() {
        model = OnboardingModel::make(OnboardingModel::Services::of(platform()),
                                      [this] { ++finishes; });
        dismissConnection = model->dismissRequested().connect([this] { ++dismissals; });
        model->onPermissionGranted = [this] {
            ++grants;
            return tapStarts;
        };
        stepConnection = model->step().observe([this](const Step& step) {
            stepChanges.push_back({elapsed(), step});
        });
    }
    void begin() {
        make();
        model->begin();
    }
    void advance(double s) { rt().advance(seconds(s)); }
    std::size_t axObservers() {
        return mac->distributedNotifications().observerCount(kAxNotification);
    }
    void installRunning(const std::string& bundleID, const std::string& name) {
        mac->workspace().install(bundleID, name);
        mac->workspace().launch(bundleID, name);
    }

    struct StepChange {
        double at;
        Step step;
        bool operator==(const StepChange&) const = default;
    };

    std::shared_ptr<OnboardingModel> model;
    Connection stepConnection;
    Connection dismissConnection;
    std::vector<StepChange> stepChanges;
    bool tapStarts = true;
    int grants = 0;
    int finishes = 0;
    int dismissals = 0;
};

TEST_F(OnboardingModelTest, TrustedBeforeBeginGoesStraightToDoneWithoutPollingOrObserving) {
    mac->accessibility().setTrusted(true);
    begin();

    EXPECT_EQ(model->step().get(), Step::done);
    EXPECT_TRUE(model->isTrusted().get());
    EXPECT_FALSE(model->pollTimer());
    EXPECT_FALSE(model->reopenHelperTimer());
    EXPECT_FALSE(model->isObservingAXChanges());
    EXPECT_EQ(axObservers(), 0u);
    // The coordinator has started the tap itself on this road.
    EXPECT_EQ(grants, 0);
    EXPECT_FALSE(logs().contains(kGrantedLine));
}

TEST_F(OnboardingModelTest, PermissionStepPollsEveryThreeQuartersOfASecondAndWatchesTheSystem) {
    begin();

    EXPECT_EQ(model->step().get(), Step::permission);
    EXPECT_FALSE(model->isTrusted().get());
    ASSERT_TRUE(model->pollTimer());
    EXPECT_TRUE(model->pollTimer()->repeats());
    EXPECT_DOUBLE_EQ(toSeconds(model->pollTimer()->interval()), 0.75);
    ASSERT_TRUE(model->reopenHelperTimer());
    EXPECT_FALSE(model->reopenHelperTimer()->repeats());
    EXPECT_EQ(axObservers(), 1u);

    int readsBefore = mac->accessibility().trustReads();
    advance(3.0);
    EXPECT_EQ(mac->accessibility().trustReads() - readsBefore, 4);
}

TEST_F(OnboardingModelTest, GrantIsNoticedByThePollAndAdvancesAfterTheTapStarts) {
    begin();
    advance(1.0);
    mac->accessibility().setTrusted(true);  // no notification: the poll must see it
    advance(1.0);

    EXPECT_EQ(stepChanges, (std::vector<StepChange>{{1.5, Step::done}}));
    EXPECT_TRUE(model->isTrusted().get());
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(logs().count(kGrantedLine), 1u);
    EXPECT_FALSE(model->pollTimer());
    EXPECT_FALSE(model->reopenHelperTimer());
    EXPECT_EQ(axObservers(), 0u);
}

TEST_F(OnboardingModelTest, GrantAnnouncedBetweenTwoPollsAdvancesAQuarterSecondLater) {
    begin();
    advance(0.8);  // just after the first poll
    mac->accessibility().grant();
    advance(0.3);

    EXPECT_EQ(stepChanges.size(), 1u);
    EXPECT_NEAR(stepChanges.at(0).at, 1.05, 1e-9);
    EXPECT_EQ(stepChanges.at(0).step, Step::done);
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(logs().count(kGrantedLine), 1u);
}

TEST_F(OnboardingModelTest, TapThatFailsDespiteTheGrantStaysOnThePermissionStepAndStopsPolling) {
    tapStarts = false;
    begin();
    advance(31.0);
    ASSERT_TRUE(model->showReopenHelper().get());
    mac->accessibility().grant();
    advance(0.3);

    EXPECT_EQ(model->step().get(), Step::permission);
    EXPECT_TRUE(model->showTapFailed().get());
    EXPECT_FALSE(model->showReopenHelper().get());
    EXPECT_TRUE(model->isTrusted().get());
    EXPECT_EQ(logs().count(kTapFailedLine), 1u);
    EXPECT_FALSE(model->pollTimer());
    EXPECT_EQ(axObservers(), 0u);

    // Neither a later announcement nor time asks for the tap again.
    int reads = mac->accessibility().trustReads();
    mac->accessibility().grant();
    advance(60.0);
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(mac->accessibility().trustReads(), reads);
    EXPECT_TRUE(stepChanges.empty());
}

TEST_F(OnboardingModelTest, AnnouncementAndPollTogetherAskForTheTapOnce) {
    tapStarts = false;
    begin();
    advance(0.6);
    mac->accessibility().grant();  // the poll at 0.75 sees it before the 0.85 check
    advance(1.0);

    EXPECT_EQ(grants, 1);
    EXPECT_EQ(logs().count(kGrantedLine), 1u);
    EXPECT_EQ(logs().count(kTapFailedLine), 1u);
}

TEST_F(OnboardingModelTest, ReopenHelperAppearsAfterThirtySecondsOnce) {
    begin();
    std::vector<double> shown;
    Connection c = model->showReopenHelper().observe([&](const bool& on) {
        if (on) {
            shown.push_back(elapsed());
        }
    });
    advance(29.9);
    EXPECT_FALSE(model->showReopenHelper().get());
    advance(60.0);
    EXPECT_EQ(shown, (std::vector<double>{30.0}));
    EXPECT_FALSE(model->reopenHelperTimer()->isValid());
    EXPECT_TRUE(model->pollTimer()->isValid());
}

TEST_F(OnboardingModelTest, SkipWhileUntrustedReachesDoneUntrustedAndStopsEverything) {
    begin();
    advance(2.0);
    model->skipPermission();

    EXPECT_EQ(model->step().get(), Step::done);
    EXPECT_FALSE(model->isTrusted().get());
    EXPECT_FALSE(model->pollTimer());
    EXPECT_FALSE(model->reopenHelperTimer());
    EXPECT_EQ(axObservers(), 0u);

    mac->accessibility().grant();
    advance(40.0);
    EXPECT_FALSE(model->isTrusted().get());
    EXPECT_FALSE(model->showReopenHelper().get());
    EXPECT_EQ(grants, 0);
}

TEST_F(OnboardingModelTest, FinishActsOnceWhicheverRoadCallsItFirst) {
    begin();
    model->finish();  // the close button, before any grant
    model->finish();  // the close that finish's own dismissal causes
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(model->hasFinished());
    EXPECT_FALSE(model->pollTimer());
    EXPECT_EQ(axObservers(), 0u);

    mac->accessibility().grant();
    advance(5.0);
    EXPECT_EQ(grants, 0);
}

TEST_F(OnboardingModelTest, GoneModelLeavesNoObserverAndItsTimersDoNothing) {
    begin();
    std::weak_ptr<OnboardingModel> weak = model;
    stepConnection = {};
    model.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(axObservers(), 0u);
    mac->accessibility().grant();
    advance(40.0);
    EXPECT_EQ(grants, 0);
    EXPECT_EQ(finishes, 0);
}

TEST_F(OnboardingModelTest, NoInstalledPlayerShowsNoRoutedPlayerAndNoPrimer) {
    mac->accessibility().setTrusted(true);
    begin();
    EXPECT_FALSE(model->routedPlayer().get());
    EXPECT_FALSE(model->automationPrimerPlayerName().get());
    advance(5.0);
    EXPECT_FALSE(model->automationPrimerPlayerName().get());
}

TEST_F(OnboardingModelTest, PlayerDrivenByKeyStrokesGetsNoPrimerAndNoQuestion) {
    installRunning(kTidal, "TIDAL");
    mac->accessibility().setTrusted(true);
    begin();
    advance(5.0);
    ASSERT_TRUE(model->routedPlayer().get());
    EXPECT_EQ(model->routedPlayer().get()->bundleID, kTidal);
    EXPECT_FALSE(model->automationPrimerPlayerName().get());
    EXPECT_EQ(mac->consent().questions(kTidal), 0);
}

TEST_F(OnboardingModelTest, UndecidedSpotifyCachedAlreadyGetsThePrimerAtOnce) {
    installRunning(kSpotify, "Spotify");
    AutomationPermission::refreshStatus(kSpotify);
    advance(1.0);
    ASSERT_EQ(AutomationPermission::cachedStatus(kSpotify), AutomationStatus::notDetermined);

    mac->accessibility().setTrusted(true);
    begin();
    EXPECT_EQ(model->routedPlayer().get()->displayName, "Spotify");
    EXPECT_EQ(model->automationPrimerPlayerName().get(), "Spotify");
    EXPECT_EQ(mac->consent().questions(kSpotify), 1);
}

TEST_F(OnboardingModelTest, UndecidedSpotifyNotYetAskedGetsThePrimerWhenTheAnswerArrives) {
    installRunning(kSpotify, "Spotify");
    mac->consent().setDelay(kSpotify, seconds(0.5));
    mac->accessibility().setTrusted(true);
    begin();
    EXPECT_EQ(model->step().get(), Step::done);
    EXPECT_FALSE(model->automationPrimerPlayerName().get());
    advance(1.0);
    EXPECT_EQ(model->automationPrimerPlayerName().get(), "Spotify");
    EXPECT_EQ(mac->consent().questions(kSpotify), 1);
}

struct DecidedConsent {
    const char* name;
    std::int32_t code;
};

class OnboardingPrimerDecided : public OnboardingModelTest,
                                public ::testing::WithParamInterface<DecidedConsent> {};

TEST_P(OnboardingPrimerDecided, SpotifyAlreadyDecidedOrNotRunningGetsNoPrimer) {
    mac->workspace().install(kSpotify, "Spotify");
    if (GetParam().code != SimAppleEventConsent::kNotRunning) {
        mac->workspace().launch(kSpotify, "Spotify");
        mac->consent().setAnswer(kSpotify, GetParam().code);
    }
    mac->accessibility().setTrusted(true);
    begin();
    advance(5.0);
    EXPECT_EQ(model->routedPlayer().get()->bundleID, kSpotify);
    EXPECT_FALSE(model->automationPrimerPlayerName().get());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OnboardingPrimerDecided,
    ::testing::Values(DecidedConsent{"granted", SimAppleEventConsent::kGranted},
                      DecidedConsent{"denied", SimAppleEventConsent::kDenied},
                      DecidedConsent{"notRunning", SimAppleEventConsent::kNotRunning}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(OnboardingModelTest, AnswerArrivingAfterTheModelIsGoneIsDropped) {
    installRunning(kSpotify, "Spotify");
    mac->consent().setDelay(kSpotify, seconds(0.5));
    mac->accessibility().setTrusted(true);
    begin();
    stepConnection = {};
    model.reset();
    advance(1.0);
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), AutomationStatus::notDetermined);
}

TEST_F(OnboardingModelTest, RecoveryActionsReachTheSystem) {
    begin();
    model->openSystemSettings();
    model->fixAndRetry();
    advance(1.0);
    model->quitAndReopen();
    advance(1.0);

    std::vector<SimWorkspace::OpenRecord> opened = mac->workspace().opened();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].target, AccessibilityPermission::settingsURLString);
    EXPECT_EQ(opened[1].target, AccessibilityPermission::settingsURLString);
    EXPECT_TRUE(opened[2].newInstance);
    EXPECT_TRUE(logs().contains("user-initiated Accessibility reset + reopen from onboarding"));
    EXPECT_EQ(mac->shell().terminationCount(), 1);
}

}  // namespace
}  // namespace tavlo
