#include "nowplaying/NowPlaying.h"

#include "adapter/AdapterNowPlaying.h"
#include "base/Identity.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "base/ThreadCheck.h"
#include "base/Timer.h"
#include "base/Weak.h"
#include "catalogue/BundleOwnership.h"
#include "keys/TargetAppPresence.h"
#include "nowplaying/SystemNowPlaying.h"
#include "platform/Platform.h"
#include "web/WebSessionOwnership.h"
#include "web/WebTabDetection.h"

namespace tavlo {

namespace {

constexpr const char* kAdapterAccepted =
    "adapter now-playing: %{public}s — %{public}s (art: %{bool}d, playing: %{bool}d)";
constexpr const char* kSystemAccepted =
    "system now-playing: %{public}s — %{public}s (art: %{bool}d, playing: %{bool}d)";
constexpr const char* kDowngradeDropped = "hero downgrade dropped during adapter warm-up";

}  // namespace

NowPlaying::Services NowPlaying::Services::of(const Platform& platform) {
    return {platform.http,           platform.imageDecoder, *platform.scriptingBridge,
            *platform.accessibility, *platform.workspace,   platform.nowPlaying.get()};
}

std::shared_ptr<NowPlaying> NowPlaying::create(const Services& services) {
    return std::shared_ptr<NowPlaying>(new NowPlaying(services));
}

std::shared_ptr<NowPlaying> NowPlaying::create() {
    return create(Services::of(platform()));
}

NowPlaying::NowPlaying(const Services& services)
    : services_(services),
      queue_(std::make_shared<SerialQueue>(queueLabel(".now-playing"))),
      adapter_(AdapterNowPlaying::create()) {
    if (services_.nowPlaying) {
        system_ = SystemNowPlaying::create(
            {*services_.nowPlaying, services_.workspace, *services_.imageDecoder});
    }
}

SystemNowPlaying* NowPlaying::system() const {
    return system_ && system_->isAvailable() ? system_.get() : nullptr;
}

NowPlaying::~NowPlaying() {
    if (timer_) {
        timer_->invalidate();
    }
    if (warmupTimer_) {
        warmupTimer_->invalidate();
    }
}

// ---- Polling ------------------------------------------------------------------

void NowPlaying::startPolling() {
    TAVLO_CHECK_MAIN_THREAD("NowPlaying");
    stopPolling();
    isWarmingUp_ = true;
    auto self = shared_from_this();
    adapterUpdates_ = adapter_->updated().connect(weakly(self, [](NowPlaying& me) {
        if (me.adapter_->snapshot().get()) {
            me.endWarmup();
        }
        me.poll();
    }));
    adapter_->start();
    poll();
    timer_ = Timer::scheduled(kPollInterval, kPollTolerance, Repeats::repeating,
                              weakly(self, [](NowPlaying& me) { me.poll(); }));
    warmupTimer_ =
        Timer::scheduled(kWarmup, Duration::zero(), Repeats::once, weakly(self, [](NowPlaying& me) {
                             me.endWarmup();
                             me.poll();
                         }));
    if (auto* system = this->system()) {
        system->startObserving(weakly(self, [](NowPlaying& me) { me.poll(); }));
    }
}

void NowPlaying::stopPolling() {
    TAVLO_CHECK_MAIN_THREAD("NowPlaying");
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    endWarmup();
    if (auto* system = this->system()) {
        system->stopObserving();
    }
    adapter_->stop();
    adapterUpdates_.disconnect();
}

void NowPlaying::endWarmup() {
    if (warmupTimer_) {
        warmupTimer_->invalidate();
        warmupTimer_.reset();
    }
    isWarmingUp_ = false;
}

std::optional<TargetApp> NowPlaying::runningTargetOrIdle() {
    auto target = targetProvider ? targetProvider() : std::nullopt;
    if (!target || !TargetAppPresence::runningApplication(*target)) {
        setHero(NowPlayingState::idle());
        return std::nullopt;
    }
    return target;
}

const AdapterNowPlayingSnapshot* NowPlaying::snapshotOf(const TargetApp& target) const {
    const auto& snapshot = adapter_->snapshot().get();
    return snapshot && adapterMatches(*snapshot, target) ? &*snapshot : nullptr;
}

void NowPlaying::poll() {
    TAVLO_CHECK_MAIN_THREAD("NowPlaying");
    auto target = runningTargetOrIdle();
    if (!target) {
        return;
    }
    if (const auto* snapshot = snapshotOf(*target)) {
        bool hasArtwork = snapshot->artwork != nullptr;
        log_.debug(kAdapterAccepted, target->displayName, snapshot->title, hasArtwork,
                   snapshot->isPlaying);
        // The helper's stream carries no picture for most players; while the
        // lookup is asked again, the same track keeps the picture it found
        // before, so the card does not drop it on every poll.
        std::shared_ptr<const Image> artwork = snapshot->artwork;
        const NowPlayingState& shown = state_.get();
        if (!artwork && shown.isTrack() && shown.title() == snapshot->title &&
            shown.artist() == snapshot->artist) {
            artwork = shown.artwork();
        }
        setHero(NowPlayingState::track(snapshot->title, snapshot->artist, std::move(artwork),
                                       snapshot->isPlaying));
        if (!hasArtwork) {
            onQueue([title = snapshot->title, artist = snapshot->artist,
                     playing = snapshot->isPlaying](NowPlaying& me) {
                std::weak_ptr<NowPlaying> weak = me.weak_from_this();
                me.resolveLookupArtwork(title, artist, [weak, title, artist, playing](auto image) {
                    auto owner = weak.lock();
                    if (owner && image) {
                        owner->publish(
                            NowPlayingState::track(title, artist, std::move(image), playing));
                    }
                });
            });
        }
        return;
    }
    if (auto* system = this->system()) {
        system->read(weakly(shared_from_this(),
                            [](NowPlaying& me, const std::optional<SystemNowPlayingInfo>& reading) {
                                me.systemStep(reading);
                            }));
        return;
    }
    auto again = targetProvider ? targetProvider() : std::nullopt;
    perAppFallback(again ? *again : *target);
}

void NowPlaying::systemStep(const std::optional<SystemNowPlayingInfo>& reading) {
    auto target = runningTargetOrIdle();
    if (!target) {
        return;
    }
    // The helper's stream outranks the system record. A reading asked for
    // before the stream's snapshot arrived would otherwise replace the track
    // that snapshot put on the card with a weaker state until the next tick.
    if (snapshotOf(*target)) {
        return;
    }
    if (reading && !reading->title.empty() &&
        bundleMatches(reading->bundleID, reading->title, *target)) {
        log_.debug(kSystemAccepted, target->displayName, reading->title,
                   reading->artwork != nullptr, reading->isPlaying);
        setHero(NowPlayingState::track(reading->title, reading->artist, reading->artwork,
                                       reading->isPlaying));
        return;
    }
    perAppFallback(*target);
}

void NowPlaying::setHero(NowPlayingState next) {
    TAVLO_CHECK_MAIN_THREAD("NowPlaying");
    if (warmupBlocksDowngrade(state_.get(), next, isWarmingUp_)) {
        log_.debug(kDowngradeDropped);
        return;
    }
    state_.replace(next);
    stateWritten_.emit(state_.get());
}

void NowPlaying::publish(NowPlayingState next) {
    MainQueue::shared().async([weak = weak_from_this(), next = std::move(next)]() mutable {
        if (auto self = weak.lock()) {
            self->setHero(std::move(next));
        }
    });
}

void NowPlaying::onQueue(std::function<void(NowPlaying&)> body) {
    queue_->async(weakly(shared_from_this(), std::move(body)));
}

// ---- Ownership ----------------------------------------------------------------

bool NowPlaying::bundleMatches(const std::optional<std::string>& ownerID, const std::string& title,
                               const TargetApp& app) {
    if (!ownerID) {
        return false;
    }
    auto web = app.webTarget();
    if (!web) {
        return belongsTo(*ownerID, app.bundleID);
    }
    auto tab = WebTabDetection::cachedMatch(web->id);
    if (!tab || !belongsTo(*ownerID, tab->browserBundleID)) {
        return false;
    }
    auto judgement = WebSessionOwnership::judge(title, tab, WebTabDetection::siblings(*tab));
    return judgement != WebSessionOwnership::other;
}

bool NowPlaying::adapterMatches(const AdapterNowPlayingSnapshot& snapshot,
                                const TargetApp& app) const {
    return bundleMatches(snapshot.bundleID, snapshot.title, app) ||
           (snapshot.parentBundleID && bundleMatches(snapshot.parentBundleID, snapshot.title, app));
}

bool NowPlaying::warmupBlocksDowngrade(const NowPlayingState& current, const NowPlayingState& next,
                                       bool isWarmingUp) {
    return isWarmingUp && current.isTrack() && !next.isTrack();
}

// ---- The helper's session -------------------------------------------------------

std::optional<std::string> NowPlaying::mediaOwnerBundleID() const {
    const auto& snapshot = adapter_->snapshot().get();
    if (!snapshot) {
        return std::nullopt;
    }
    return snapshot->ownerBundleID();
}

std::optional<std::string> NowPlaying::mediaOwnerTitle() const {
    const auto& snapshot = adapter_->snapshot().get();
    if (!snapshot) {
        return std::nullopt;
    }
    return snapshot->title;
}

bool NowPlaying::mediaOwnerIsPlaying() const {
    const auto& snapshot = adapter_->snapshot().get();
    return snapshot && snapshot->isPlaying;
}

}  // namespace tavlo
