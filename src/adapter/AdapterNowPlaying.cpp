#include "adapter/AdapterNowPlaying.h"

#include <mutex>
#include <vector>

#include "adapter/AdapterStreamParser.h"
#include "base/Base64.h"
#include "base/ConcurrentQueue.h"
#include "base/Context.h"
#include "base/Identity.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "base/ThreadCheck.h"
#include "platform/ApplicationShell.h"
#include "platform/CollectedRun.h"
#include "platform/ImageDecoder.h"
#include "platform/Platform.h"
#include "platform/ProcessLauncher.h"

namespace tavlo {

namespace {

constexpr const char* kUnavailable = "adapter unavailable: bundled script or framework missing";
constexpr const char* kStreamStarted = "adapter stream started";
constexpr const char* kStreamFailed = "adapter stream failed to start: %{public}s";
constexpr const char* kStreamEnded = "adapter stream ended (status %d)";
constexpr const char* kGetFailed = "adapter get failed: %{public}s";
constexpr const char* kGetTimedOut = "adapter get timed out";
constexpr const char* kSyncRunFailed = "adapter sync run failed: %{public}s";
constexpr const char* kSyncRunTimedOut = "adapter sync run timed out";

constexpr const char* kStreamCommand = "stream";
constexpr const char* kGetCommand = "get";
constexpr const char* kNoArtworkOption = "--no-artwork";
constexpr const char* kSendCommand = "send";

constexpr int kTerminateSignal = 15;

// The helper's output keys.
constexpr std::string_view kBundleIdentifier = "bundleIdentifier";
constexpr std::string_view kParentBundleIdentifier = "parentApplicationBundleIdentifier";
constexpr std::string_view kTitle = "title";
constexpr std::string_view kArtist = "artist";
constexpr std::string_view kAlbum = "album";
constexpr std::string_view kPlaying = "playing";
constexpr std::string_view kElapsedTime = "elapsedTime";
constexpr std::string_view kDuration = "duration";
constexpr std::string_view kArtworkData = "artworkData";

// State the system keeps process-wide, in the context so that tests start fresh.
struct AdapterProcessState {
    struct LastOwner {
        AdapterNowPlaying::SessionOwner owner;
        TimePoint seenAt;
    };
    std::mutex ownerLock;
    std::optional<LastOwner> lastOwner;  // never cleared, only replaced

