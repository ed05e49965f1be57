#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "adapter/AdapterNowPlayingSnapshot.h"
#include "base/Clock.h"
#include "base/JsonFwd.h"
#include "base/Logger.h"
#include "base/Observable.h"
#include "base/Signal.h"
#include "platform/Image.h"

namespace tavlo {

class AdapterStreamParser;
class ChildProcess;
class SerialQueue;

// What is playing, as the bundled now-playing helper reports it. The helper is
// a Perl script and a framework inside the application bundle, run under the
// system's perl as `perl <script> <framework> <command...>`:
// - `stream`: one long-running process whose JSON lines keep `snapshot` up to
//   date while the stream runs (start() / stop(), main thread);
// - `get`: one-shot readings, asynchronous or blocking with a time limit;
// - `send <number>`: asks the now-playing session to perform a command.
// Every successful reading also records the session's owner process-wide;
// recentOwner() answers from that record without running anything.
//
// Failures are logged (category "adapter") and reported only as absent
// readings. Stream parsing runs on the serial queue ".adapter"; `snapshot` is
// written and `updated` emitted on the main thread only. A reading from a
// stream that has been stopped (or restarted) since is dropped, so a late line
// never brings a snapshot back after stop().
class AdapterNowPlaying : public std::enable_shared_from_this<AdapterNowPlaying> {
  public:
    // The owner of the session as of the last successful reading.
    struct SessionOwner {
        std::string bundleID;
        std::optional<std::string> parentBundleID;
        std::string title;
        // The parent, else the bundle, as for a snapshot.
        const std::string& ownerBundleID() const {
            return parentBundleID ? *parentBundleID : bundleID;
        }
        bool operator==(const SessionOwner&) const = default;
    };

    // The helper as the bundle ships it: the resource kScriptName.kScriptExtension
    // and kFrameworkName in the private frameworks, run by kPerlPath.
    static constexpr const char* kPerlPath = "/usr/bin/perl";
    static constexpr const char* kScriptName = "mediaremote-adapter";
    static constexpr const char* kScriptExtension = "pl";
    static constexpr const char* kFrameworkName = "MediaRemoteAdapter.framework";

    // Where the helper runs from; unset locations come from the application shell.
    struct Locations {
        std::string executable = kPerlPath;
        std::optional<std::string> script;
        std::optional<std::string> framework;
    };

    // Decodes the "artworkData" text (none when missing or not a text).
    using ArtworkDecoder =
        std::function<std::shared_ptr<const Image>(std::optional<std::string_view> base64)>;
    using Completion = std::function<void(std::optional<AdapterNowPlayingSnapshot>)>;

    // The time limit of getSync() and send() unless given.
    static constexpr Duration kDefaultTimeout = std::chrono::milliseconds(1500);
    // How long get() waits for the helper before it gives up on it.
    static constexpr Duration kGetTimeLimit = std::chrono::seconds(10);

    static std::shared_ptr<AdapterNowPlaying> create();
    // Ends a running stream process.
    ~AdapterNowPlaying();
    AdapterNowPlaying(const AdapterNowPlaying&) = delete;
    AdapterNowPlaying& operator=(const AdapterNowPlaying&) = delete;

    // Main thread. (Re)starts the stream; when the helper is missing or cannot
    // be launched, an absent snapshot is published instead.
    void start();
    // Main thread. Ends the stream, when one was started, and publishes an
    // absent snapshot; nothing when already stopped. A stream that ended by
    // itself keeps its last snapshot until stop() or the next start().
    void stop();

    // The stream's current reading; absent at creation. Written by this
    // object only, on the main thread, after every stream message.
    Observable<std::optional<AdapterNowPlayingSnapshot>>& snapshot() { return snapshot_; }
    // Emitted on the main thread after each write of the snapshot, also when
    // the new value equals the old one.
    Signal<>& updated() { return updated_; }

    // ---- Class-wide operations (any thread) ---------------------------------

    // The helper's script and framework; none when the bundle cannot form the
    // location. Existence is not tested.
    static std::optional<std::string> scriptURL();
    static std::optional<std::string> frameworkURL();
    // Replaces the locations for the installed context (tests, other systems).
    static void setLocations(Locations locations);
    static Locations locations();

    // One asynchronous reading; `completion` runs on the main thread with the
    // snapshot, or with none when the helper is missing, fails, prints no
    // usable payload, or has not finished within kGetTimeLimit.
    static void get(bool noArtwork, Completion completion);
    static void get(Completion completion) { get(false, std::move(completion)); }
    // One blocking reading without artwork; none after `timeout` (the helper
    // is then terminated) or on any failure. Never call it on the main thread.
    static std::optional<AdapterNowPlayingSnapshot> getSync(Duration timeout = kDefaultTimeout);
    // Runs `send <commandID>`, blocking for at most about `timeout`; the
    // outcome is not observed. Never call it on the main thread.
    static void send(int commandID, Duration timeout = kDefaultTimeout);
    // The owner of the last successful reading if it was seen at most
    // `maxAge` ago (the boundary included); none otherwise.
    static std::optional<SessionOwner> recentOwner(Duration maxAge);

    // ---- The pure rules -----------------------------------------------------

    // A non-diff payload replaces the state; a diff sets each of its keys, and
    // a null value removes the key.
    static Json applying(Json payload, bool isDiff, Json state);
    // The snapshot of a state: none unless "bundleIdentifier" is a text,
    // "title" a non-empty text and "playing" a Boolean. `decodeArtwork` is
    // called in any case.
    static std::optional<AdapterNowPlayingSnapshot> snapshotFrom(
        const Json& state, const ArtworkDecoder& decodeArtwork);
    // The default decoder: strict Base64, then an image of the bytes; none
    // when either fails or the text is absent.
    static std::shared_ptr<const Image> decodeArtwork(std::optional<std::string_view> base64);

  private:
    AdapterNowPlaying();

    // Records the owner and hands the snapshot to the main thread (any
    // thread). A reading of a stream carries its generation and is dropped
    // when that stream is no longer the current one.
    static void publish(const std::weak_ptr<AdapterNowPlaying>& weak,
                        std::optional<AdapterNowPlayingSnapshot> reading,
                        std::optional<std::uint64_t> generation);
    void detachProcess();

    const Logger log_{"adapter"};
    std::shared_ptr<SerialQueue> queue_;
    // Used on queue_ only; shared with the queue's jobs.
    std::shared_ptr<AdapterStreamParser> parser_;
    Observable<std::optional<AdapterNowPlayingSnapshot>> snapshot_;
    Signal<> updated_;
    std::shared_ptr<ChildProcess> process_;  // main thread
    std::uint64_t generation_ = 0;           // main thread
};

}  // namespace tavlo
