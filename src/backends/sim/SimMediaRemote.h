#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "platform/MediaRemoteBridge.h"

namespace tavlo {

class NotificationCenter;

// The simulated Mac's private now-playing framework: the library at its path
// (or none), its exported functions and notification-name constants (each of
// which can be removed, to stand for an older or newer system), and the
// record it reports: a dictionary, the owner's process identifier and the
// playing flag. While registered, each change of the world posts the matching
// change notification (info, application, playing) on the default centre. Every
// answer runs on the queue passed with the call. Records which functions
// were looked up and called. Safe from any thread.
class SimMediaRemote final : public MediaRemoteBridge,
                             public std::enable_shared_from_this<SimMediaRemote> {
  public:
    // The path the framework is found at, unless moved.
    static constexpr const char* kDefaultPath =
        "/System/Library/PrivateFrameworks/MediaRemote.framework/MediaRemote";

    explicit SimMediaRemote(std::shared_ptr<NotificationCenter> notifications);

    // ---- The world --------------------------------------------------------------
    // Whether the library exists (at kDefaultPath).
    void setPresent(bool present);
    // The library exports no symbol `name` (a function or a constant).
    void removeSymbol(const std::string& name);
    // The now-playing dictionary; none when the framework has nothing.
    void setInfo(std::optional<MediaRemoteInfo> info);
    void setOwnerPID(std::int32_t pid);
    void setIsPlaying(bool playing);
    // Every answer arrives this long after its call (virtual time); none at first.
    void setAnswerDelay(Duration delay);
    // A dictionary with a title, and an artist, artwork bytes and a playback
    // rate when given.
    static MediaRemoteInfo record(const std::string& title,
                                  const std::optional<std::string>& artist = std::nullopt,
                                  const std::optional<std::string>& artwork = std::nullopt,
                                  std::optional<double> playbackRate = std::nullopt);

    // ---- What the application did -------------------------------------------------
    // Every name looked up, functions and constants, in order.
    std::vector<std::string> lookups() const;
    // How often each operation was called.
    int infoQueries() const;
    int pidQueries() const;
    int isPlayingQueries() const;
    int registrations() const;
    int unregistrations() const;
    bool isRegistered() const;

    // MediaRemoteBridge
    std::shared_ptr<MediaRemoteFramework> open(const std::string& path, int mode) override;

    // What the opened framework calls.
    bool exports(const std::string& name);
    void answerInfo(const MediaRemoteFramework::Queue& queue,
                    std::function<void(std::optional<MediaRemoteInfo>)> block);
    void answerPID(const MediaRemoteFramework::Queue& queue,
                   std::function<void(std::int32_t)> block);
    void answerIsPlaying(const MediaRemoteFramework::Queue& queue, std::function<void(bool)> block);
    void setRegistered(bool registered);

  private:
    // Runs `answer` on `queue` after the answer delay.
    void answer(const MediaRemoteFramework::Queue& queue, std::function<void()> answer);

    // Posts one change notification when registered and exported (unlocked).
    void changed(const char* notificationConstant);

    std::shared_ptr<NotificationCenter> notifications_;
    mutable std::mutex mutex_;
    bool present_ = true;
    std::set<std::string> removed_;
    std::optional<MediaRemoteInfo> info_;
    std::int32_t ownerPID_ = 0;
    bool isPlaying_ = false;
    Duration answerDelay_{};
    std::vector<std::string> lookups_;
    int infoQueries_ = 0;
    int pidQueries_ = 0;
    int isPlayingQueries_ = 0;
    int registrations_ = 0;
    int unregistrations_ = 0;
    bool registered_ = false;
};

}  // namespace tavlo
