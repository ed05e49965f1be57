#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AudioProcesses.h"
#include "platform/MediaPlayerService.h"

namespace tavlo {

// The sound server's playback streams (libpulse; PipeWire's pulse server
// too) as the processes producing sound. A stream that is not corked is one
// process: the stream's `application.process.id`, its bundle identifier the
// application identifier of the media player whose bus connection is that
// process, and its responsible process the first of its parents that is a
// media player's, so a player's helper process counts for it.
//
// Each call asks the server afresh (a connection per reading, bounded by
// `limit`); a server that cannot be reached in time reports no process, and
// is logged (category "audio-activity") once, and again only after a reading
// succeeded in between. Any thread.
class PulseAudioProcesses final : public AudioProcesses {
  public:
    static constexpr std::string_view kUnreadable =
        "the sound server's playback streams could not be read";

    // `server`: the server to ask (empty: the user's default).
    PulseAudioProcesses(std::shared_ptr<MediaPlayerService> players, std::string server = {},
                        std::chrono::milliseconds limit = std::chrono::milliseconds(500));

    std::vector<AudioProcess> producingSound() override;

    // One playback stream.
    struct Stream {
        bool corked = false;
        std::int32_t processID = 0;  // 0 when the stream names none
    };
    // The server's playback streams now; none when it cannot be asked in time.
    static std::optional<std::vector<Stream>> readStreams(const std::string& server,
                                                          std::chrono::milliseconds limit);

  private:
    std::shared_ptr<MediaPlayerService> players_;
    const std::string server_;
    const std::chrono::milliseconds limit_;
    std::atomic<bool> saidUnreadable_{false};
};

}  // namespace tavlo
