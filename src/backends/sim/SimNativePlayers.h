#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "backends/sim/SimKeyEventPoster.h"
#include "backends/sim/SimScriptingBridge.h"

namespace tavlo {

class SimAudioProcesses;
class SimNowPlaying;

// The simulated Mac's native players acting on what they receive, as the
// applications themselves would: an Apple Event "playpause", "nextTrack" or
// "previousTrack" that reached a player (one that failed did nothing), or a
// key-down of a key-stroke player's own keys posted to its process (Space for
// play/pause; its next and previous keys with their modifiers, by its own
// table of keys). The players' keys and selectors are this table's, not the
// application's, so a wrong key in the application reaches nothing.
//
// Play/pause toggles the player: whether it plays is its now-playing session's
// flag when it owns the session, else the state it reports over Apple Events
// ("playerState") when it reports one, else whether its process produces
// sound, else its own flag; each of these that the player has then follows.
// Next and previous change the track of its session (as the session's own
// commands do). Each act is logged (category "sim"): "Spotify pauses".
// Safe from any thread.
class SimNativePlayers {
  public:
    enum class Transport { playPause, next, previous };

    SimNativePlayers(std::shared_ptr<SimNowPlaying> nowPlaying,
                     std::shared_ptr<SimAudioProcesses> audio,
                     std::shared_ptr<SimScriptingBridge> bridge);
    SimNativePlayers(const SimNativePlayers&) = delete;
    SimNativePlayers& operator=(const SimNativePlayers&) = delete;

    void receiveAppleEvent(const SimScriptingBridge::ReceivedAppleEvent& event);
    void receiveKey(const SimKeyEventPoster::PostedKeyEvent& event);

  private:
    void act(const std::string& bundleID, const std::string& name, Transport command);

    std::shared_ptr<SimNowPlaying> nowPlaying_;
    std::shared_ptr<SimAudioProcesses> audio_;
    std::shared_ptr<SimScriptingBridge> bridge_;
    std::mutex mutex_;
    // Whether each player plays, for a player with nothing else to say so.
    std::map<std::string, bool> playing_;
};

}  // namespace tavlo