    std::mutex locationsLock;
    AdapterNowPlaying::Locations locations;
};

AdapterProcessState& processState() {
    return Context::current().get<AdapterProcessState>();
}

void recordOwner(const AdapterNowPlayingSnapshot& snapshot) {
    auto& state = processState();
    std::lock_guard<std::mutex> guard(state.ownerLock);
    state.lastOwner = AdapterProcessState::LastOwner{
        {snapshot.bundleID, snapshot.parentBundleID, snapshot.title}, now()};
}

// The command line for one run; none (logged) when the script or the
// framework is missing.
std::optional<LaunchRequest> helperRequest(const Logger& log, std::vector<std::string> command) {
    auto script = AdapterNowPlaying::scriptURL();
    auto framework = AdapterNowPlaying::frameworkURL();
    auto& shell = *platform().shell;
    if (!script || !framework || !shell.fileExists(*script) || !shell.fileExists(*framework)) {
        log.info(kUnavailable);
        return std::nullopt;
    }
    LaunchRequest request;
    request.executable = AdapterNowPlaying::locations().executable;
    request.arguments = {*script, *framework};
    request.arguments.insert(request.arguments.end(), command.begin(), command.end());
    return request;
}

std::vector<std::string> getCommand(bool noArtwork) {
    if (noArtwork) {
        return {kGetCommand, kNoArtworkOption};
    }
    return {kGetCommand};
}

// Runs a one-shot helper and returns its standard output once the child has
// ended and closed it; none (logged) when the launch fails or `limit` passes
// first, in which case the child is terminated.
std::optional<std::string> runToEnd(LaunchRequest request, Duration limit, const Logger& log,
                                    const char* launchFailedText, const char* timedOutText) {
    request.standardOutput = OutputMode::pipe;
    request.standardError = OutputMode::nullDevice;
    CollectedRun run = CollectedRun::run(*platform().processes, std::move(request), limit);
    switch (run.outcome) {
        case CollectedRun::Outcome::launchFailed:
            log.info(launchFailedText, run.launchError);
            return std::nullopt;
        case CollectedRun::Outcome::timedOut:
            log.info(timedOutText);
            return std::nullopt;
        case CollectedRun::Outcome::ended:
            break;
    }
    return std::move(run.output);
}

std::optional<AdapterNowPlayingSnapshot> readingFrom(const std::optional<std::string>& output) {
    if (!output) {
        return std::nullopt;
    }
    auto payload = parseJsonObject(*output);
    if (!payload) {
        return std::nullopt;
    }
    auto snapshot = AdapterNowPlaying::snapshotFrom(*payload, AdapterNowPlaying::decodeArtwork);
    if (snapshot) {
        recordOwner(*snapshot);
    }
    return snapshot;
}

const Json* member(const Json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> optionalText(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::optional<double> optionalNumber(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    return value->get<double>();
}

}  // namespace

// ---- Locations --------------------------------------------------------------

std::optional<std::string> AdapterNowPlaying::scriptURL() {
    if (auto script = locations().script) {
        return script;
    }
    return platform().shell->resourcePath(kScriptName, kScriptExtension);
}

std::optional<std::string> AdapterNowPlaying::frameworkURL() {
    if (auto framework = locations().framework) {
        return framework;
    }
    auto frameworks = platform().shell->privateFrameworksPath();
    if (!frameworks) {
        return std::nullopt;
    }
    return *frameworks + "/" + kFrameworkName;
}

void AdapterNowPlaying::setLocations(Locations locations) {
    auto& state = processState();
    std::lock_guard<std::mutex> guard(state.locationsLock);
    state.locations = std::move(locations);
}

AdapterNowPlaying::Locations AdapterNowPlaying::locations() {
    auto& state = processState();
    std::lock_guard<std::mutex> guard(state.locationsLock);
    return state.locations;
}

// ---- The stream ---------------------------------------------------------------

std::shared_ptr<AdapterNowPlaying> AdapterNowPlaying::create() {
    return std::shared_ptr<AdapterNowPlaying>(new AdapterNowPlaying());
}

AdapterNowPlaying::AdapterNowPlaying()
    : queue_(std::make_shared<SerialQueue>(queueLabel(".adapter"))),
      parser_(std::make_shared<AdapterStreamParser>()) {}

AdapterNowPlaying::~AdapterNowPlaying() {
    detachProcess();
}

void AdapterNowPlaying::detachProcess() {
    if (!process_) {
        return;
    }
    auto process = std::move(process_);
    process_.reset();
    process->setOutputHandler(StandardStream::output, nullptr);
    process->setOutputHandler(StandardStream::error, nullptr);
    process->setTerminationHandler(nullptr);
    if (process->isRunning()) {
        process->terminate();
    }
}

void AdapterNowPlaying::start() {
    TAVLO_CHECK_MAIN_THREAD("AdapterNowPlaying");
    stop();
    auto request = helperRequest(log_, {kStreamCommand});
    if (!request) {
        publish(weak_from_this(), std::nullopt, std::nullopt);
        return;
    }
    std::uint64_t generation = ++generation_;
    std::weak_ptr<AdapterNowPlaying> weak = weak_from_this();
    std::shared_ptr<SerialQueue> queue = queue_;

    request->standardOutput = OutputMode::pipe;
    request->standardError = OutputMode::pipe;
    // The platform threads only hand work to the queue, and the queue's jobs
    // hold the parser, never this object, so the object is never destroyed
    // on either. The state is emptied after the last line of the stream rather
    // than when the process ends: output can still arrive after its end is
    // reported, and the lines printed just before exiting count.
    request->onOutput = [weak, queue, parser = parser_, generation](std::string_view chunk) {
        if (weak.expired()) {
            return;
        }
        if (chunk.empty()) {
            queue->async([parser] { parser->reset(); });
            return;
        }
        queue->async([weak, parser, generation, bytes = std::string(chunk)] {
            if (weak.expired()) {
                return;
            }
            parser->consume(bytes, [&](std::optional<AdapterNowPlayingSnapshot> reading) {
                publish(weak, std::move(reading), generation);
            });
        });
    };
    request->onErrorOutput = [](std::string_view) {};
    request->onTermination = [weak, log = log_](const ProcessExit& exit) {
        bool terminated =
            exit.reason == TerminationReason::uncaughtSignal && exit.status == kTerminateSignal;
        if (!weak.expired() && !terminated) {
            log.info(kStreamEnded, exit.status);
        }
    };

    std::string error;
    auto child = platform().processes->launch(*request, error);
    if (!child) {
        log_.info(kStreamFailed, error);
        publish(weak, std::nullopt, std::nullopt);
        return;
    }
    process_ = std::move(child);
    log_.info(kStreamStarted);
}

void AdapterNowPlaying::stop() {
    TAVLO_CHECK_MAIN_THREAD("AdapterNowPlaying");
    if (!process_) {
        return;
    }
    detachProcess();
    ++generation_;
    queue_->async([parser = parser_] { parser->reset(); });
    publish(weak_from_this(), std::nullopt, std::nullopt);
}

void AdapterNowPlaying::publish(const std::weak_ptr<AdapterNowPlaying>& weak,
                                std::optional<AdapterNowPlayingSnapshot> reading,
                                std::optional<std::uint64_t> generation) {
    if (reading) {
        recordOwner(*reading);
    }
    MainQueue::shared().async([weak, reading = std::move(reading), generation] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        if (generation && (*generation != self->generation_ || !self->process_)) {
            return;
        }
        self->snapshot_.replace(reading);
        self->updated_.emit();
    });
}

// ---- One-shot runs ------------------------------------------------------------

void AdapterNowPlaying::get(bool noArtwork, Completion completion) {
    globalQueue(QualityOfService::userInitiated)
        .async([noArtwork, completion = std::move(completion)] {
            Logger log("adapter");
            std::optional<AdapterNowPlayingSnapshot> reading;
            if (auto request = helperRequest(log, getCommand(noArtwork))) {
                reading = readingFrom(
                    runToEnd(std::move(*request), kGetTimeLimit, log, kGetFailed, kGetTimedOut));
            }
            MainQueue::shared().async([completion, reading = std::move(reading)] {
                if (completion) {
                    completion(reading);
                }
            });
        });
}

std::optional<AdapterNowPlayingSnapshot> AdapterNowPlaying::getSync(Duration timeout) {
    TAVLO_CHECK_OFF_MAIN_THREAD("AdapterNowPlaying::getSync");
    Logger log("adapter");
    auto request = helperRequest(log, getCommand(true));
    if (!request) {
        return std::nullopt;
    }
    return readingFrom(
        runToEnd(std::move(*request), timeout, log, kSyncRunFailed, kSyncRunTimedOut));
}

void AdapterNowPlaying::send(int commandID, Duration timeout) {
    TAVLO_CHECK_OFF_MAIN_THREAD("AdapterNowPlaying::send");
    Logger log("adapter");
    auto request = helperRequest(log, {kSendCommand, std::to_string(commandID)});
    if (!request) {
        return;
    }
    runToEnd(std::move(*request), timeout, log, kSyncRunFailed, kSyncRunTimedOut);
}

std::optional<AdapterNowPlaying::SessionOwner> AdapterNowPlaying::recentOwner(Duration maxAge) {
    auto& state = processState();
    std::lock_guard<std::mutex> guard(state.ownerLock);
    if (!state.lastOwner || now() - state.lastOwner->seenAt > maxAge) {
        return std::nullopt;
    }
    return state.lastOwner->owner;
}

// ---- The pure rules -----------------------------------------------------------

Json AdapterNowPlaying::applying(Json payload, bool isDiff, Json state) {
    if (!isDiff) {
        return payload;
    }
    if (!state.is_object()) {
        state = Json::object();
    }
    if (!payload.is_object()) {
        return state;
    }
    for (auto& [key, value] : payload.items()) {
        if (value.is_null()) {
            state.erase(key);
        } else {
            state[key] = std::move(value);
        }
    }
    return state;
}

std::optional<AdapterNowPlayingSnapshot> AdapterNowPlaying::snapshotFrom(
    const Json& state, const ArtworkDecoder& decodeArtwork) {
    if (!state.is_object()) {
        return std::nullopt;
    }
    auto bundleID = optionalText(state, kBundleIdentifier);
    if (!bundleID) {
        return std::nullopt;
    }
    auto title = optionalText(state, kTitle);
    if (!title || title->empty()) {
        return std::nullopt;
    }
    const Json* playing = member(state, kPlaying);
    if (!playing || !playing->is_boolean()) {
        return std::nullopt;
    }
    std::optional<std::string_view> artworkText;
    if (const Json* artwork = member(state, kArtworkData); artwork && artwork->is_string()) {
        artworkText = artwork->get_ref<const std::string&>();
    }
    AdapterNowPlayingSnapshot snapshot;
    snapshot.artwork = decodeArtwork(artworkText);
    snapshot.bundleID = std::move(*bundleID);
    snapshot.parentBundleID = optionalText(state, kParentBundleIdentifier);
    snapshot.title = std::move(*title);
    snapshot.artist = optionalText(state, kArtist).value_or("");
    snapshot.album = optionalText(state, kAlbum);
    snapshot.isPlaying = playing->get<bool>();
    snapshot.elapsedTime = optionalNumber(state, kElapsedTime);
    snapshot.duration = optionalNumber(state, kDuration);
    return snapshot;
}

std::shared_ptr<const Image> AdapterNowPlaying::decodeArtwork(
    std::optional<std::string_view> base64) {
    if (!base64) {
        return nullptr;
    }
    auto bytes = decodeBase64(*base64);
    if (!bytes) {
        return nullptr;
    }
    return platform().imageDecoder->image(*bytes);
}

}  // namespace tavlo
