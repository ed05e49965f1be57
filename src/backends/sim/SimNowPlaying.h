#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

namespace tavlo {

class SimApplicationShell;
class SimProcess;
class SimProcessLauncher;

// The simulated Mac's now-playing session, and the bundled now-playing helper
// that reports it: installed as the program "/usr/bin/perl", it answers the
// helper's command lines `<script> <framework> stream | get [--no-artwork] |
// send <number>` as the real helper does.
// - `stream` prints the whole session at once, then one message per change
//   to every stream that runs: a diff of the changed keys (removed ones null),
//   or the whole payload when so set or when the session ends. It runs until
//   terminated.
// - `get` prints the session's payload (without artwork for "--no-artwork"),
//   "{}" when there is none, and exits.
// - `send 2` toggles playing, `send 4` skips to the next track and `send 5`
//   goes back (to the start of the track when there is no earlier one, or
//   more than 3 s have played). Each command is recorded and logged
//   (category "sim"); the change reaches the running streams.
// Safe from any thread.
class SimNowPlaying : public std::enable_shared_from_this<SimNowPlaying> {
  public:
    struct Track {
        std::string title;
        std::string artist;
        std::optional<std::string> album;
        std::optional<double> duration;
        std::optional<std::string> artwork;  // encoded image bytes
        bool operator==(const Track&) const = default;
    };
    struct Session {
        std::string ownerBundleID;
        std::optional<std::string> parentBundleID;
        std::string title;
        std::string artist;
        std::optional<std::string> album;
        bool playing = false;
        std::optional<double> elapsed;
        std::optional<double> duration;
        std::optional<std::string> artwork;  // encoded image bytes
        bool operator==(const Session&) const = default;
    };
    enum class MessageStyle { diffs, wholeMessages };
    // The numbers of the session's commands.
    static constexpr int kTogglePlayPause = 2;
    static constexpr int kNextTrack = 4;
    static constexpr int kPreviousTrack = 5;

    // Registers the helper program with the launcher (the program holds this
    // object) and puts the helper's script and framework into the shell's bundle.
    void installInto(SimProcessLauncher& launcher, SimApplicationShell& shell);

    // The world. A change is reported to every running stream.
    void setSession(std::optional<Session> session);
    // Changes the current session in place; nothing when there is none.
    void changeSession(const std::function<void(Session&)>& change);
    std::optional<Session> session() const;
    // The tracks that `send 4` moves to, in order.
    void setUpNext(std::vector<Track> tracks);
    void setMessageStyle(MessageStyle style);
    // An unresponsive helper never answers `get` or `send` (it runs until
    // terminated), as when the system's now-playing service hangs.
    void setResponsive(bool responsive);

    // A command the session's application received itself (an Apple Event,
    // a key): applied and reported to the streams as `send` applies it, when
    // `bundleID` owns the session or is its parent; not counted among the
    // commands `send` received. The session's playing flag after it; none
    // when the session is not the application's.
    std::optional<bool> applyOwnersCommand(const std::string& bundleID, int command);

    // Called after each `send` that found a session, on the helper's thread
    // and outside the lock, with the session as the command found it: the
    // application that owns the session acts on it too (a browser's tab).
    using CommandListener = std::function<void(const Session& session, int command)>;
    void setCommandListener(CommandListener listener);

    // The command numbers `send` received, in order.
    std::vector<int> receivedCommands() const;
    std::size_t runningStreams() const;

    // The payload the helper prints for a session.
    static Json payload(const std::optional<Session>& session, bool withArtwork);

  private:
    struct Stream {
        std::shared_ptr<SimProcess> process;
        Json lastPayload;
    };

    void run(const std::shared_ptr<SimProcess>& process);
    void runStream(const std::shared_ptr<SimProcess>& process);
    void runSend(const std::shared_ptr<SimProcess>& process, const std::string& number);
    // mutex_ held: tells every stream what changed.
    void broadcastLocked();
    // mutex_ held: applies a transport command to the session.
    void applyCommandLocked(int command);

    mutable std::mutex mutex_;
    std::optional<Session> session_;
    std::vector<Track> upNext_;
    std::vector<Track> history_;
    MessageStyle style_ = MessageStyle::diffs;
    bool responsive_ = true;
    std::vector<int> commands_;
    CommandListener commandListener_;
    std::vector<Stream> streams_;
};

}  // namespace tavlo
