#pragma once

#include <vector>

#include "platform/AudioProcess.h"

namespace tavlo {

// Which client processes of the audio system produce sound now, and for whom
// (the Mac's audio process objects; the sound server's playback streams on
// Linux). Any thread; a call blocks while the system answers. A failed query
// is logged by the implementation and reports no process.
class AudioProcesses {
  public:
    virtual ~AudioProcesses() = default;
    virtual std::vector<AudioProcess> producingSound() = 0;
};

}  // namespace tavlo
