#pragma once

#include "catalogue/MediaKey.h"

namespace tavlo {

class MediaKeyTap;

// Decides, event by event, whether a captured media key is swallowed. The tap
// holds its delegate weakly.
class MediaKeyTapDelegate {
  public:
    virtual ~MediaKeyTapDelegate() = default;

    // Called on the tap thread for every recognised media-key event: key down,
    // key up and auto-repeat alike. Returning true swallows the event; false
    // lets it continue to the system and other applications. Must answer
    // quickly: read shared state under a short lock and hand work to a queue.
    virtual bool mediaKeyTap(MediaKeyTap& tap, MediaKey key, bool isKeyDown, bool isRepeat) = 0;
};

}  // namespace tavlo
