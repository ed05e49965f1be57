#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/MediaRemoteSymbols.h"
#include "platform/NotificationCenter.h"
#include "platform/NowPlayingService.h"

namespace tavlo {

class MediaRemoteBridge;
class MediaRemoteFramework;
class SerialQueue;

// The now-playing record read through the Mac's private now-playing
// framework, which is opened by path on the first isAvailable() and whose
// functions are looked up by name. When the framework or one of its four
// required functions is missing, the record is unavailable for the life of
// this object; nothing is logged either way. Shared by the backends that
// offer that framework (the Mac's and the simulated Mac's).
//
// A reading asks the owner's process identifier, then the record and, only
// when the record has no numeric playback rate, the playing flag. The record
// counts as none when it is missing, empty or has no text title. A reading
// whose service has gone in between ends without its block.
//
// Threads: the framework answers on the serial queue ".system-now-playing",
// where every reading's block runs; observing runs on the main thread.
class MediaRemoteNowPlaying final : public NowPlayingService,
                                    public std::enable_shared_from_this<MediaRemoteNowPlaying> {
  public:
    static constexpr const char* kFrameworkPath =
        "/System/Library/PrivateFrameworks/MediaRemote.framework/MediaRemote";
    static constexpr int kOpenMode = 2;  // bind every symbol at once

    // The framework's functions and notification names, and its record's
    // keys, are MediaRemoteSymbols'.

    // `notifications`: the default centre, where the framework posts its
    // change notifications. `path` and `mode`: where the framework is opened
    // and how (another library in tests).
    MediaRemoteNowPlaying(std::shared_ptr<MediaRemoteBridge> bridge,
                          std::shared_ptr<NotificationCenter> notifications,
                          std::string path = kFrameworkPath, int mode = kOpenMode);
    // Unregisters from the framework when it can; observers are left.
    ~MediaRemoteNowPlaying() override;
    MediaRemoteNowPlaying(const MediaRemoteNowPlaying&) = delete;
    MediaRemoteNowPlaying& operator=(const MediaRemoteNowPlaying&) = delete;

    // NowPlayingService. Observing registers with the framework and observes
    // its change notifications. Without any notification name it never counts
    // as observing, so each start registers again and answers true. Stopping
    // removes the observers and unregisters (when the framework can), also
    // when nothing was observed.
    bool isAvailable() override;
    void read(Reading block) override;
    bool startObserving(std::function<void()> onChange) override;
    void stopObserving() override;

    bool isObserving() const { return !observerTokens_.empty(); }
    // What the opened framework offers; empty and false while unavailable.
    const std::vector<std::string>& changeNotificationNames() const { return changeNames_; }
    bool canUnregister() const { return canUnregister_; }

  private:
    // Opens the framework and looks its names up, once.
    void open();

    std::shared_ptr<MediaRemoteBridge> bridge_;
    std::shared_ptr<NotificationCenter> notifications_;
    const std::string path_;
    const int mode_;
    std::once_flag opened_;
    // Set once by open(), then read only.
    std::shared_ptr<MediaRemoteFramework> framework_;
    std::shared_ptr<SerialQueue> callbackQueue_;
    bool canUnregister_ = false;
    std::vector<std::string> changeNames_;
    std::vector<NotificationCenter::Token> observerTokens_;  // main thread
};

}  // namespace tavlo
