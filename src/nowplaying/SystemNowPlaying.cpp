#include "nowplaying/SystemNowPlaying.h"

#include "base/MainQueue.h"
#include "platform/ImageDecoder.h"
#include "platform/NowPlayingService.h"
#include "platform/Workspace.h"

namespace tavlo {

namespace {

std::optional<std::string> ownerBundleID(Workspace& workspace, std::int32_t pid) {
    if (pid < 1) {
        return std::nullopt;
    }
    auto app = workspace.runningApplication(pid);
    if (!app || app->bundleIdentifier.empty()) {
        return std::nullopt;
    }
    return app->bundleIdentifier;
}

void deliver(SystemNowPlaying::Completion completion, std::optional<SystemNowPlayingInfo> reading) {
    MainQueue::shared().async([completion = std::move(completion), reading = std::move(reading)] {
        completion(reading);
    });
}

}  // namespace

std::shared_ptr<SystemNowPlaying> SystemNowPlaying::create(const Services& services) {
    return std::shared_ptr<SystemNowPlaying>(new SystemNowPlaying(services));
}

SystemNowPlaying::SystemNowPlaying(const Services& services) : services_(services) {}

bool SystemNowPlaying::isAvailable() {
    return services_.nowPlaying.isAvailable();
}

void SystemNowPlaying::startObserving(std::function<void()> onChange) {
    if (services_.nowPlaying.startObserving(onChange) && onChange) {
        onChange();
    }
}

void SystemNowPlaying::stopObserving() {
    services_.nowPlaying.stopObserving();
}

void SystemNowPlaying::read(Completion completion) {
    std::weak_ptr<SystemNowPlaying> weak = weak_from_this();
    services_.nowPlaying.read([weak, completion = std::move(completion)](
                                  std::optional<NowPlayingRecord> record) {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        if (!record) {
            deliver(completion, std::nullopt);
            return;
        }
        SystemNowPlayingInfo reading;
        reading.bundleID = ownerBundleID(self->services_.workspace, record->ownerProcessIdentifier);
        reading.title = std::move(record->title);
        reading.artist = std::move(record->artist);
        if (record->artwork) {
            reading.artwork = self->services_.imageDecoder.image(*record->artwork);
        }
        reading.isPlaying = record->isPlaying;
        deliver(completion, std::move(reading));
    });
}

}  // namespace tavlo
