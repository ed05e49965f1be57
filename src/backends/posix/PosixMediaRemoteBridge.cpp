#include "backends/posix/PosixMediaRemoteBridge.h"

#include <dlfcn.h>

#include <functional>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "backends/posix/PosixMediaRemoteInterface.h"
#include "base/DispatchQueue.h"
#include "platform/MediaRemoteSymbols.h"

namespace tavlo {

namespace {

MediaRemoteValue valueOf(const TavloMediaRemoteEntry& entry) {
    switch (entry.kind) {
        case kTavloMediaRemoteText:
            return entry.text ? MediaRemoteValue(std::string(entry.text))
                              : MediaRemoteValue(std::monostate{});
        case kTavloMediaRemoteNumber:
            return entry.number;
        case kTavloMediaRemoteData:
            if (entry.bytes == nullptr && entry.length > 0) {
                return std::monostate{};
            }
            return MediaRemoteData{
                std::string(static_cast<const char*>(entry.bytes), entry.length)};
        default:
            return std::monostate{};
    }
}

// What one call's callback needs: where to run the answer, and the answer.
template <class... Args>
struct Pending {
    MediaRemoteFramework::Queue queue;
    std::function<void(Args...)> block;

    // Takes ownership back from the context pointer and queues the answer.
    static void finish(void* context, Args... args) {
        std::unique_ptr<Pending> pending(static_cast<Pending*>(context));
        pending->queue->async([block = std::move(pending->block),
                               values = std::make_tuple(std::move(args)...)]() mutable {
            std::apply(block, std::move(values));
        });
    }
    static void* make(const MediaRemoteFramework::Queue& queue,
                      std::function<void(Args...)> block) {
        return new Pending{queue, std::move(block)};
    }
};

void infoCallback(void* context, const TavloMediaRemoteEntry* entries, std::size_t count,
                  int hasInfo) {
    std::optional<MediaRemoteInfo> info;
    if (hasInfo != 0) {
        info.emplace();
        for (std::size_t i = 0; i < count && entries != nullptr; ++i) {
            if (entries[i].key != nullptr) {
                (*info)[entries[i].key] = valueOf(entries[i]);
            }
        }
    }
    Pending<std::optional<MediaRemoteInfo>>::finish(context, std::move(info));
}

void pidCallback(void* context, std::int32_t pid) {
    Pending<std::int32_t>::finish(context, pid);
}

void flagCallback(void* context, int value) {
    Pending<bool>::finish(context, value != 0);
}

class PosixMediaRemoteFramework final : public MediaRemoteFramework {
  public:
    explicit PosixMediaRemoteFramework(void* handle) : handle_(handle) {}

    bool lookUpFunction(const std::string& name) override { return symbol(name) != nullptr; }

    std::optional<std::string> lookUpStringConstant(const std::string& name) override {
        // The symbol is the constant: a pointer to the text.
        auto* constant = static_cast<const char* const*>(symbol(name));
        if (constant == nullptr || *constant == nullptr) {
            return std::nullopt;
        }
        return std::string(*constant);
    }

    void getNowPlayingInfo(const Queue& queue,
                           std::function<void(std::optional<MediaRemoteInfo>)> block) override {
        if (auto fn = function<TavloMediaRemoteGetInfo>(MediaRemoteSymbols::kGetInfo)) {
            fn(infoCallback,
               Pending<std::optional<MediaRemoteInfo>>::make(queue, std::move(block)));
        }
    }
    void getNowPlayingApplicationPID(const Queue& queue,
                                     std::function<void(std::int32_t)> block) override {
        if (auto fn = function<TavloMediaRemoteGetPID>(MediaRemoteSymbols::kGetPID)) {
            fn(pidCallback, Pending<std::int32_t>::make(queue, std::move(block)));
        }
    }
    void getNowPlayingApplicationIsPlaying(const Queue& queue,
                                           std::function<void(bool)> block) override {
        if (auto fn = function<TavloMediaRemoteGetIsPlaying>(MediaRemoteSymbols::kGetIsPlaying)) {
            fn(flagCallback, Pending<bool>::make(queue, std::move(block)));
        }
    }
    void registerForNowPlayingNotifications(const Queue&) override {
        if (auto fn = function<TavloMediaRemoteRegister>(MediaRemoteSymbols::kRegister)) {
            fn();
        }
    }
    void unregisterForNowPlayingNotifications() override {
        if (auto fn = function<TavloMediaRemoteUnregister>(MediaRemoteSymbols::kUnregister)) {
            fn();
        }
    }

  private:
    void* symbol(const std::string& name) {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = symbols_.find(name);
        if (it == symbols_.end()) {
            it = symbols_.emplace(name, dlsym(handle_, name.c_str())).first;
        }
        return it->second;
    }
    template <class F>
    F function(const std::string& name) {
        // The loader hands out functions as object addresses.
        return reinterpret_cast<F>(symbol(name));
    }

    void* handle_;  // never closed
    std::mutex mutex_;
    std::map<std::string, void*> symbols_;
};

}  // namespace

std::shared_ptr<MediaRemoteFramework> PosixMediaRemoteBridge::open(const std::string& path,
                                                                   int mode) {
    void* handle = dlopen(path.c_str(), mode);
    if (handle == nullptr) {
        return nullptr;
    }
    return std::make_shared<PosixMediaRemoteFramework>(handle);
}

}  // namespace tavlo
