#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nowplaying/SystemNowPlayingInfo.h"
#include "platform/MediaRemoteSymbols.h"
#include "platform/NotificationCenter.h"

namespace tavlo {

class MediaRemoteFramework;
class SerialQueue;

// The system's own now-playing record, read through the private now-playing
// framework, which is opened by path and whose functions are looked up by
// name. At most one instance per process (shared()); when the framework or
// one of its four required functions is missing there is none, and callers
// work without this source. Nothing is logged either way.
//
// Threads: the framework answers on the serial queue ".system-now-playing";
// every completion and every change callback runs on the main thread.
// startObserving() and stopObserving() are called on the main thread.
class SystemNowPlaying : public std::enable_shared_from_this<SystemNowPlaying> {
  public:
    using Completion = std::function<void(std::optional<SystemNowPlayingInfo>)>;

    static constexpr const char* kFrameworkPath =
        "/System/Library/PrivateFrameworks/MediaRemote.framework/MediaRemote";
    static constexpr int kOpenMode = 2;  // bind every symbol at once

    // The framework's functions and notification names, and its record's
    // keys, are MediaRemoteSymbols'.

    // The process-wide instance, made on first access (once, also when several
    // threads ask at the same time) through the platform's bridge; none when
    // that failed. Kept for the life of the process.
    static std::shared_ptr<SystemNowPlaying> shared();
    // Makes an instance from an opened framework; none when one of the
    // required functions is missing. shared() uses it once.
    static std::shared_ptr<SystemNowPlaying> create(
        std::shared_ptr<MediaRemoteFramework> framework);
    // Unregisters from the framework when it can; observers are left.
    ~SystemNowPlaying();
    SystemNowPlaying(const SystemNowPlaying&) = delete;
    SystemNowPlaying& operator=(const SystemNowPlaying&) = delete;

    // Registers with the framework, observes its change notifications and
    // calls `onChange` once before returning; afterwards on the main thread
    // for each notification. Does nothing while observing already. Without
    // any notification name it never counts as observing, so each call
    // registers and calls `onChange` again.
    void startObserving(std::function<void()> onChange);
    // Removes the observers and unregisters (when the framework can), also
    // when nothing was observed.
    void stopObserving();
    bool isObserving() const { return !observerTokens_.empty(); }

    // One reading: the owner's process identifier, the record and, only when
    // the record has no numeric playback rate, the playing flag. `completion`
    // runs exactly once on the main thread, with none when the record is
    // missing, empty or has no text title; not at all when this object has
    // gone in between.
    void read(Completion completion);

    const std::vector<std::string>& changeNotificationNames() const { return changeNames_; }
    bool canUnregister() const { return canUnregister_; }

  private:
    explicit SystemNowPlaying(std::shared_ptr<MediaRemoteFramework> framework);

    std::shared_ptr<MediaRemoteFramework> framework_;
    std::shared_ptr<SerialQueue> callbackQueue_;
    bool canUnregister_ = false;
    std::vector<std::string> changeNames_;
    std::vector<NotificationCenter::Token> observerTokens_;  // main thread
};

}  // namespace tavlo
