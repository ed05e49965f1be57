// The per-application readers of NowPlaying: Spotify and Music over Apple
// Events, TIDAL by its window title. Each read runs on the queue, one at a
// time, so a slow Apple Event delays the next read but never the main thread.

#include "nowplaying/NowPlaying.h"

#include "base/Base64.h"
#include "base/Json.h"
#include "base/SerialQueue.h"
#include "base/ThreadCheck.h"
#include "keys/TargetAppPresence.h"
#include "keys/TargetAppRegistry.h"
#include "permissions/AutomationPermission.h"
#include "platform/AccessibilityService.h"
#include "platform/ImageDecoder.h"
#include "platform/ScriptingBridge.h"

namespace tavlo {

namespace {

constexpr const char* kFallbackSkipped =
    "now-playing fallback skipped for %{public}s: Automation not granted (cached: %{public}s)";
constexpr const char* kTidalTitle = "TIDAL window title: %{public}s";

// The scripting members read. The track is one object whose keys are its
// members; a key that is missing is a member it does not have.
constexpr const char* kCurrentTrack = "currentTrack";
constexpr const char* kPlayerState = "playerState";
constexpr const char* kName = "name";
constexpr const char* kArtist = "artist";
constexpr const char* kArtworkUrl = "artworkUrl";
constexpr const char* kArtworks = "artworks";
constexpr const char* kData = "data";
// The four-character code 'kPSP': playing.
constexpr std::int64_t kPlaying = 0x6B505350;

constexpr std::string_view kHyphenEnding = " - TIDAL";
constexpr std::string_view kEnDashEnding = " \u2013 TIDAL";
constexpr std::string_view kHyphenSeparator = " - ";
constexpr std::string_view kEnDashSeparator = " \u2013 ";
constexpr std::string_view kTidal = "TIDAL";

// What a window title's parts are trimmed of: spaces and tabs, not line breaks.
constexpr std::string_view kSpacesAndTabs = " \t";

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> textMember(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

// The first artwork's picture (the Base64 text of its encoded bytes).
std::shared_ptr<const Image> firstArtwork(const Json& track, ImageDecoder& decoder) {
    auto artworks = track.find(kArtworks);
    if (artworks == track.end() || !artworks->is_array() || artworks->empty() ||
        !artworks->front().is_object()) {
        return nullptr;
    }
    auto text = textMember(artworks->front(), kData);
    auto bytes = text ? decodeBase64(*text) : std::nullopt;
    return bytes ? decoder.image(*bytes) : nullptr;
}

}  // namespace

void NowPlaying::perAppFallback(const TargetApp& app) {
    const std::string& bundleID = app.bundleID;
    const bool isSpotify = app.id == TargetAppRegistry::kSpotifyID;
    if (isSpotify || app.id == TargetAppRegistry::kMusicID) {
        auto cached = AutomationPermission::cachedStatus(bundleID);
        if (cached == AutomationStatus::granted) {
            if (isSpotify) {
                pollSpotify(bundleID);
            } else {
                pollMusic(bundleID);
            }
            return;
        }
        log_.info(kFallbackSkipped, app.displayName,
                  cached ? std::string(toString(*cached)) : std::string("nil"));
        setHero(NowPlayingState::runningNoInfo(app.displayName));
        if (!cached) {
            AutomationPermission::refreshStatus(bundleID);
        }
        return;
    }
    if (app.id == TargetAppRegistry::kTidalID) {
        pollTidal(app);
        return;
    }
    setHero(NowPlayingState::runningNoInfo(app.displayName));
}

void NowPlaying::pollSpotify(const std::string& bundleID) {
    onQueue([bundleID](NowPlaying& me) { me.readScriptablePlayer(bundleID, true); });
}

void NowPlaying::pollMusic(const std::string& bundleID) {
    onQueue([bundleID](NowPlaying& me) { me.readScriptablePlayer(bundleID, false); });
}

void NowPlaying::readScriptablePlayer(const std::string& bundleID, bool isSpotify) {
    TAVLO_CHECK_ON_QUEUE(*queue_, "NowPlaying");
    auto application = services_.scriptingBridge.application(bundleID);
    if (!application) {
        return;
    }
    application->setTimeout(kScriptingTimeoutTicks);
    std::optional<Json> track;
    if (application->respondsTo(kCurrentTrack)) {
        track = application->property(kCurrentTrack);
    }
    auto name = track && track->is_object() ? textMember(*track, kName) : std::nullopt;
    if (!name || name->empty()) {
        publish(NowPlayingState::idle());
        return;
    }
    std::string artist = textMember(*track, kArtist).value_or("");
    bool isPlaying = false;
    if (application->respondsTo(kPlayerState)) {
        auto state = application->property(kPlayerState);
        isPlaying = state && state->is_number_integer() && state->get<std::int64_t>() == kPlaying;
    }
    if (!isSpotify) {
        publish(NowPlayingState::track(*name, artist, firstArtwork(*track, *services_.imageDecoder),
                                       isPlaying));
        return;
    }
    std::weak_ptr<NowPlaying> weak = weak_from_this();
    resolveSpotifyArtwork(
        textMember(*track, kArtworkUrl), [weak, name = *name, artist, isPlaying](auto image) {
            if (auto self = weak.lock()) {
                self->publish(NowPlayingState::track(name, artist, image, isPlaying));
            }
        });
}

void NowPlaying::pollTidal(const TargetApp& app) {
    onQueue([app](NowPlaying& me) { me.readTidal(app); });
}

void NowPlaying::readTidal(const TargetApp& app) {
    TAVLO_CHECK_ON_QUEUE(*queue_, "NowPlaying");
    auto running = TargetAppPresence::runningApplication(app);
    if (!running) {
        return;
    }
    auto titles = services_.accessibility.windowTitles(running->processIdentifier);
    std::optional<TitleAndArtist> parsed;
    if (titles && !titles->empty() && !titles->front().empty()) {
        parsed = parseTidalTitle(titles->front());
    }
    // A title of nothing but blanks names no track either.
    if (parsed && parsed->first.empty()) {
        parsed.reset();
    }
    if (!parsed) {
        tidalMiss(app.displayName);
        return;
    }
    log_.debug(kTidalTitle, titles->front());
    std::weak_ptr<NowPlaying> weak = weak_from_this();
    resolveLookupArtwork(parsed->first, parsed->second, [weak, parsed](auto image) {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        auto track = NowPlayingState::track(parsed->first, parsed->second, image, false);
        self->onQueue([track](NowPlaying& me) {
            me.tidalMissCount_ = 0;
            me.lastTidalTrack_ = track;
        });
        self->publish(track);
    });
}

void NowPlaying::tidalMiss(const std::string& displayName) {
    ++tidalMissCount_;
    if (lastTidalTrack_ && tidalMissCount_ < 2) {
        publish(*lastTidalTrack_);
        return;
    }
    lastTidalTrack_.reset();
    publish(NowPlayingState::runningNoInfo(displayName));
}

std::optional<NowPlaying::TitleAndArtist> NowPlaying::parseTidalTitle(
    std::string_view windowTitle) {
    std::string_view text = windowTitle;
    if (text.ends_with(kHyphenEnding)) {
        text.remove_suffix(kHyphenEnding.size());
    }
    if (text.ends_with(kEnDashEnding)) {
        text.remove_suffix(kEnDashEnding.size());
    }
    if (equalsIgnoringCase(text, kTidal)) {
        return std::nullopt;
    }
    for (auto separator : {kHyphenSeparator, kEnDashSeparator}) {
        auto at = text.find(separator);
        if (at == std::string_view::npos) {
            continue;
        }
        auto left = trimmed(text.substr(0, at), kSpacesAndTabs);
        if (!left.empty()) {
            return TitleAndArtist{
                std::string(left),
                std::string(trimmed(text.substr(at + separator.size()), kSpacesAndTabs))};
        }
    }
    return TitleAndArtist{std::string(trimmed(text, kSpacesAndTabs)), std::string()};
}

}  // namespace tavlo
