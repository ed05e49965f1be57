#pragma once

namespace tavlo {

// The names the private now-playing framework exports, and the keys of its
// now-playing dictionary: one spelling for the core that asks for them and
// every backend that looks them up or stands in for them.
struct MediaRemoteSymbols {
    // Functions.
    static constexpr const char* kGetInfo = "MRMediaRemoteGetNowPlayingInfo";
    static constexpr const char* kGetPID = "MRMediaRemoteGetNowPlayingApplicationPID";
    static constexpr const char* kGetIsPlaying = "MRMediaRemoteGetNowPlayingApplicationIsPlaying";
    static constexpr const char* kRegister = "MRMediaRemoteRegisterForNowPlayingNotifications";
    static constexpr const char* kUnregister = "MRMediaRemoteUnregisterForNowPlayingNotifications";
    // The exported constants naming the change notifications.
    static constexpr const char* kInfoDidChange =
        "kMRMediaRemoteNowPlayingInfoDidChangeNotification";
    static constexpr const char* kApplicationDidChange =
        "kMRMediaRemoteNowPlayingApplicationDidChangeNotification";
    static constexpr const char* kIsPlayingDidChange =
        "kMRMediaRemoteNowPlayingApplicationIsPlayingDidChangeNotification";
    // The dictionary's keys.
    static constexpr const char* kTitleKey = "kMRMediaRemoteNowPlayingInfoTitle";
    static constexpr const char* kArtistKey = "kMRMediaRemoteNowPlayingInfoArtist";
    static constexpr const char* kArtworkDataKey = "kMRMediaRemoteNowPlayingInfoArtworkData";
    static constexpr const char* kPlaybackRateKey = "kMRMediaRemoteNowPlayingInfoPlaybackRate";
};

}  // namespace tavlo
