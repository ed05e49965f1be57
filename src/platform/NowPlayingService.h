#pragma once

#include <functional>
#include <optional>

#include "platform/NowPlayingRecord.h"

namespace tavlo {

// The system's current now-playing record and its changes: what the system
// says is playing, and who plays it (the Mac's private now-playing framework;
// the playing MPRIS player on Linux). Any thread, unless a call says
// otherwise.
class NowPlayingService {
  public:
    using Reading = std::function<void(std::optional<NowPlayingRecord>)>;
    virtual ~NowPlayingService() = default;

    // Whether the system offers a now-playing record at all. The first call
    // decides, for the life of the service; without one the core works
    // without this source.
    virtual bool isAvailable() = 0;

    // One reading of the record, asked only while available. `block` runs
    // once, never on the main thread, with none when the system has no record
    // or the record has no title.
    virtual void read(Reading block) = 0;

    // Main thread. Starts observing the record: from now on `onChange` runs
    // on the main thread after each change. False, and nothing changes, while
    // observing already.
    virtual bool startObserving(std::function<void()> onChange) = 0;
    // Main thread. Stops observing; harmless when not observing.
    virtual void stopObserving() = 0;
};

}  // namespace tavlo
