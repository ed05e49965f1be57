#include "control/ScriptingBridgeController.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backends/sim/SimAppleEventConsent.h"
#include "backends/sim/SimScriptingBridge.h"
#include "backends/sim/SimWorkspace.h"
#include "base/SerialQueue.h"
#include "keys/TargetAppRegistry.h"
#include "permissions/AutomationPermission.h"
#include "support/RunOffMain.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

const std::string kSpotify = "com.spotify.client";
using Received = SimScriptingBridge::ReceivedAppleEvent;

class ScriptingBridgeControllerTest : public SimFixture {
  protected:
    ScriptingBridgeControllerTest() { mac->workspace().install(kSpotify, "Spotify"); }

    // Fills the Automation cache with `status` the way the system would answer.
    void cacheStatus(AutomationStatus status) {
        static const std::map<AutomationStatus, std::int32_t> codes = {
            {AutomationStatus::granted, SimAppleEventConsent::kGranted},
            {AutomationStatus::denied, SimAppleEventConsent::kDenied},
            {AutomationStatus::notDetermined, SimAppleEventConsent::kUndecided},
            {AutomationStatus::notRunning, SimAppleEventConsent::kNotRunning},
        };
        mac->consent().setAnswer(kSpotify, codes.at(status),
                                 SimAppleEventConsent::WhenNotRunning::sameAnswer);
        AutomationPermission::refreshStatus(kSpotify);
        rt().runUntilIdle();
        ASSERT_EQ(AutomationPermission::cachedStatus(kSpotify), status);
    }

    ScriptingBridgeController spotify{*TargetAppRegistry::app("spotify"),
                                      {*platform().workspace, *platform().scriptingBridge}};
};

using Line = std::pair<LogLevel, std::string>;

struct AutomationCase {
    const char* name;
    std::optional<AutomationStatus> cached;
    bool sent;
    std::optional<AutomationStatus> cachedAfter;
    Line line;
    // The system's answer when nothing is cached.
    std::optional<std::int32_t> uncachedAnswer = std::nullopt;
    bool running = true;
};

class SpotifyAutomation : public ScriptingBridgeControllerTest,
                          public ::testing::WithParamInterface<AutomationCase> {};

