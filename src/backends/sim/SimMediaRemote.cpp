#include "backends/sim/SimMediaRemote.h"

#include <array>

#include "base/Context.h"
#include "base/DispatchQueue.h"
#include "platform/MediaRemoteSymbols.h"
#include "platform/NotificationCenter.h"

namespace tavlo {

namespace {

using Symbols = MediaRemoteSymbols;
constexpr std::array<const char*, 5> kFunctions = {
    Symbols::kGetInfo,  Symbols::kGetPID,     Symbols::kGetIsPlaying,
    Symbols::kRegister, Symbols::kUnregister,
};
// The constants point to texts that equal their own names.
constexpr std::array<const char*, 3> kNotificationConstants = {
    Symbols::kInfoDidChange,
    Symbols::kApplicationDidChange,
    Symbols::kIsPlayingDidChange,
};

template <std::size_t N>
bool contains(const std::array<const char*, N>& names, const std::string& name) {
    for (const char* n : names) {
        if (name == n) {
            return true;
        }
    }
    return false;
}

// The opened library: a handle on the simulated framework.
class SimMediaRemoteFramework final : public MediaRemoteFramework {
  public:
    explicit SimMediaRemoteFramework(std::shared_ptr<SimMediaRemote> owner)
        : owner_(std::move(owner)) {}

    bool lookUpFunction(const std::string& name) override {
        return contains(kFunctions, name) && owner_->exports(name);
    }
    std::optional<std::string> lookUpStringConstant(const std::string& name) override {
        if (!contains(kNotificationConstants, name) || !owner_->exports(name)) {
            return std::nullopt;
        }
        return name;
    }
    void getNowPlayingInfo(const Queue& queue,
                           std::function<void(std::optional<MediaRemoteInfo>)> block) override {
        owner_->answerInfo(queue, std::move(block));
    }
    void getNowPlayingApplicationPID(const Queue& queue,
                                     std::function<void(std::int32_t)> block) override {
        owner_->answerPID(queue, std::move(block));
    }
    void getNowPlayingApplicationIsPlaying(const Queue& queue,
                                           std::function<void(bool)> block) override {
        owner_->answerIsPlaying(queue, std::move(block));
    }
    void registerForNowPlayingNotifications(const Queue&) override { owner_->setRegistered(true); }
    void unregisterForNowPlayingNotifications() override { owner_->setRegistered(false); }

  private:
    std::shared_ptr<SimMediaRemote> owner_;
};

}  // namespace

SimMediaRemote::SimMediaRemote(std::shared_ptr<NotificationCenter> notifications)
    : notifications_(std::move(notifications)) {}

void SimMediaRemote::setPresent(bool present) {
    std::lock_guard<std::mutex> guard(mutex_);
    present_ = present;
}

void SimMediaRemote::removeSymbol(const std::string& name) {
    std::lock_guard<std::mutex> guard(mutex_);
    removed_.insert(name);
}

void SimMediaRemote::setInfo(std::optional<MediaRemoteInfo> info) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        info_ = std::move(info);
    }
    changed(kNotificationConstants[0]);
}

void SimMediaRemote::setOwnerPID(std::int32_t pid) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        ownerPID_ = pid;
    }
    changed(kNotificationConstants[1]);
}

void SimMediaRemote::setIsPlaying(bool playing) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        isPlaying_ = playing;
    }
    changed(kNotificationConstants[2]);
}

MediaRemoteInfo SimMediaRemote::record(const std::string& title,
                                       const std::optional<std::string>& artist,
                                       const std::optional<std::string>& artwork,
                                       std::optional<double> playbackRate) {
    MediaRemoteInfo info;
    info[Symbols::kTitleKey] = title;
    if (artist) {
        info[Symbols::kArtistKey] = *artist;
    }
    if (artwork) {
        info[Symbols::kArtworkDataKey] = MediaRemoteData{*artwork};
    }
    if (playbackRate) {
        info[Symbols::kPlaybackRateKey] = *playbackRate;
    }
    return info;
}

std::vector<std::string> SimMediaRemote::lookups() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return lookups_;
}

int SimMediaRemote::infoQueries() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return infoQueries_;
}

int SimMediaRemote::pidQueries() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return pidQueries_;
}

int SimMediaRemote::isPlayingQueries() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return isPlayingQueries_;
}

int SimMediaRemote::registrations() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return registrations_;
}

int SimMediaRemote::unregistrations() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return unregistrations_;
}

bool SimMediaRemote::isRegistered() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return registered_;
}

std::shared_ptr<MediaRemoteFramework> SimMediaRemote::open(const std::string& path, int) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!present_ || path != kDefaultPath) {
        return nullptr;
    }
    return std::make_shared<SimMediaRemoteFramework>(shared_from_this());
}

bool SimMediaRemote::exports(const std::string& name) {
    std::lock_guard<std::mutex> guard(mutex_);
    lookups_.push_back(name);
    return !removed_.contains(name);
}

void SimMediaRemote::answerInfo(const MediaRemoteFramework::Queue& queue,
                                std::function<void(std::optional<MediaRemoteInfo>)> block) {
    std::optional<MediaRemoteInfo> info;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        ++infoQueries_;
        info = info_;
    }
    answer(queue, [block = std::move(block), info = std::move(info)] { block(info); });
}

void SimMediaRemote::answerPID(const MediaRemoteFramework::Queue& queue,
                               std::function<void(std::int32_t)> block) {
    std::int32_t pid = 0;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        ++pidQueries_;
        pid = ownerPID_;
    }
    answer(queue, [block = std::move(block), pid] { block(pid); });
}

void SimMediaRemote::answerIsPlaying(const MediaRemoteFramework::Queue& queue,
                                     std::function<void(bool)> block) {
    bool playing = false;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        ++isPlayingQueries_;
        playing = isPlaying_;
    }
    answer(queue, [block = std::move(block), playing] { block(playing); });
}

void SimMediaRemote::setAnswerDelay(Duration delay) {
    std::lock_guard<std::mutex> guard(mutex_);
    answerDelay_ = delay;
}

void SimMediaRemote::answer(const MediaRemoteFramework::Queue& queue,
                            std::function<void()> answer) {
    Duration delay{};
    {
        std::lock_guard<std::mutex> guard(mutex_);
        delay = answerDelay_;
    }
    if (delay <= Duration::zero()) {
        queue->async(std::move(answer));
        return;
    }
    Runtime& rt = runtime();
    // Held weakly, so that an answer still due never keeps a queue alive.
    rt.schedule(rt.now() + delay,
                [weak = std::weak_ptr<DispatchQueue>(queue), answer = std::move(answer)]() mutable {
                    if (auto q = weak.lock()) {
                        q->async(std::move(answer));
                    }
                });
}

void SimMediaRemote::setRegistered(bool registered) {
    std::lock_guard<std::mutex> guard(mutex_);
    registered_ = registered;
    (registered ? registrations_ : unregistrations_) += 1;
}

void SimMediaRemote::changed(const char* notificationConstant) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!registered_ || !present_ || removed_.contains(notificationConstant)) {
            return;
        }
    }
    notifications_->post(Notification{notificationConstant, std::nullopt});
}

}  // namespace tavlo
