#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "adapter/AdapterNowPlayingSnapshot.h"
#include "base/Json.h"
#include "base/LineSplitter.h"
#include "platform/Image.h"

namespace tavlo {

// Reads the helper's stream: newline-separated JSON messages, each carrying a
// "payload" object and a "diff" flag, accumulated into one state from which a
// snapshot is built after every message. Keeps the last artwork text that
// decoded with its image, so the same artwork in the next message is not
// decoded again.
//
// Not thread-safe: the adapter keeps one on its serial queue.
class AdapterStreamParser {
  public:
    using Publish = std::function<void(std::optional<AdapterNowPlayingSnapshot>)>;

    // Appends bytes and handles every line they complete, in order, calling
    // `publish` once per message with the snapshot of the new state (none
    // when the state lacks an owner, a title or the playing flag). Lines that
    // are empty, not JSON, not an object or without a "payload" object are
    // skipped silently; a line longer than LineSplitter::kMaxLineBytes is
    // skipped with one log line, and reading resumes after its newline. Bytes
    // after the last newline wait for the next call.
    void consume(std::string_view bytes, const Publish& publish);
    // Forgets the state and any partial line; the artwork cache survives.
    void reset();

    const Json& state() const { return state_; }
    std::size_t bufferedBytes() const { return lines_.bufferedBytes(); }

  private:
    void handleLine(std::string_view line, const Publish& publish);
    std::shared_ptr<const Image> cachedArtwork(std::optional<std::string_view> base64);

    struct ArtworkCache {
        std::string base64;
        std::shared_ptr<const Image> image;
    };

    LineSplitter lines_;
    Json state_ = Json::object();
    std::optional<ArtworkCache> artworkCache_;
};

}  // namespace tavlo
