#include "backends/linux/MprisNowPlaying.h"

#include <fstream>
#include <iterator>

#include "base/DispatchQueue.h"
#include "base/UrlComponents.h"
#include "platform/HttpClient.h"
#include "platform/MediaRemoteSymbols.h"
#include "platform/NotificationCenter.h"

namespace tavlo {

namespace {

using Symbols = MediaRemoteSymbols;

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kHttpsScheme = "https://";

std::optional<std::string> readArtworkFile(const std::string& url) {
    auto components = UrlComponents::parseHostAndPath(url);
    if (!components) {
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

MediaRemoteInfo record(const MediaPlayerInfo& player, const std::optional<std::string>& artwork) {
    MediaRemoteInfo info;
    if (!player.title.empty()) {
        info[Symbols::kTitleKey] = player.title;
    }
    if (!player.artist.empty()) {
        info[Symbols::kArtistKey] = player.artist;
    }
    if (artwork) {
        info[Symbols::kArtworkDataKey] = MediaRemoteData{*artwork};
    }
    info[Symbols::kPlaybackRateKey] = player.isPlaying ? 1.0 : 0.0;
    return info;
}

}  // namespace

class MprisNowPlaying::Framework final : public MediaRemoteFramework {
  public:
    explicit Framework(std::shared_ptr<MprisNowPlaying> owner) : owner_(std::move(owner)) {}

    bool lookUpFunction(const std::string& name) override {
        for (const char* known : {Symbols::kGetInfo, Symbols::kGetPID, Symbols::kGetIsPlaying,
                                  Symbols::kRegister, Symbols::kUnregister}) {
            if (name == known) {
                return true;
            }
        }
        return false;
    }
    std::optional<std::string> lookUpStringConstant(const std::string& name) override {
        for (const char* known : {Symbols::kInfoDidChange, Symbols::kApplicationDidChange,
                                  Symbols::kIsPlayingDidChange}) {
            if (name == known) {
                return name;
            }
        }
        return std::nullopt;
    }

    void getNowPlayingInfo(const Queue& queue,
                           std::function<void(std::optional<MediaRemoteInfo>)> block) override {
        auto player = current();
        if (!player) {
            queue->async([block] { block(std::nullopt); });
            return;
        }
        const std::string& art = player->artworkURL;
        if (art.starts_with(kHttpsScheme) && owner_->http_) {
            owner_->http_->dataTask(
                art, [queue, block, player = *player](std::optional<std::string> data,
                                                      std::optional<int> status,
                                                      std::optional<std::string>) {
                    if (status && *status != 200) {
                        data.reset();
                    }
                    queue->async([block, player, data] { block(record(player, data)); });
                });
            return;
        }
        std::optional<std::string> artwork;
        if (art.starts_with(kFileScheme)) {
            artwork = readArtworkFile(art);
        }
        queue->async([block, info = record(*player, artwork)] { block(info); });
    }
    void getNowPlayingApplicationPID(const Queue& queue,
                                     std::function<void(std::int32_t)> block) override {
        auto player = current();
        std::int32_t pid = player ? player->processIdentifier : 0;
        queue->async([block, pid] { block(pid); });
    }
    void getNowPlayingApplicationIsPlaying(const Queue& queue,
                                           std::function<void(bool)> block) override {
        auto player = current();
        bool playing = player && player->isPlaying;
        queue->async([block, playing] { block(playing); });
    }
    void registerForNowPlayingNotifications(const Queue&) override {
        std::lock_guard<std::mutex> guard(owner_->mutex_);
        owner_->registered_ = true;
    }
    void unregisterForNowPlayingNotifications() override {
        std::lock_guard<std::mutex> guard(owner_->mutex_);
        owner_->registered_ = false;
    }

  private:
    std::optional<MediaPlayerInfo> current() {
        return MediaPlayerService::nowPlaying(owner_->players_->players());
    }
    std::shared_ptr<MprisNowPlaying> owner_;
};

MprisNowPlaying::MprisNowPlaying(std::shared_ptr<MediaPlayerService> players,
                                 std::shared_ptr<NotificationCenter> notifications,
                                 Signal<>& changes, std::shared_ptr<HttpClient> http)
    : players_(std::move(players)),
      notifications_(std::move(notifications)),
      http_(std::move(http)) {
    changes_ = changes.connect([this] { changed(); });
}

std::shared_ptr<MediaRemoteFramework> MprisNowPlaying::open(const std::string&, int) {
    return std::make_shared<Framework>(shared_from_this());
}

void MprisNowPlaying::changed() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!registered_) {
            return;
        }
    }
    for (const char* name :
         {Symbols::kInfoDidChange, Symbols::kApplicationDidChange, Symbols::kIsPlayingDidChange}) {
        notifications_->post(Notification{name, std::nullopt});
    }
}

}  // namespace tavlo
