#include "nowplaying/SystemNowPlaying.h"

#include <mutex>

#include "base/Context.h"
#include "base/Identity.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "platform/ImageDecoder.h"
#include "platform/MediaRemoteBridge.h"
#include "platform/MediaRemoteSymbols.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

namespace tavlo {

namespace {

using Symbols = MediaRemoteSymbols;

// Process-wide, in the context so that each test starts without one.
struct SharedSystemNowPlaying {
    std::once_flag once;
    std::shared_ptr<SystemNowPlaying> instance;
};

std::optional<std::string> ownerBundleID(std::int32_t pid) {
    if (pid < 1) {
        return std::nullopt;
    }
    auto app = platform().workspace->runningApplication(pid);
    if (!app || app->bundleIdentifier.empty()) {
        return std::nullopt;
    }
    return app->bundleIdentifier;
}

template <class T>
const T* valueAt(const MediaRemoteInfo& info, const char* key) {
    auto it = info.find(key);
    return it == info.end() ? nullptr : std::get_if<T>(&it->second);
}

void deliver(SystemNowPlaying::Completion completion, std::optional<SystemNowPlayingInfo> reading) {
    MainQueue::shared().async([completion = std::move(completion), reading = std::move(reading)] {
        completion(reading);
    });
}

}  // namespace

std::shared_ptr<SystemNowPlaying> SystemNowPlaying::shared() {
    auto& slot = Context::current().get<SharedSystemNowPlaying>();
    std::call_once(slot.once, [&slot] {
        auto& bridge = platform().mediaRemote;
        if (!bridge) {
            return;
        }
        if (auto framework = bridge->open(kFrameworkPath, kOpenMode)) {
            slot.instance = create(std::move(framework));
        }
    });
    return slot.instance;
}

std::shared_ptr<SystemNowPlaying> SystemNowPlaying::create(
    std::shared_ptr<MediaRemoteFramework> framework) {
    if (!framework) {
        return nullptr;
    }
    for (const char* name :
         {Symbols::kGetInfo, Symbols::kGetPID, Symbols::kGetIsPlaying, Symbols::kRegister}) {
        if (!framework->lookUpFunction(name)) {
            return nullptr;
        }
    }
    return std::shared_ptr<SystemNowPlaying>(new SystemNowPlaying(std::move(framework)));
}

SystemNowPlaying::SystemNowPlaying(std::shared_ptr<MediaRemoteFramework> framework)
    : framework_(std::move(framework)),
      callbackQueue_(std::make_shared<SerialQueue>(queueLabel(".system-now-playing"))) {
    canUnregister_ = framework_->lookUpFunction(Symbols::kUnregister);
    for (const char* symbol :
         {Symbols::kInfoDidChange, Symbols::kApplicationDidChange, Symbols::kIsPlayingDidChange}) {
        if (auto name = framework_->lookUpStringConstant(symbol)) {
            changeNames_.push_back(std::move(*name));
        }
    }
}

SystemNowPlaying::~SystemNowPlaying() {
    if (canUnregister_) {
        framework_->unregisterForNowPlayingNotifications();
    }
}

void SystemNowPlaying::startObserving(std::function<void()> onChange) {
    if (!observerTokens_.empty()) {
        return;
    }
    framework_->registerForNowPlayingNotifications(callbackQueue_);
    auto& center = *platform().notifications;
    std::vector<NotificationCenter::Token> tokens;
    for (const auto& name : changeNames_) {
        tokens.push_back(center.addObserver(name, [onChange](const Notification&) {
            if (onChange) {
                onChange();
            }
        }));
    }
    observerTokens_ = std::move(tokens);
    if (onChange) {
        onChange();
    }
}

void SystemNowPlaying::stopObserving() {
    auto& center = *platform().notifications;
    for (auto token : observerTokens_) {
        center.removeObserver(token);
    }
    observerTokens_.clear();
    if (canUnregister_) {
        framework_->unregisterForNowPlayingNotifications();
    }
}

void SystemNowPlaying::read(Completion completion) {
    std::weak_ptr<SystemNowPlaying> weak = weak_from_this();
    framework_->getNowPlayingApplicationPID(
        callbackQueue_, [weak, completion = std::move(completion)](std::int32_t pid) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            auto bundleID = ownerBundleID(pid);
            self->framework_->getNowPlayingInfo(
                self->callbackQueue_,
                [weak, completion, bundleID](std::optional<MediaRemoteInfo> info) {
                    auto me = weak.lock();
                    if (!me) {
                        return;
                    }
                    if (!info || info->empty()) {
                        deliver(completion, std::nullopt);
                        return;
                    }
                    const auto* title = valueAt<std::string>(*info, Symbols::kTitleKey);
                    if (!title) {
                        deliver(completion, std::nullopt);
                        return;
                    }
                    SystemNowPlayingInfo reading;
                    reading.bundleID = bundleID;
                    reading.title = *title;
                    if (const auto* artist = valueAt<std::string>(*info, Symbols::kArtistKey)) {
                        reading.artist = *artist;
                    }
                    if (const auto* data =
                            valueAt<MediaRemoteData>(*info, Symbols::kArtworkDataKey)) {
                        reading.artwork = platform().imageDecoder->image(data->bytes);
                    }
                    if (const auto* rate = valueAt<double>(*info, Symbols::kPlaybackRateKey)) {
                        reading.isPlaying = *rate > 0.0;
                        deliver(completion, std::move(reading));
                        return;
                    }
                    me->framework_->getNowPlayingApplicationIsPlaying(
                        me->callbackQueue_, [weak, completion, reading](bool playing) mutable {
                            if (weak.expired()) {
                                return;
                            }
                            reading.isPlaying = playing;
                            deliver(completion, std::move(reading));
                        });
                });
        });
}

}  // namespace tavlo
