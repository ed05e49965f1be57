#include "adapter/AdapterNowPlayingSnapshot.h"

namespace tavlo {

bool AdapterNowPlayingSnapshot::operator==(const AdapterNowPlayingSnapshot& other) const {
    return bundleID == other.bundleID && parentBundleID == other.parentBundleID &&
           title == other.title && artist == other.artist && album == other.album &&
           isPlaying == other.isPlaying && elapsedTime == other.elapsedTime &&
           duration == other.duration && (artwork != nullptr) == (other.artwork != nullptr);
}

}  // namespace tavlo