TEST_P(SpotifyAutomation, CachedConsentGatesTheSendAndOnlyGrantedSurvivesIt) {
    const AutomationCase& c = GetParam();
    if (c.running) {
        mac->workspace().launch(kSpotify, "Spotify");
    }
    if (c.cached) {
        cacheStatus(*c.cached);
    }
    if (c.uncachedAnswer) {
        mac->consent().setAnswer(kSpotify, *c.uncachedAnswer);
    }
    runOffMain(rt(), [this] { spotify.playPause(); });

    std::vector<Received> expected;
    if (c.sent) {
        expected.push_back(Received{kSpotify, "Spotify", "playpause", 120, std::nullopt});
    }
    EXPECT_EQ(mac->scriptingBridge().received(), expected);
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), c.cachedAfter);
    EXPECT_EQ(levelledLines("scripting-bridge"), (std::vector<Line>{c.line}));
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, SpotifyAutomation,
    ::testing::Values(
        AutomationCase{"Denied",
                       AutomationStatus::denied,
                       false,
                       AutomationStatus::denied,
                       {LogLevel::info, "Automation denied for Spotify; skipping send"}},
        AutomationCase{"Granted",
                       AutomationStatus::granted,
                       true,
                       AutomationStatus::granted,
                       {LogLevel::info, "Sent command to Spotify"}},
        AutomationCase{
            "None", std::nullopt, true, std::nullopt, {LogLevel::info, "Sent command to Spotify"}},
        AutomationCase{"DeniedNotCached",
                       std::nullopt,
                       false,
                       std::nullopt,
                       {LogLevel::error,
                        "Apple Event to Spotify failed: Not authorized to send Apple events to "
                        "Spotify."},
                       SimAppleEventConsent::kDenied},
        AutomationCase{"NotDetermined",
                       AutomationStatus::notDetermined,
                       true,
                       std::nullopt,
                       {LogLevel::info, "Sent command to Spotify"}},
        AutomationCase{"NotRunning",
                       AutomationStatus::notRunning,
                       true,
                       std::nullopt,
                       {LogLevel::info, "Sent command to Spotify"}},
        // Whether the player runs is asked before the consent cache.
        AutomationCase{"DeniedAndNotRunning",
                       AutomationStatus::denied,
                       false,
                       AutomationStatus::denied,
                       {LogLevel::info, "Spotify not running; ignoring key"},
                       std::nullopt,
                       false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ScriptingBridgeControllerTest, CommandsSendTheirSelectors) {
    mac->workspace().launch(kSpotify, "Spotify");
    runOffMain(rt(), [this] { spotify.playPause(); });
    runOffMain(rt(), [this] { spotify.nextTrack(); });
    runOffMain(rt(), [this] { spotify.previousTrack(); });
    std::vector<std::string> selectors;
    for (const auto& event : mac->scriptingBridge().receivedBy(kSpotify)) {
        selectors.push_back(event.selector);
    }
    EXPECT_EQ(selectors, (std::vector<std::string>{"playpause", "nextTrack", "previousTrack"}));
}

TEST_F(ScriptingBridgeControllerTest, PlayerThatDoesNotRunIsNeitherSentToNorLaunched) {
    runOffMain(rt(), [this] { spotify.nextTrack(); });
    EXPECT_TRUE(mac->scriptingBridge().received().empty());
    EXPECT_FALSE(mac->workspace().isRunning(kSpotify));
    EXPECT_EQ(levelledLines("scripting-bridge"),
              (std::vector<Line>{{LogLevel::info, "Spotify not running; ignoring key"}}));
}

TEST_F(ScriptingBridgeControllerTest, SelectorThePlayerDoesNotAnswerIsNotSent) {
    mac->workspace().launch(kSpotify, "Spotify");
    mac->scriptingBridge().refuse(kSpotify, "nextTrack");
    runOffMain(rt(), [this] { spotify.nextTrack(); });
    EXPECT_TRUE(mac->scriptingBridge().received().empty());
    EXPECT_EQ(logs().count("Sent command to Spotify"), 1u);
}

TEST_F(ScriptingBridgeControllerTest, FailedEventIsLoggedWithItsDescription) {
    mac->workspace().launch(kSpotify, "Spotify");
    mac->scriptingBridge().failEvents(kSpotify, "previousTrack", "Connection is invalid.");
    runOffMain(rt(), [this] { spotify.previousTrack(); });
    EXPECT_EQ(mac->scriptingBridge().received().size(), 1u);
    EXPECT_EQ(levelledLines("scripting-bridge"),
              (std::vector<Line>{
                  {LogLevel::error, "Apple Event to Spotify failed: Connection is invalid."}}));
}

TEST_F(ScriptingBridgeControllerTest, ScriptingObjectThatCannotBeMadeSendsNothing) {
    mac->workspace().launch(kSpotify, "Spotify");
    mac->scriptingBridge().setCreationFails(kSpotify, true);
    cacheStatus(AutomationStatus::notDetermined);
    runOffMain(rt(), [this] { spotify.playPause(); });
    EXPECT_TRUE(mac->scriptingBridge().received().empty());
    EXPECT_EQ(
        levelledLines("scripting-bridge"),
        (std::vector<Line>{{LogLevel::error, "SBApplication init failed for com.spotify.client"}}));
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), AutomationStatus::notDetermined);
}

// On the command queue, as the coordinator calls it: an unresponsive player
// holds the send for the two-second reply timeout, during which a consent
// question finishes; the answer it cached is dropped after the send.
TEST_F(ScriptingBridgeControllerTest, UnresponsivePlayerTimesOutAndTheCacheIsDroppedAfterTheSend) {
    mac->workspace().launch(kSpotify, "Spotify");
    mac->scriptingBridge().setUnresponsive(kSpotify, true);
    mac->consent().setAnswer(kSpotify, SimAppleEventConsent::kGranted);
    mac->consent().setDelay(kSpotify, seconds(1));
    SerialQueue commands("test.commands");

    commands.async([this] { spotify.playPause(); });
    AutomationPermission::refreshStatus(kSpotify);
    rt().advance(seconds(1.5));
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), AutomationStatus::granted);
    EXPECT_TRUE(logs().messages("scripting-bridge").empty());

    rt().advance(seconds(0.5));
    EXPECT_EQ(logs().messages("scripting-bridge"),
              (std::vector<std::string>{"Apple Event to Spotify failed: AppleEvent timed out."}));
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), std::nullopt);
}

}  // namespace
}  // namespace tavlo
