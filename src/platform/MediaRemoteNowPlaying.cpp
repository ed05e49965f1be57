#include "platform/MediaRemoteNowPlaying.h"

#include "base/Identity.h"
#include "base/SerialQueue.h"
#include "base/ThreadCheck.h"
#include "platform/MediaRemoteBridge.h"

namespace tavlo {

namespace {

using Symbols = MediaRemoteSymbols;

template <class T>
const T* valueAt(const MediaRemoteInfo& info, const char* key) {
    auto it = info.find(key);
    return it == info.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

MediaRemoteNowPlaying::MediaRemoteNowPlaying(std::shared_ptr<MediaRemoteBridge> bridge,
                                             std::shared_ptr<NotificationCenter> notifications,
                                             std::string path, int mode)
    : bridge_(std::move(bridge)),
      notifications_(std::move(notifications)),
      path_(std::move(path)),
      mode_(mode) {}

MediaRemoteNowPlaying::~MediaRemoteNowPlaying() {
    if (canUnregister_) {
        framework_->unregisterForNowPlayingNotifications();
    }
}

void MediaRemoteNowPlaying::open() {
    std::call_once(opened_, [this] {
        auto framework = bridge_ ? bridge_->open(path_, mode_) : nullptr;
        if (!framework) {
            return;
        }
        for (const char* name :
             {Symbols::kGetInfo, Symbols::kGetPID, Symbols::kGetIsPlaying, Symbols::kRegister}) {
            if (!framework->lookUpFunction(name)) {
                return;
            }
        }
        canUnregister_ = framework->lookUpFunction(Symbols::kUnregister);
        for (const char* symbol : {Symbols::kInfoDidChange, Symbols::kApplicationDidChange,
                                   Symbols::kIsPlayingDidChange}) {
            if (auto name = framework->lookUpStringConstant(symbol)) {
                changeNames_.push_back(std::move(*name));
            }
        }
        callbackQueue_ = std::make_shared<SerialQueue>(queueLabel(".system-now-playing"));
        framework_ = std::move(framework);
    });
}

bool MediaRemoteNowPlaying::isAvailable() {
    open();
    return framework_ != nullptr;
}

bool MediaRemoteNowPlaying::startObserving(std::function<void()> onChange) {
    TAVLO_CHECK_MAIN_THREAD("MediaRemoteNowPlaying");
    if (!isAvailable() || !observerTokens_.empty()) {
        return false;
    }
    framework_->registerForNowPlayingNotifications(callbackQueue_);
    std::vector<NotificationCenter::Token> tokens;
    for (const auto& name : changeNames_) {
        tokens.push_back(notifications_->addObserver(name, [onChange](const Notification&) {
            if (onChange) {
                onChange();
            }
        }));
    }
    observerTokens_ = std::move(tokens);
    return true;
}

void MediaRemoteNowPlaying::stopObserving() {
    TAVLO_CHECK_MAIN_THREAD("MediaRemoteNowPlaying");
    if (!isAvailable()) {
        return;
    }
    for (auto token : observerTokens_) {
        notifications_->removeObserver(token);
    }
    observerTokens_.clear();
    if (canUnregister_) {
        framework_->unregisterForNowPlayingNotifications();
    }
}

void MediaRemoteNowPlaying::read(Reading block) {
    if (!isAvailable()) {
        return;
    }
    std::weak_ptr<MediaRemoteNowPlaying> weak = weak_from_this();
    framework_->getNowPlayingApplicationPID(callbackQueue_, [weak, block = std::move(block)](
                                                                std::int32_t pid) {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        self->framework_->getNowPlayingInfo(
            self->callbackQueue_, [weak, block, pid](std::optional<MediaRemoteInfo> info) {
                auto me = weak.lock();
                if (!me) {
                    return;
                }
                const auto* title =
                    info ? valueAt<std::string>(*info, Symbols::kTitleKey) : nullptr;
                if (!title) {
                    block(std::nullopt);
                    return;
                }
                NowPlayingRecord record;
                record.ownerProcessIdentifier = pid;
                record.title = *title;
                if (const auto* artist = valueAt<std::string>(*info, Symbols::kArtistKey)) {
                    record.artist = *artist;
                }
                if (const auto* data = valueAt<MediaRemoteData>(*info, Symbols::kArtworkDataKey)) {
                    record.artwork = data->bytes;
                }
                if (const auto* rate = valueAt<double>(*info, Symbols::kPlaybackRateKey)) {
                    record.isPlaying = *rate > 0.0;
                    block(std::move(record));
                    return;
                }
                me->framework_->getNowPlayingApplicationIsPlaying(
                    me->callbackQueue_, [weak, block, record](bool playing) mutable {
                        if (weak.expired()) {
                            return;
                        }
                        record.isPlaying = playing;
                        block(std::move(record));
                    });
            });
    });
}

}  // namespace tavlo
