#include "FakeMprisPlayer.h"

#include <sdbus-c++/sdbus-c++.h>

#include <chrono>

namespace tavlo {

namespace {

constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRoot = "org.mpris.MediaPlayer2";
constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";

using Metadata = std::map<std::string, sdbus::Variant>;

Metadata metadataOf(const FakeMprisPlayer::State& state) {
    Metadata metadata;
    metadata["mpris:trackid"] = sdbus::Variant(sdbus::ObjectPath("/org/tavlo/track/1"));
    if (!state.title.empty()) {
        metadata["xesam:title"] = sdbus::Variant(state.title);
    }
    if (!state.artists.empty()) {
        metadata["xesam:artist"] = sdbus::Variant(state.artists);
    }
    if (!state.artUrl.empty()) {
        metadata["mpris:artUrl"] = sdbus::Variant(state.artUrl);
    }
    if (!state.url.empty()) {
        metadata["xesam:url"] = sdbus::Variant(state.url);
    }
    return metadata;
}

}  // namespace

FakeMprisPlayer::FakeMprisPlayer(const std::string& busAddress, const std::string& busName,
                                 State state, Behaviour behaviour)
    : behaviour_(behaviour), state_(std::move(state)) {
    connection_ = sdbus::createSessionBusConnectionWithAddress(busAddress);
    object_ = sdbus::createObject(*connection_, kPath);
    auto field = [this](auto member) {
        return [this, member] {
            std::lock_guard<std::mutex> guard(mutex_);
            return state_.*member;
        };
    };
    object_->registerProperty("Identity").onInterface(kRoot).withGetter(field(&State::identity));
    object_->registerProperty("DesktopEntry")
        .onInterface(kRoot)
        .withGetter(field(&State::desktopEntry));
    object_->registerProperty("PlaybackStatus")
        .onInterface(kPlayer)
        .withGetter(field(&State::playbackStatus));
    if (behaviour_ == Behaviour::malformedMetadata) {
        object_->registerProperty("Metadata").onInterface(kPlayer).withGetter([] {
            return std::string("not a dictionary");
        });
    } else {
        object_->registerProperty("Metadata").onInterface(kPlayer).withGetter([this] {
            std::lock_guard<std::mutex> guard(mutex_);
            return metadataOf(state_);
        });
    }
    object_->registerProperty("CanPlay").onInterface(kPlayer).withGetter(field(&State::canPlay));
    object_->registerProperty("CanGoNext")
        .onInterface(kPlayer)
        .withGetter(field(&State::canGoNext));
    object_->registerProperty("CanGoPrevious")
        .onInterface(kPlayer)
        .withGetter(field(&State::canGoPrevious));
    for (const char* method : {"PlayPause", "Next", "Previous"}) {
        object_->registerMethod(method).onInterface(kPlayer).implementedAs(
            [this, name = std::string(method)] { record(name); });
    }
    object_->finishRegistration();
    connection_->requestName(busName);
    if (behaviour_ != Behaviour::neverAnswers) {
        connection_->enterEventLoopAsync();
    }
}

FakeMprisPlayer::~FakeMprisPlayer() {
    if (behaviour_ != Behaviour::neverAnswers) {
        connection_->leaveEventLoop();
    }
    object_.reset();
}

void FakeMprisPlayer::setPlaybackStatus(const std::string& status) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        state_.playbackStatus = status;
    }
    object_->emitPropertiesChangedSignal(kPlayer, {"PlaybackStatus"});
}

void FakeMprisPlayer::setTrack(const std::string& title, const std::vector<std::string>& artists,
                               const std::string& url) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        state_.title = title;
        state_.artists = artists;
        state_.url = url;
    }
    object_->emitPropertiesChangedSignal(kPlayer, {"Metadata"});
}

void FakeMprisPlayer::record(const std::string& call) {
    std::lock_guard<std::mutex> guard(mutex_);
    calls_.push_back(call);
    callsChanged_.notify_all();
}

std::vector<std::string> FakeMprisPlayer::calls() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return calls_;
}

std::vector<std::string> FakeMprisPlayer::waitForCalls(std::size_t count, int limitMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    callsChanged_.wait_for(lock, std::chrono::milliseconds(limitMs),
                           [&] { return calls_.size() >= count; });
    return calls_;
}

}  // namespace tavlo
