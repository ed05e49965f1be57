#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/Clock.h"
#include "base/JsonFwd.h"
#include "base/Logger.h"
#include "base/Observable.h"
#include "base/Signal.h"
#include "catalogue/TargetApp.h"
#include "nowplaying/NowPlayingState.h"
#include "platform/Image.h"

namespace tavlo {

class AccessibilityService;
class AdapterNowPlaying;
struct AdapterNowPlayingSnapshot;
class HttpClient;
class ImageDecoder;
class NowPlayingService;
struct Platform;
class ScriptingBridge;
class SerialQueue;
class SystemNowPlaying;
class Timer;
struct SystemNowPlayingInfo;
class Workspace;

// What the target player (the one `targetProvider` names) is playing, for the
// panel's card. Three sources are tried in order and the first that vouches
// for the target wins:
// 1. the now-playing helper's stream, when its snapshot belongs to the target;
// 2. the system's now-playing record, when its owner is the target;
// 3. the player itself: Apple Events for Spotify and Music (only with granted
//    Automation), the first window title for TIDAL; for any other player only
//    the fact that it runs.
// A track from the helper without a picture, and every TIDAL track, get their
// cover from the iTunes Search service; Spotify's cover address is fetched.
//
// Threads: `state`, the timers, polling and every call of `targetProvider`
// live on the main thread. The per-application readers and the artwork
// lookups (with their one-entry cache and the TIDAL memory) run on the serial
// queue ".now-playing"; network answers arrive on network threads and reach
// `state` only through publish(), which hops to the main thread.
//
// Polling runs while the panel is open (startPolling() / stopPolling()): every
// 2.0 s (tolerance 0.5 s), on each system change notification and each helper
// update. From startPolling() until the helper's first present snapshot, or
// 1.2 s, or stopPolling(), a track on the card is not replaced by a weaker
// state (the warm-up). Failures are logged (category "now-playing") and show
// only as a weaker state. Work queued before stopPolling() may still publish.
//
// Services (Services): all required but the system's now-playing record.
class NowPlaying : public std::enable_shared_from_this<NowPlaying> {
  public:
    using TargetProvider = std::function<std::optional<TargetApp>()>;
    using ImageCompletion = std::function<void(std::shared_ptr<const Image>)>;
    // A window title's track and artist (the artist may be empty).
    using TitleAndArtist = std::pair<std::string, std::string>;

    static constexpr Duration kPollInterval = std::chrono::milliseconds(2000);
    static constexpr Duration kPollTolerance = std::chrono::milliseconds(500);
    static constexpr Duration kWarmup = std::chrono::milliseconds(1200);
    // The reply timeout of the scripting bridge's reads, in ticks of 1/60 s.
    static constexpr int kScriptingTimeoutTicks = 120;
    // The search service (path "/search") and the prefix of its cache keys.
    struct SearchService {
        std::string scheme = "https";
        std::string host = "itunes.apple.com";
        std::optional<int> port;
    };
    static constexpr std::string_view kLookupKeyPrefix = "lookup:";

    // What the sources use.
    struct Services {
        // Kept: a request in flight, or a picture still to decode, holds them
        // after this object may have gone.
        std::shared_ptr<HttpClient> http;
        std::shared_ptr<ImageDecoder> imageDecoder;
        // The players' own reads: Apple Events, and TIDAL's window title.
        ScriptingBridge& scriptingBridge;
        AccessibilityService& accessibility;
        // Names the system record's owner.
        Workspace& workspace;
        // Optional: the system's now-playing record; none where the platform
        // offers none, and the card then works without it.
        NowPlayingService* nowPlaying = nullptr;
        // The ones `platform` holds.
        static Services of(const Platform& platform);
    };

    static std::shared_ptr<NowPlaying> create(const Services& services);
    // create(Services::of(platform())), for the benchmarks, which hold the
    // installed platform only.
    static std::shared_ptr<NowPlaying> create();
    ~NowPlaying();
    NowPlaying(const NowPlaying&) = delete;
    NowPlaying& operator=(const NowPlaying&) = delete;

    // ---- For the panel (main thread) ------------------------------------------

    // Restarts the helper stream, the poll timer and the warm-up, and observes
    // the system record; polls at once.
    void startPolling();
    // Stops all of that; harmless when not polling. `state` keeps its value.
    void stopPolling();

    // What the card shows; idle at creation. Written on the main thread only.
    Observable<NowPlayingState>& state() { return state_; }
    const NowPlayingState& currentState() const { return state_.get(); }
    // Main thread: after every write of `state`, also when the new state
    // equals the old one (a picture that arrived later for the same track).
    Signal<NowPlayingState>& stateWritten() { return stateWritten_; }
    // Names the player the card describes; none (or unset) means no target.
    TargetProvider targetProvider;

    // The helper's current session, whatever the target: its owner (the
    // parent application when it names one), title and playing flag.
    std::optional<std::string> mediaOwnerBundleID() const;
    std::optional<std::string> mediaOwnerTitle() const;
    bool mediaOwnerIsPlaying() const;

    bool isWarmingUp() const { return isWarmingUp_; }
    bool isPolling() const { return timer_ != nullptr; }
    AdapterNowPlaying& adapter() { return *adapter_; }

