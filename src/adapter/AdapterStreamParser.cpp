#include "adapter/AdapterStreamParser.h"

#include "adapter/AdapterNowPlaying.h"
#include "base/Logger.h"

namespace tavlo {

namespace {
constexpr std::string_view kPayloadKey = "payload";
constexpr std::string_view kDiffKey = "diff";
constexpr const char* kLineDropped = "adapter stream line longer than %ld bytes skipped";
}  // namespace

void AdapterStreamParser::consume(std::string_view bytes, const Publish& publish) {
    lines_.consume(
        bytes, [&](std::string_view line) { handleLine(line, publish); },
        [] {
            Logger("adapter").info(kLineDropped, static_cast<long>(LineSplitter::kMaxLineBytes));
        });
}

void AdapterStreamParser::reset() {
    lines_.reset();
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
