#include "backends/macos/MacMediaRemoteBridge.h"

#import <Foundation/Foundation.h>
#include <dispatch/dispatch.h>
#include <dlfcn.h>

#include <mutex>
#include <unordered_map>

#include "backends/macos/MacConversions.h"
#include "base/DispatchQueue.h"
#include "base/Identity.h"
#include "platform/MediaRemoteSymbols.h"

namespace tavlo {

namespace {

// The framework's functions, as it exports them.
using GetInfoFunction = void (*)(dispatch_queue_t, void (^)(CFDictionaryRef));
using GetPIDFunction = void (*)(dispatch_queue_t, void (^)(int));
using GetIsPlayingFunction = void (*)(dispatch_queue_t, void (^)(Boolean));
using RegisterFunction = void (*)(dispatch_queue_t);
using UnregisterFunction = void (*)();

using Symbols = MediaRemoteSymbols;

MediaRemoteValue toValue(id value) {
    if ([value isKindOfClass:[NSString class]]) {
        return mac::toString(static_cast<NSString*>(value));
    }
    if ([value isKindOfClass:[NSNumber class]]) {
        return static_cast<NSNumber*>(value).doubleValue;
    }
    if ([value isKindOfClass:[NSData class]]) {
        NSData* data = value;
        return MediaRemoteData{std::string(static_cast<const char*>(data.bytes),
                                           static_cast<std::size_t>(data.length))};
    }
    return std::monostate{};
}

std::optional<MediaRemoteInfo> toInfo(CFDictionaryRef dictionary) {
    if (dictionary == nullptr || CFGetTypeID(dictionary) != CFDictionaryGetTypeID()) {
        return std::nullopt;
    }
    MediaRemoteInfo info;
    NSDictionary* entries = (__bridge NSDictionary*)dictionary;
    for (id key in entries) {
        if (![key isKindOfClass:[NSString class]]) {
            return std::nullopt;
        }
        info.emplace(mac::toString(static_cast<NSString*>(key)), toValue(entries[key]));
    }
    return info;
}

class MacMediaRemoteFramework final : public MediaRemoteFramework {
  public:
    explicit MacMediaRemoteFramework(void* handle)
        : handle_(handle),
          answers_(
              dispatch_queue_create(queueLabel(".mediaremote").c_str(), DISPATCH_QUEUE_SERIAL)) {}

    bool lookUpFunction(const std::string& name) override { return symbol(name) != nullptr; }

    std::optional<std::string> lookUpStringConstant(const std::string& name) override {
        auto* constant = static_cast<CFStringRef*>(symbol(name));
        if (constant == nullptr || *constant == nullptr ||
            CFGetTypeID(*constant) != CFStringGetTypeID()) {
            return std::nullopt;
        }
        return mac::toString(*constant);
    }

    void getNowPlayingInfo(const Queue& queue,
                           std::function<void(std::optional<MediaRemoteInfo>)> block) override {
        auto function = reinterpret_cast<GetInfoFunction>(symbol(Symbols::kGetInfo));
        if (function == nullptr) {
            return;
        }
        auto answer = std::make_shared<decltype(block)>(std::move(block));
        Queue target = queue;
        function(answers_, ^(CFDictionaryRef dictionary) {
          std::optional<MediaRemoteInfo> info = toInfo(dictionary);
          target->async([answer, info = std::move(info)] { (*answer)(info); });
        });
    }

    void getNowPlayingApplicationPID(const Queue& queue,
                                     std::function<void(std::int32_t)> block) override {
        auto function = reinterpret_cast<GetPIDFunction>(symbol(Symbols::kGetPID));
        if (function == nullptr) {
            return;
        }
        auto answer = std::make_shared<decltype(block)>(std::move(block));
        Queue target = queue;
        function(answers_, ^(int pid) {
          target->async([answer, pid] { (*answer)(static_cast<std::int32_t>(pid)); });
        });
    }

    void getNowPlayingApplicationIsPlaying(const Queue& queue,
                                           std::function<void(bool)> block) override {
        auto function = reinterpret_cast<GetIsPlayingFunction>(symbol(Symbols::kGetIsPlaying));
        if (function == nullptr) {
            return;
        }
        auto answer = std::make_shared<decltype(block)>(std::move(block));
        Queue target = queue;
        function(answers_, ^(Boolean playing) {
          bool isPlaying = playing != 0;
          target->async([answer, isPlaying] { (*answer)(isPlaying); });
        });
    }

    void registerForNowPlayingNotifications(const Queue& queue) override {
        (void)queue;  // the framework posts on the default centre, which hands over to main
        if (auto function = reinterpret_cast<RegisterFunction>(symbol(Symbols::kRegister))) {
            function(answers_);
        }
    }

    void unregisterForNowPlayingNotifications() override {
        if (auto function = reinterpret_cast<UnregisterFunction>(symbol(Symbols::kUnregister))) {
            function();
        }
    }

  private:
    void* symbol(const std::string& name) {
        std::lock_guard<std::mutex> guard(mutex_);
        auto found = symbols_.find(name);
        if (found != symbols_.end()) {
            return found->second;
        }
        void* address = dlsym(handle_, name.c_str());
        symbols_.emplace(name, address);
        return address;
    }

    void* const handle_;  // never closed: the framework stays loaded
    dispatch_queue_t answers_;
    std::mutex mutex_;
    std::unordered_map<std::string, void*> symbols_;
};

}  // namespace

std::shared_ptr<MediaRemoteFramework> MacMediaRemoteBridge::open(const std::string& path,
                                                                 int mode) {
    void* handle = dlopen(path.c_str(), mode);
    if (handle == nullptr) {
        return nullptr;
    }
    return std::make_shared<MacMediaRemoteFramework>(handle);
}

}  // namespace tavlo
