#include "nowplaying/NowPlayingState.h"

namespace tavlo {

namespace {

const std::string kEmpty;
const std::shared_ptr<const Image> kNoImage;

const char* boolText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

NowPlayingState NowPlayingState::track(std::string title, std::string artist,
                                       std::shared_ptr<const Image> artwork, bool isPlaying) {
    NowPlayingState state;
    state.value_ = Track{std::move(title), std::move(artist), std::move(artwork), isPlaying};
    return state;
}

NowPlayingState NowPlayingState::runningNoInfo(std::string playerName) {
    NowPlayingState state;
    state.value_ = RunningNoInfo{std::move(playerName)};
    return state;
}

NowPlayingState::Kind NowPlayingState::kind() const {
    switch (value_.index()) {
        case 1:
            return Kind::track;
        case 2:
            return Kind::runningNoInfo;
        default:
            return Kind::idle;
    }
}

const std::string& NowPlayingState::title() const {
    const auto* t = std::get_if<Track>(&value_);
    return t ? t->title : kEmpty;
}

const std::string& NowPlayingState::artist() const {
    const auto* t = std::get_if<Track>(&value_);
    return t ? t->artist : kEmpty;
}

const std::shared_ptr<const Image>& NowPlayingState::artwork() const {
    const auto* t = std::get_if<Track>(&value_);
    return t ? t->artwork : kNoImage;
}

bool NowPlayingState::isPlaying() const {
    const auto* t = std::get_if<Track>(&value_);
    return t && t->isPlaying;
}

const std::string& NowPlayingState::playerName() const {
    const auto* r = std::get_if<RunningNoInfo>(&value_);
    return r ? r->playerName : kEmpty;
}

std::string NowPlayingState::description() const {
    switch (kind()) {
        case Kind::track:
            return "track(" + title() + ", " + artist() +
                   ", art: " + boolText(artwork() != nullptr) +
                   ", playing: " + boolText(isPlaying()) + ")";
        case Kind::runningNoInfo:
            return "runningNoInfo(" + playerName() + ")";
        case Kind::idle:
            break;
    }
    return "idle";
}

bool NowPlayingState::operator==(const NowPlayingState& other) const {
    if (kind() != other.kind()) {
        return false;
    }
    switch (kind()) {
        case Kind::track:
            return title() == other.title() && artist() == other.artist() &&
                   isPlaying() == other.isPlaying();
        case Kind::runningNoInfo:
            return playerName() == other.playerName();
        case Kind::idle:
            break;
    }
    return true;
}

}  // namespace tavlo
