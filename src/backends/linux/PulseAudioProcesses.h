#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/AudioProcessList.h"
#include "platform/MediaPlayerService.h"

namespace tavlo {

// The sound server's playback streams (libpulse; PipeWire's pulse server
// too) as the audio process list the core reads. Each sink input is one
// process object: running output while it is not corked, its process the
// stream's `application.process.id`, and its bundle identifier the
// application identifier of the media player whose bus connection is that
// process. The responsibility lookup climbs a process's parents to the first
// that is a media player's, so a player's helper process counts for it.
//
// Reading the process object list asks the server afresh (a connection per
// reading, bounded by `limit`); the other reads answer from that reading.
// A server that cannot be reached in time gives a failed list query
// (status -1). Any thread; calls are serialised.
class PulseAudioProcesses final : public AudioProcessList {
  public:
    // `server`: the server to ask (empty: the user's default).
    PulseAudioProcesses(std::shared_ptr<MediaPlayerService> players, std::string server = {},
                        std::chrono::milliseconds limit = std::chrono::milliseconds(500));

    bool hasProperty(AudioObjectID object, const AudioPropertyAddress& address) override;
    std::int32_t getPropertyDataSize(AudioObjectID object, const AudioPropertyAddress& address,
                                     std::uint32_t& size) override;
    std::int32_t getObjectList(AudioObjectID object, const AudioPropertyAddress& address,
                               std::uint32_t size, std::vector<AudioObjectID>& objects) override;
    std::int32_t getUInt32(AudioObjectID object, const AudioPropertyAddress& address,
                           std::uint32_t& value) override;
    std::int32_t getInt32(AudioObjectID object, const AudioPropertyAddress& address,
                          std::int32_t& value) override;
    std::int32_t getString(AudioObjectID object, const AudioPropertyAddress& address,
                           std::optional<std::string>& value) override;
    ResponsibilityFunction lookUpResponsibilityFunction() override;

    // One playback stream.
    struct Stream {
        bool corked = false;
        std::int32_t processID = 0;  // 0 when the stream names none
    };
    // The server's playback streams now; none when it cannot be asked in time.
    static std::optional<std::vector<Stream>> readStreams(const std::string& server,
                                                          std::chrono::milliseconds limit);

  private:
    const Stream* stream(AudioObjectID object) const;
    std::string applicationID(std::int32_t pid) const;

    std::shared_ptr<MediaPlayerService> players_;
    const std::string server_;
    const std::chrono::milliseconds limit_;
    mutable std::mutex mutex_;
    std::vector<Stream> streams_;  // the last reading; guarded by mutex_
};

}  // namespace tavlo