    // ---- The pure rules --------------------------------------------------------

    // True exactly while warming up, when `current` is a track and `next` is not.
    static bool warmupBlocksDowngrade(const NowPlayingState& current, const NowPlayingState& next,
                                      bool isWarmingUp);
    // `text` without the characters of `blanks` at either end.
    static std::string_view trimmed(std::string_view text, std::string_view blanks);
    // The text before the first "(feat.", "(ft.", "[feat." or "[ft." (any
    // letter case, in that order), trimmed.
    static std::string strippingFeatureSuffix(std::string_view track);
    // Whether a search result's "trackName" and "artistName" fit the cleaned
    // track (equal, or one begins with the other, lower case) and the primary
    // artist (one contains the other, lower case; an empty one never fits).
    static bool candidateMatches(const Json& result, std::string_view track,
                                 std::string_view artist);
    // A search result's cover address at the size the card shows: every
    // "100x100" in it becomes "300x300".
    static std::string largeCoverURL(std::string_view smallCover);
    // The search request's address for a track and its artist (term = primary
    // artist + " " + cleaned track, media, entity, limit 5); none when no
    // address can be formed.
    static std::optional<std::string> lookupRequestURL(std::string_view track,
                                                       std::string_view artist,
                                                       const SearchService& service);
    static std::optional<std::string> lookupRequestURL(std::string_view track,
                                                       std::string_view artist);
    // The cover address (its "100x100" made "300x300") of the first result of
    // a search answer that fits the track and artist; none for an answer that
    // is not a JSON object with a list of results, when none fits, or when the
    // address is no valid address.
    static std::optional<std::string> lookupArtworkURL(std::string_view answer,
                                                       std::string_view track,
                                                       std::string_view artist);
    // TIDAL's window title as (track, artist): " - TIDAL" and " – TIDAL"
    // endings removed, none for "TIDAL" alone, split at the first " - " (then
    // " – ") with a non-empty left part, else the whole trimmed title.
    static std::optional<TitleAndArtist> parseTidalTitle(std::string_view windowTitle);

    // ---- The steps, exposed for tests and the simulator ---------------------------

    // Main thread: one pass over the sources.
    void poll();
    // Main thread: applies a state, unless the warm-up refuses a downgrade.
    void setHero(NowPlayingState next);
    // Any thread: hands a state to setHero() on the main thread.
    void publish(NowPlayingState next);
    void endWarmup();
    bool adapterMatches(const AdapterNowPlayingSnapshot& snapshot, const TargetApp& app) const;
    static bool bundleMatches(const std::optional<std::string>& ownerID, const std::string& title,
                              const TargetApp& app);

    // Main thread: asks the player itself (Spotify, Music, TIDAL), or shows
    // that it runs.
    void perAppFallback(const TargetApp& app);
    // Each queues its read on the queue and returns.
    void pollSpotify(const std::string& bundleID);
    void pollMusic(const std::string& bundleID);
    void pollTidal(const TargetApp& app);

    // On the queue. The completion runs at once on the queue (cache hit, no
    // request possible) or later on a network thread.
    void resolveLookupArtwork(const std::string& track, const std::string& artist,
                              ImageCompletion completion);
    void resolveSpotifyArtwork(const std::optional<std::string>& urlString,
                               ImageCompletion completion);

    SerialQueue& queue() { return *queue_; }
    // Another search service (a test's local server). Main thread, before polling.
    void setSearchService(SearchService service) { searchService_ = std::move(service); }

  private:
    explicit NowPlaying(const Services& services);

    // The system record's source when the platform offers one.
    SystemNowPlaying* system() const;

    // Main thread: the target when it runs; otherwise the card goes idle.
    std::optional<TargetApp> runningTargetOrIdle();
    // The helper's snapshot when it belongs to `target`.
    const AdapterNowPlayingSnapshot* snapshotOf(const TargetApp& target) const;
    // Main thread: the system record's reading for the target.
    void systemStep(const std::optional<SystemNowPlayingInfo>& reading);
    // On the queue.
    void readScriptablePlayer(const std::string& bundleID, bool isSpotify);
    void readTidal(const TargetApp& app);
    void tidalMiss(const std::string& displayName);
    void rememberArtwork(const std::string& key, std::shared_ptr<const Image> image);
    // Runs `body` on the queue while this object exists.
    void onQueue(std::function<void(NowPlaying&)> body);

    const Logger log_{"now-playing"};
    Services services_;
    std::shared_ptr<SystemNowPlaying> system_;  // none without the platform's record
    std::shared_ptr<SerialQueue> queue_;
    std::shared_ptr<AdapterNowPlaying> adapter_;
    Connection adapterUpdates_;
    Observable<NowPlayingState> state_;
    Signal<NowPlayingState> stateWritten_;
    std::shared_ptr<Timer> timer_;
    std::shared_ptr<Timer> warmupTimer_;
    bool isWarmingUp_ = false;

    // The queue's own.
    std::optional<std::string> lastArtworkURLString_;
    std::shared_ptr<const Image> lastArtworkImage_;
    std::optional<NowPlayingState> lastTidalTrack_;
    int tidalMissCount_ = 0;
    SearchService searchService_;
};

}  // namespace tavlo
