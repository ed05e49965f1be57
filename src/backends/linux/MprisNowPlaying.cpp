#include "backends/linux/MprisNowPlaying.h"

#include <fstream>

#include "base/Identity.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "base/ThreadCheck.h"
#include "base/UrlComponents.h"
#include "platform/HttpClient.h"

namespace tavlo {

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kHttpsScheme = "https://";
constexpr std::string_view kLocalHost = "localhost";
constexpr int kHttpOK = 200;

// A file of this machine: "file:///path" (the usual form, whose host is
// empty) or "file://localhost/path", its path percent-decoded.
std::optional<std::string> readArtworkFile(const std::string& url) {
    auto components = UrlComponents::parse(url);
    if (!components || !components->host ||
        !(components->host->empty() || *components->host == kLocalHost) ||
        components->path.empty()) {
        return std::nullopt;
    }
    std::ifstream file(components->path, std::ios::binary | std::ios::ate);
    if (!file) {
        return std::nullopt;
    }
    auto size = static_cast<std::size_t>(file.tellg());
    if (size > MprisNowPlaying::kArtworkFileLimit) {
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    file.seekg(0);
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    return file ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
}

NowPlayingRecord record(const MediaPlayerInfo& player, std::optional<std::string> artwork) {
    NowPlayingRecord record;
    record.ownerProcessIdentifier = player.processIdentifier;
    record.title = player.title;
    record.artist = player.artist;
    record.artwork = std::move(artwork);
    record.isPlaying = player.isPlaying;
    return record;
}

}  // namespace

MprisNowPlaying::MprisNowPlaying(std::shared_ptr<MediaPlayerService> players,
                                 std::shared_ptr<HttpClient> http, Signal<>& changes)
    : players_(std::move(players)),
      http_(std::move(http)),
      queue_(std::make_shared<SerialQueue>(queueLabel(".mpris-now-playing"))) {
    changes_ = changes.connect([this] { changed(); });
}

void MprisNowPlaying::read(Reading block) {
    queue_->async([players = players_, http = http_, block = std::move(block)] {
        auto player = MediaPlayerService::nowPlaying(players->players());
        if (!player || player->title.empty()) {
            block(std::nullopt);
            return;
        }
        const std::string& art = player->artworkURL;
        if (art.starts_with(kHttpsScheme) && http) {
            http->dataTask(art, [block, player = *player](std::optional<std::string> data,
                                                          std::optional<int> status,
                                                          std::optional<std::string>) {
                if (status && *status != kHttpOK) {
                    data.reset();
                }
                block(record(player, std::move(data)));
            });
            return;
        }
        std::optional<std::string> artwork;
        if (art.starts_with(kFileScheme)) {
            artwork = readArtworkFile(art);
        }
        block(record(*player, std::move(artwork)));
    });
}

bool MprisNowPlaying::startObserving(std::function<void()> onChange) {
    TAVLO_CHECK_MAIN_THREAD("MprisNowPlaying");
    std::lock_guard<std::mutex> guard(mutex_);
    if (onChange_) {
        return false;
    }
    onChange_ = onChange ? std::move(onChange) : [] {};
    return true;
}

void MprisNowPlaying::stopObserving() {
    TAVLO_CHECK_MAIN_THREAD("MprisNowPlaying");
    std::lock_guard<std::mutex> guard(mutex_);
    onChange_ = nullptr;
}

void MprisNowPlaying::changed() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!onChange_) {
            return;
        }
    }
    // Whoever observes when the main thread runs this is told: an observer
    // that stopped in between is not.
    MainQueue::shared().async([weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        std::function<void()> onChange;
        {
            std::lock_guard<std::mutex> guard(self->mutex_);
            onChange = self->onChange_;
        }
        if (onChange) {
            onChange();
        }
    });
}

}  // namespace tavlo
