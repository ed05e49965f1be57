#include "backends/sim/SimNowPlaying.h"

#include <algorithm>
#include <charconv>

#include "adapter/AdapterNowPlaying.h"
#include "backends/sim/SimApplicationShell.h"
#include "backends/sim/SimLog.h"
#include "backends/sim/SimProcess.h"
#include "backends/sim/SimProcessLauncher.h"
#include "base/Base64.h"

namespace tavlo {

namespace {

constexpr const char* kToggled = "now-playing session of %{public}s: play/pause, now %{public}s";
constexpr const char* kNext = "now-playing session of %{public}s: next track, now %{public}s";
constexpr const char* kPrevious =
    "now-playing session of %{public}s: previous track, now %{public}s";
constexpr const char* kNoSession = "now-playing command %d with no session";
constexpr const char* kIgnored = "now-playing command %d ignored";

// Going back after this much of a track restarts it instead.
constexpr double kRestartAfter = 3.0;

constexpr const char* kUnknownCommand = "unknown command\n";
constexpr int kUsageStatus = 2;

std::string messageLine(const Json& payload, bool isDiff) {
    return Json{{"payload", payload}, {"diff", isDiff}}.dump() + "\n";
}

// The keys that changed from `before` to `after`; removed keys map to null.
Json differences(const Json& before, const Json& after) {
    Json diff = Json::object();
    for (const auto& [key, value] : after.items()) {
        auto old = before.find(key);
        if (old == before.end() || *old != value) {
            diff[key] = value;
        }
    }
    for (const auto& [key, value] : before.items()) {
        if (!after.contains(key)) {
            diff[key] = nullptr;
        }
    }
    return diff;
}

SimNowPlaying::Track trackOf(const SimNowPlaying::Session& session) {
    return {session.title, session.artist, session.album, session.duration, session.artwork};
}

void play(SimNowPlaying::Session& session, const SimNowPlaying::Track& track) {
    session.title = track.title;
    session.artist = track.artist;
    session.album = track.album;
    session.duration = track.duration;
    session.artwork = track.artwork;
    session.elapsed = 0.0;
}

}  // namespace

void SimNowPlaying::installInto(SimProcessLauncher& launcher, SimApplicationShell& shell) {
    if (auto script = shell.resourcePath(AdapterNowPlaying::kScriptName,
                                         AdapterNowPlaying::kScriptExtension)) {
        shell.addFile(*script);
    }
    if (auto frameworks = shell.privateFrameworksPath()) {
        shell.addFile(*frameworks + "/" + AdapterNowPlaying::kFrameworkName);
    }
    // A program may still run while the Mac is torn down; it keeps the session alive.
    launcher.registerProgram(
        AdapterNowPlaying::kPerlPath,
        [self = shared_from_this()](const std::shared_ptr<SimProcess>& process) {
            self->run(process);
        });
}

void SimNowPlaying::setSession(std::optional<Session> session) {
    std::lock_guard<std::mutex> guard(mutex_);
    session_ = std::move(session);
    broadcastLocked();
}

void SimNowPlaying::changeSession(const std::function<void(Session&)>& change) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!session_) {
        return;
    }
    change(*session_);
    broadcastLocked();
}

std::optional<SimNowPlaying::Session> SimNowPlaying::session() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return session_;
}

void SimNowPlaying::setUpNext(std::vector<Track> tracks) {
    std::lock_guard<std::mutex> guard(mutex_);
    upNext_ = std::move(tracks);
}

void SimNowPlaying::setMessageStyle(MessageStyle style) {
    std::lock_guard<std::mutex> guard(mutex_);
    style_ = style;
}

void SimNowPlaying::setResponsive(bool responsive) {
    std::lock_guard<std::mutex> guard(mutex_);
    responsive_ = responsive;
}

std::vector<int> SimNowPlaying::receivedCommands() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return commands_;
}

std::size_t SimNowPlaying::runningStreams() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return streams_.size();
}

Json SimNowPlaying::payload(const std::optional<Session>& session, bool withArtwork) {
    Json out = Json::object();
    if (!session) {
        return out;
    }
    out["bundleIdentifier"] = session->ownerBundleID;
    if (session->parentBundleID) {
        out["parentApplicationBundleIdentifier"] = *session->parentBundleID;
    }
    out["title"] = session->title;
    out["artist"] = session->artist;
    if (session->album) {
        out["album"] = *session->album;
    }
    out["playing"] = session->playing;
    if (session->elapsed) {
        out["elapsedTime"] = *session->elapsed;
    }
    if (session->duration) {
        out["duration"] = *session->duration;
    }
    if (withArtwork && session->artwork) {
        out["artworkData"] = encodeBase64(*session->artwork);
        out["artworkMimeType"] = "image/png";
    }
    return out;
}

