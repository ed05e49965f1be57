#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "backends/sim/SimAppleEventConsent.h"
#include "backends/sim/SimHttpResponder.h"
#include "backends/sim/SimImageDecoder.h"
#include "backends/sim/SimMediaRemote.h"
#include "backends/sim/SimNowPlaying.h"
#include "backends/sim/SimWorkspace.h"
#include "base/Signal.h"
#include "keys/TargetAppRegistry.h"
#include "nowplaying/NowPlaying.h"
#include "permissions/AutomationPermission.h"
#include "support/WebFixture.h"

namespace tavlo {

inline constexpr const char* kSpotify = "com.spotify.client";
inline constexpr const char* kMusic = "com.apple.Music";
inline constexpr const char* kTidal = "com.tidal.desktop";
inline constexpr const char* kSearchAnswers = "https://itunes.apple.com/search?*";

inline void PrintTo(const NowPlayingState& state, std::ostream* os) {
    *os << state.description();
}

inline SimHttpResponder::Response answered(std::string body, int status = 200) {
    SimHttpResponder::Response response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

// The aggregator on the simulated Mac, with the card's target chosen by id
// and every state it writes recorded.
class NowPlayingFixture : public WebFixture {
  public:
    NowPlayingFixture() {
        nowPlaying->targetProvider = [this]() -> std::optional<TargetApp> {
            return targetID ? TargetAppRegistry::app(*targetID) : std::nullopt;
        };
        written = nowPlaying->stateWritten().connect(
            [this](const NowPlayingState& state) { writes.push_back(state); });
    }
    ~NowPlayingFixture() override { nowPlaying->stopPolling(); }

    const NowPlayingState& state() const { return nowPlaying->currentState(); }
    TargetApp target(const std::string& id) const { return *TargetAppRegistry::app(id); }

    // The target runs and is what the card describes.
    std::int32_t runTarget(const std::string& id) {
        targetID = id;
        auto app = target(id);
        return mac->workspace().launch(app.bundleID, app.displayName);
    }
    void grantAutomation(const std::string& bundleID,
                         std::int32_t answer = SimAppleEventConsent::kGranted) {
        mac->consent().setAnswer(bundleID, answer);
        AutomationPermission::refreshStatus(bundleID);
        rt().runUntilIdle();
    }
    // The helper's session: `bundleID` plays `title` by `artist`.
    void playInSession(const std::string& bundleID, const std::string& title,
                       const std::string& artist,
                       const std::optional<std::string>& artwork = std::nullopt,
                       const std::optional<std::string>& parent = std::nullopt) {
        SimNowPlaying::Session s;
        s.ownerBundleID = bundleID;
        s.parentBundleID = parent;
        s.title = title;
        s.artist = artist;
        s.playing = true;
        s.artwork = artwork;
        mac->nowPlaying().setSession(s);
    }
    // The search service knows `track` by `artist`, with a cover at
    // `coverAddress` ("100x100" in it), which serves a picture.
    void searchFinds(const std::string& track, const std::string& artist,
                     const std::string& coverAddress) {
        Json result{{"trackName", track}, {"artistName", artist}, {"artworkUrl100", coverAddress}};
        Json answer{{"resultCount", 1}, {"results", Json::array({result})}};
        mac->http().route(kSearchAnswers, answered(answer.dump()));
        mac->http().route(NowPlaying::largeCoverURL(coverAddress),
                          answered(SimImageDecoder::pngBytes(300, 300)));
    }
    std::size_t searches() const {
        std::size_t count = 0;
        for (const auto& url : mac->http().requests()) {
            count += url.starts_with("https://itunes.apple.com/search?") ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<NowPlaying> nowPlaying =
        NowPlaying::create(NowPlaying::Services::of(platform()));
    std::optional<std::string> targetID;
    std::vector<NowPlayingState> writes;
    Connection written;
};

}  // namespace tavlo
