#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace tavlo {

class DispatchQueue;

// A byte buffer held in the now-playing dictionary (the artwork).
struct MediaRemoteData {
    std::string bytes;
    bool operator==(const MediaRemoteData&) const = default;
};

// A value of the now-playing dictionary: a text, a number, a byte buffer, or
// something else (a date, a nested dictionary, ...), which the core never reads.
using MediaRemoteValue = std::variant<std::monostate, std::string, double, MediaRemoteData>;

// The now-playing dictionary, by its string keys.
using MediaRemoteInfo = std::map<std::string, MediaRemoteValue>;

// The private now-playing framework once opened. Symbols are looked up by
// name; calling an operation whose function lookUpFunction() did not find is
// a programming error that does nothing. Safe to call from any thread; every
// answer runs once, on the queue passed with the call.
class MediaRemoteFramework {
  public:
    using Queue = std::shared_ptr<DispatchQueue>;
    virtual ~MediaRemoteFramework() = default;

    // Whether the framework exports a function named `name`.
    virtual bool lookUpFunction(const std::string& name) = 0;
    // The text that the exported constant `name` points to; none when the
    // symbol is missing or holds no text.
    virtual std::optional<std::string> lookUpStringConstant(const std::string& name) = 0;

    // The now-playing dictionary; none when the framework has none, or when it
    // cannot be read as a map from string keys.
    virtual void getNowPlayingInfo(const Queue& queue,
                                   std::function<void(std::optional<MediaRemoteInfo>)> block) = 0;
    // The process identifier of the session's owner; 0 or less when none.
    virtual void getNowPlayingApplicationPID(const Queue& queue,
                                             std::function<void(std::int32_t)> block) = 0;
    // Whether the session's owner is playing.
    virtual void getNowPlayingApplicationIsPlaying(const Queue& queue,
                                                   std::function<void(bool)> block) = 0;
    // From now on the framework posts its change notifications on the default
    // notification centre.
    virtual void registerForNowPlayingNotifications(const Queue& queue) = 0;
    // The framework stops posting them.
    virtual void unregisterForNowPlayingNotifications() = 0;
};

// Opens the private now-playing framework at run time. Any thread.
class MediaRemoteBridge {
  public:
    virtual ~MediaRemoteBridge() = default;
    // Opens the library at `path` with the loader's `mode` (2 binds every
    // symbol at once). None when it cannot be opened. The library stays open
    // for the life of the process.
    virtual std::shared_ptr<MediaRemoteFramework> open(const std::string& path, int mode) = 0;
};

}  // namespace tavlo
