#include "nowplaying/AdapterStreamParser.h"

#include "nowplaying/AdapterNowPlaying.h"

namespace tavlo {

namespace {
constexpr std::string_view kPayloadKey = "payload";
constexpr std::string_view kDiffKey = "diff";
}  // namespace

void AdapterStreamParser::consume(std::string_view bytes, const Publish& publish) {
    buffer_.append(bytes);
    std::size_t lineStart = 0;
    std::size_t newline = buffer_.find('\n', scanned_);
    while (newline != std::string::npos) {
        handleLine(std::string_view(buffer_).substr(lineStart, newline - lineStart), publish);
        lineStart = newline + 1;
        newline = buffer_.find('\n', lineStart);
    }
    buffer_.erase(0, lineStart);
    // A long line arriving in many reads is searched once, not once per read.
    scanned_ = buffer_.size();
}

void AdapterStreamParser::reset() {
    buffer_.clear();
    scanned_ = 0;
    state_ = Json::object();
}

void AdapterStreamParser::handleLine(std::string_view line, const Publish& publish) {
    if (line.empty()) {
        return;
    }
    auto message = parseJsonObject(line);
    if (!message) {
        return;
    }
    auto payload = message->find(kPayloadKey);
    if (payload == message->end() || !payload->is_object()) {
        return;
    }
    auto diff = message->find(kDiffKey);
    bool isDiff = diff != message->end() && diff->is_boolean() && diff->get<bool>();
    state_ = AdapterNowPlaying::applying(std::move(*payload), isDiff, std::move(state_));
    publish(AdapterNowPlaying::snapshotFrom(
        state_, [this](std::optional<std::string_view> base64) { return cachedArtwork(base64); }));
}

std::shared_ptr<const Image> AdapterStreamParser::cachedArtwork(
    std::optional<std::string_view> base64) {
    if (!base64) {
        return nullptr;
    }
    if (artworkCache_ && artworkCache_->base64 == *base64) {
        return artworkCache_->image;
    }
    auto image = AdapterNowPlaying::decodeArtwork(base64);
    if (image) {
        artworkCache_ = ArtworkCache{std::string(*base64), image};
    }
    return image;
}

}  // namespace tavlo