void SimNowPlaying::run(const std::shared_ptr<SimProcess>& process) {
    const auto& args = process->arguments();
    // perl <script> <framework> <command...>
    bool isHelper =
        args.size() >= 3 && args[0].ends_with(std::string("/") + AdapterNowPlaying::kScriptName +
                                              "." + AdapterNowPlaying::kScriptExtension);
    if (!isHelper) {
        process->writeError(kUnknownCommand);
        process->exit(kUsageStatus);
        return;
    }
    const std::string& command = args[2];
    if (command == "stream" && args.size() == 3) {
        runStream(process);
        return;
    }
    bool responsive = true;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        responsive = responsive_;
    }
    if ((command == "get" || command == "send") && !responsive) {
        process->waitUntilEnded();
        return;
    }
    if (command == "get" && args.size() <= 4) {
        bool withArtwork = !(args.size() == 4 && args[3] == "--no-artwork");
        process->writeOutput(payload(session(), withArtwork).dump() + "\n");
        process->exit(0);
        return;
    }
    if (command == "send" && args.size() == 4) {
        runSend(process, args[3]);
        return;
    }
    process->writeError(kUnknownCommand);
    process->exit(kUsageStatus);
}

void SimNowPlaying::runStream(const std::shared_ptr<SimProcess>& process) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        Json current = payload(session_, true);
        process->writeOutput(messageLine(current, false));
        streams_.push_back(Stream{process, std::move(current)});
    }
    process->waitUntilEnded();
    std::lock_guard<std::mutex> guard(mutex_);
    std::erase_if(streams_, [&](const Stream& s) { return s.process == process; });
}

void SimNowPlaying::runSend(const std::shared_ptr<SimProcess>& process, const std::string& number) {
    int command = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), command);
    if (error != std::errc() || end != number.data() + number.size()) {
        process->writeError(kUnknownCommand);
        process->exit(kUsageStatus);
        return;
    }
    std::optional<Session> commanded;
    CommandListener listener;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        commands_.push_back(command);
        commanded = session_;
        listener = commandListener_;
        applyCommandLocked(command);
        broadcastLocked();
    }
    if (commanded && listener) {
        listener(*commanded, command);
    }
    process->exit(0);
}

std::optional<bool> SimNowPlaying::applyOwnersCommand(const std::string& bundleID, int command) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!session_ ||
        (session_->ownerBundleID != bundleID && session_->parentBundleID != bundleID)) {
        return std::nullopt;
    }
    applyCommandLocked(command);
    broadcastLocked();
    return session_->playing;
}

void SimNowPlaying::setCommandListener(CommandListener listener) {
    std::lock_guard<std::mutex> guard(mutex_);
    commandListener_ = std::move(listener);
}

void SimNowPlaying::applyCommandLocked(int command) {
    if (!session_) {
        simLog().info(kNoSession, command);
        return;
    }
    Session& s = *session_;
    switch (command) {
        case kTogglePlayPause:
            s.playing = !s.playing;
            simLog().info(kToggled, s.ownerBundleID, s.playing ? "playing" : "paused");
            return;
        case kNextTrack:
            if (!upNext_.empty()) {
                history_.push_back(trackOf(s));
                play(s, upNext_.front());
                upNext_.erase(upNext_.begin());
            } else {
                s.elapsed = 0.0;
            }
            simLog().info(kNext, s.ownerBundleID, s.title);
            return;
        case kPreviousTrack:
            if (!history_.empty() && s.elapsed.value_or(0) <= kRestartAfter) {
                upNext_.insert(upNext_.begin(), trackOf(s));
                play(s, history_.back());
                history_.pop_back();
            } else {
                s.elapsed = 0.0;
            }
            simLog().info(kPrevious, s.ownerBundleID, s.title);
            return;
        default:
            simLog().info(kIgnored, command);
            return;
    }
}

void SimNowPlaying::broadcastLocked() {
    Json current = payload(session_, true);
    for (auto& stream : streams_) {
        if (!session_ || style_ == MessageStyle::wholeMessages) {
            stream.process->writeOutput(messageLine(current, false));
        } else {
            Json diff = differences(stream.lastPayload, current);
            if (diff.empty()) {
                continue;
            }
            stream.process->writeOutput(messageLine(diff, true));
        }
        stream.lastPayload = current;
    }
}

}  // namespace tavlo
