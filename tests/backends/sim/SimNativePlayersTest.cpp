#include "backends/sim/SimNativePlayers.h"

#include <gtest/gtest.h>

#include "backends/sim/SimAudioProcesses.h"
#include "backends/sim/SimNowPlaying.h"
#include "backends/sim/SimWorkspace.h"
#include "base/ThreadCheck.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

constexpr const char* kSpotify = "com.spotify.client";
constexpr const char* kTidal = "com.tidal.desktop";
constexpr std::uint64_t kCommand = 0x100000;
constexpr std::uint64_t kControl = 0x40000;
// What every synthetic event carries from its source.
constexpr std::uint64_t kSourceFlag = 0x100;

// The players act on what reaches them, through the same services the
// application sends through: an Apple Event to a scripting object, a key
// posted to a process.
class SimNativePlayersTest : public SimFixture {
  protected:
    // The test's own thread makes the blocking calls, as a worker would.
    ThreadCheck::ScopedAllowBlocking allowBlocking;
    void run(const std::string& bundleID, const std::string& name) {
        mac->workspace().launch(bundleID, name);
    }
    // The player owns the session and plays `title`; `upNext` follows.
    void play(const std::string& bundleID, const std::string& title,
              std::vector<SimNowPlaying::Track> upNext = {}) {
        SimNowPlaying::Session session;
        session.ownerBundleID = bundleID;
        session.title = title;
        session.playing = true;
        mac->nowPlaying().setSession(session);
        mac->nowPlaying().setUpNext(std::move(upNext));
    }
    void send(const std::string& bundleID, const std::string& selector) {
        mac->scriptingBridge().application(bundleID)->send(selector);
    }
    void press(const std::string& bundleID, std::uint16_t keyCode, std::uint64_t flags) {
        std::int32_t pid = mac->workspace().runningApplications(bundleID).front().processIdentifier;
        for (bool down : {true, false}) {
            auto event =
                mac->keyEvents().createKeyboardEvent(EventSourceState::hidSystem, keyCode, down);
            event->flags = flags;
            mac->keyEvents().postToPid(*event, pid);
        }
    }
    bool sessionPlays() { return mac->nowPlaying().session()->playing; }
    std::string sessionTitle() { return mac->nowPlaying().session()->title; }
};

TEST_F(SimNativePlayersTest, PlayPauseTogglesTheSessionTheSoundAndTheReportedState) {
    run(kSpotify, "Spotify");
    play(kSpotify, "Midnight City");
    mac->audioProcesses().addProcess({501, std::string(kSpotify), 0, true, std::nullopt});
    mac->scriptingBridge().setProperty(kSpotify, "playerState", Json(0x6B505350));

    send(kSpotify, "playpause");
    EXPECT_FALSE(sessionPlays());
    EXPECT_EQ(mac->audioProcesses().producesSound(kSpotify), false);
    EXPECT_EQ(*mac->scriptingBridge().property(kSpotify, "playerState"), Json(0x6B505370));
    EXPECT_EQ(logs().count("Spotify pauses"), 1u);

    send(kSpotify, "playpause");
    EXPECT_TRUE(sessionPlays());
    EXPECT_EQ(mac->audioProcesses().producesSound(kSpotify), true);
    EXPECT_EQ(*mac->scriptingBridge().property(kSpotify, "playerState"), Json(0x6B505350));
    EXPECT_TRUE(mac->nowPlaying().receivedCommands().empty())
        << "the player acted; the helper was not asked";
}

TEST_F(SimNativePlayersTest, NextAndPreviousChangeTheTrack) {
    run(kSpotify, "Spotify");
    play(kSpotify, "One", {{"Two", "Artist", std::nullopt, std::nullopt, std::nullopt}});
    send(kSpotify, "nextTrack");
    EXPECT_EQ(sessionTitle(), "Two");
    send(kSpotify, "previousTrack");
    EXPECT_EQ(sessionTitle(), "One");
    EXPECT_TRUE(sessionPlays());
}

TEST_F(SimNativePlayersTest, AFailedEventOrAnotherPlayersSessionChangesNothing) {
    run(kSpotify, "Spotify");
    run("com.apple.Music", "Music");
    play("com.apple.Music", "Not Spotify's");
    send(kSpotify, "playpause");
    EXPECT_TRUE(sessionPlays()) << "Spotify does not own the session";

    play(kSpotify, "Spotify's");
    mac->scriptingBridge().failEvents(kSpotify, "playpause", "Connection is invalid.");
    send(kSpotify, "playpause");
    EXPECT_TRUE(sessionPlays()) << "the event failed";
    send(kSpotify, "activate");
    EXPECT_TRUE(sessionPlays()) << "not a transport selector";
}

// A key-stroke player reads its own keys: Space, and its next and previous
// keys with their modifiers (the source's own flag aside); a key-up, another
// key or the right key with the wrong modifier does nothing.
TEST_F(SimNativePlayersTest, AKeyStrokePlayerActsOnItsOwnKeysOnly) {
    struct Case {
        std::uint16_t keyCode;
        std::uint64_t flags;
        bool playing;
        const char* title;
    };
    const std::vector<Case> cases{
        {49, 0, false, "One"},        {49, kSourceFlag, true, "One"},
        {124, kControl, true, "One"}, {124, 0, true, "One"},
        {124, kCommand, true, "Two"}, {123, kCommand | kSourceFlag, true, "One"},
        {45, 0, true, "One"},
    };
    run(kTidal, "TIDAL");
    play(kTidal, "One", {{"Two", "Artist", std::nullopt, std::nullopt, std::nullopt}});
    for (const Case& c : cases) {
        press(kTidal, c.keyCode, c.flags);
        EXPECT_EQ(sessionPlays(), c.playing) << c.keyCode << " flags " << c.flags;
        EXPECT_EQ(sessionTitle(), c.title) << c.keyCode << " flags " << c.flags;
    }
}

// A player with no session, no sound and no reported state still knows
// whether it plays.
TEST_F(SimNativePlayersTest, APlayerWithNothingElseKeepsItsOwnState) {
    run(kTidal, "TIDAL");
    press(kTidal, 49, 0);
    press(kTidal, 49, 0);
    press(kTidal, 49, 0);
    EXPECT_EQ(logs().count("TIDAL plays"), 2u);
    EXPECT_EQ(logs().count("TIDAL pauses"), 1u);
}

}  // namespace
}  // namespace tavlo
