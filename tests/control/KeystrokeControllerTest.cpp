#include "control/KeystrokeController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backends/sim/SimKeyEventPoster.h"
#include "backends/sim/SimWorkspace.h"
#include "keys/TargetAppRegistry.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

using Posted = SimKeyEventPoster::PostedKeyEvent;

class KeystrokeControllerTest : public SimFixture {
  protected:
    KeystrokeController controllerFor(const std::string& id) {
        TargetApp target = *TargetAppRegistry::app(id);
        return KeystrokeController(target, *target.method.keyMap(),
                                   {*platform().workspace, *platform().keyEvents});
    }
    // A player in front that must receive nothing.
    std::int32_t bystander = mac->workspace().launch("com.example.Bystander", "Bystander");
};

struct StrokeCase {
    const char* name;
    const char* id;
    void (KeystrokeController::*command)();
    std::uint16_t keyCode;
    std::uint64_t flags;
};

class KeystrokeCommands : public KeystrokeControllerTest,
                          public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(KeystrokeCommands, PostKeyDownThenUpWithExactlyTheFlagsToThePlayerOnly) {
    const StrokeCase& c = GetParam();
    TargetApp target = *TargetAppRegistry::app(c.id);
    mac->workspace().setFrontmost("com.example.Bystander");
    std::int32_t pid = mac->workspace().launch(target.bundleID, target.displayName);
    KeystrokeController controller = controllerFor(c.id);

    (controller.*c.command)();

    EXPECT_EQ(mac->keyEvents().posted(),
              (std::vector<Posted>{
                  {c.keyCode, true, c.flags, pid, target.bundleID, target.displayName},
                  {c.keyCode, false, c.flags, pid, target.bundleID, target.displayName}}));
    EXPECT_EQ(
        mac->keyEvents().sourceStates(),
        (std::vector<EventSourceState>{EventSourceState::hidSystem, EventSourceState::hidSystem}));
    EXPECT_TRUE(logs().messages("keystrokes").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Players, KeystrokeCommands,
    ::testing::Values(
        StrokeCase{"TidalNext", "tidal", &KeystrokeController::nextTrack, 124, 0x100000},
        StrokeCase{"TidalPrevious", "tidal", &KeystrokeController::previousTrack, 123, 0x100000},
        // The source adds flags of its own; zero must clear them.
        StrokeCase{"AmazonMusicNext", "amazon-music", &KeystrokeController::nextTrack, 124, 0},
        StrokeCase{"YouTubeMusicPrevious", "youtube-music", &KeystrokeController::previousTrack, 35,
                   0x20000},
        StrokeCase{"DeezerPlayPause", "deezer", &KeystrokeController::playPause, 49, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(KeystrokeControllerTest, PlayerThatDoesNotRunGetsNothingAndOneLine) {
    mac->workspace().install("com.tidal.desktop", "TIDAL");
    controllerFor("tidal").nextTrack();
    EXPECT_TRUE(mac->keyEvents().posted().empty());
    EXPECT_EQ(levelledLines("keystrokes"),
              (std::vector<std::pair<LogLevel, std::string>>{
                  {LogLevel::info, "TIDAL not running; ignoring key"}}));
}

TEST_F(KeystrokeControllerTest, PlayerThatQuitAfterTheControllerWasMadeGetsNothing) {
    mac->workspace().launch("com.tidal.desktop", "TIDAL");
    KeystrokeController controller = controllerFor("tidal");
    mac->workspace().quit("com.tidal.desktop");
    controller.nextTrack();
    EXPECT_TRUE(mac->keyEvents().posted().empty());
    EXPECT_EQ(logs().count("TIDAL not running; ignoring key"), 1u);
}

struct FailureCase {
    const char* name;
    SimKeyEventPoster::CreationFailure failure;
    std::vector<bool> postedPhases;  // keyDown of each posted event
};

class KeyEventCreationFailure : public KeystrokeControllerTest,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(KeyEventCreationFailure, SkipsThatHalfSilently) {
    std::int32_t pid = mac->workspace().launch("com.tidal.desktop", "TIDAL");
    mac->keyEvents().setCreationFailure(GetParam().failure);
    controllerFor("tidal").nextTrack();
    std::vector<bool> phases;
    for (const auto& event : mac->keyEvents().posted()) {
        EXPECT_EQ(event.pid, pid);
        phases.push_back(event.keyDown);
    }
    EXPECT_EQ(phases, GetParam().postedPhases);
    EXPECT_TRUE(logs().messages("keystrokes").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, KeyEventCreationFailure,
    ::testing::Values(FailureCase{"KeyDown", SimKeyEventPoster::CreationFailure::keyDown, {false}},
                      FailureCase{"KeyUp", SimKeyEventPoster::CreationFailure::keyUp, {true}},
                      FailureCase{"Both", SimKeyEventPoster::CreationFailure::both, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(KeystrokeControllerTest, PostKeyStrokeGoesToTheGivenProcessWithoutLookupOrLogging) {
    std::int32_t browser = mac->workspace().launch("com.google.Chrome", "Google Chrome");
    KeystrokeController::postKeyStroke(*platform().keyEvents, KeyStroke{46, 0}, browser);
    auto posted = mac->keyEvents().posted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0], (Posted{46, true, 0, browser, "com.google.Chrome", "Google Chrome"}));
    EXPECT_EQ(posted[1], (Posted{46, false, 0, browser, "com.google.Chrome", "Google Chrome"}));
    EXPECT_TRUE(logs().messages("keystrokes").empty());
}

}  // namespace
}  // namespace tavlo
