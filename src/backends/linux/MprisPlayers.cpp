#include "backends/linux/MprisPlayers.h"

#include <algorithm>

#include <sdbus-c++/sdbus-c++.h>

#include "base/Context.h"

namespace tavlo {

namespace {

constexpr const char* kBusName = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";
constexpr const char* kPlayerPrefix = "org.mpris.MediaPlayer2.";
constexpr const char* kPlayerPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

constexpr const char* kBusUnreachable = "Cannot reach the session bus: %{public}s";
constexpr const char* kPlayerAppeared = "MPRIS player %{public}s appeared";
constexpr const char* kPlayerVanished = "MPRIS player %{public}s vanished";
constexpr const char* kReadFailed = "MPRIS player %{public}s did not answer %{public}s: %{public}s";
constexpr const char* kMalformed =
    "MPRIS player %{public}s sent a malformed %{public}s (%{public}s)";
constexpr const char* kCannot = "MPRIS player %{public}s cannot %{public}s; not sent";
constexpr const char* kCommandFailed = "MPRIS player %{public}s failed %{public}s: %{public}s";
constexpr const char* kUnknownPlayer = "No MPRIS player %{public}s for %{public}s";
constexpr const char* kBusLost = "Lost the session bus: %{public}s";

using Properties = std::map<std::string, sdbus::Variant>;

bool isPlayerName(const std::string& name) {
    return name.starts_with(kPlayerPrefix);
}

const char* methodName(MediaPlayerCommand command) {
    switch (command) {
        case MediaPlayerCommand::playPause:
            return "PlayPause";
        case MediaPlayerCommand::next:
            return "Next";
        case MediaPlayerCommand::previous:
            return "Previous";
    }
    return "PlayPause";
}

bool permits(const MprisPlayer& player, MediaPlayerCommand command) {
    switch (command) {
        case MediaPlayerCommand::playPause:
            return player.canPlay || player.isPlaying();
        case MediaPlayerCommand::next:
            return player.canGoNext;
        case MediaPlayerCommand::previous:
            return player.canGoPrevious;
    }
    return false;
}

// Reads one value of the expected type; a value of another type is logged
// and leaves `out` as it was.
template <class T>
void read(const sdbus::Variant& value, T& out, const std::string& player, const std::string& key,
          const Logger& log) {
    if (value.containsValueOfType<T>()) {
        out = value.get<T>();
    } else {
        log.error(kMalformed, player, key, std::string(value.peekValueType()));
    }
}

// The metadata map replaces the whole track: keys it lacks are cleared.
void readMetadata(const sdbus::Variant& value, MprisPlayer& player, const Logger& log) {
    if (!value.containsValueOfType<Properties>()) {
        log.error(kMalformed, player.busName, "Metadata", std::string(value.peekValueType()));
        return;
    }
    const auto metadata = value.get<Properties>();
    player.title.clear();
    player.artists.clear();
    player.artUrl.clear();
    player.url.clear();
    player.trackID.clear();
    for (const auto& [key, field] : metadata) {
        if (key == "xesam:title") {
            read(field, player.title, player.busName, key, log);
        } else if (key == "xesam:artist") {
            read(field, player.artists, player.busName, key, log);
        } else if (key == "mpris:artUrl") {
            read(field, player.artUrl, player.busName, key, log);
        } else if (key == "xesam:url") {
            read(field, player.url, player.busName, key, log);
        } else if (key == "mpris:trackid") {
            if (field.containsValueOfType<sdbus::ObjectPath>()) {
                player.trackID = field.get<sdbus::ObjectPath>();
            } else {
                // Some players send the track id as a plain text.
                read(field, player.trackID, player.busName, key, log);
            }
        }
    }
}

void apply(const Properties& properties, MprisPlayer& player, std::uint64_t& lastPlayingOrder,
           const Logger& log) {
    const bool wasPlaying = player.isPlaying();
    for (const auto& [key, value] : properties) {
        if (key == "Identity") {
            read(value, player.identity, player.busName, key, log);
        } else if (key == "DesktopEntry") {
            read(value, player.desktopEntry, player.busName, key, log);
        } else if (key == "PlaybackStatus") {
            read(value, player.playbackStatus, player.busName, key, log);
        } else if (key == "Metadata") {
            readMetadata(value, player, log);
        } else if (key == "CanPlay") {
            read(value, player.canPlay, player.busName, key, log);
        } else if (key == "CanGoNext") {
            read(value, player.canGoNext, player.busName, key, log);
        } else if (key == "CanGoPrevious") {
            read(value, player.canGoPrevious, player.busName, key, log);
        }
    }
    if (player.isPlaying() && !wasPlaying) {
        player.playingOrder = ++lastPlayingOrder;
    }
}

}  // namespace

std::shared_ptr<MprisPlayers> MprisPlayers::connect(const std::string& address,
                                                    std::chrono::milliseconds callLimit) {
    try {
        auto open = [&] {
            return address.empty() ? sdbus::createSessionBusConnection()
                                   : sdbus::createSessionBusConnectionWithAddress(address);
        };
        auto bus = open();
        auto commands = open();
        // The library keeps one process-wide pseudo connection that holds
        // every thread's variant values, made by whichever thread first
        // makes one. Made here, before the bus thread starts, it is ordered
        // before every thread that reads a property.
        static_cast<void>(sdbus::Variant());
        std::shared_ptr<MprisPlayers> players(
            new MprisPlayers(std::move(bus), std::move(commands), callLimit));
        players->start();
        // The handlers reach into the context (the log, the registry, the
        // listeners' services): the loop ends before any of it goes.
        Context::current().onShutdown([weak = std::weak_ptr<MprisPlayers>(players)] {
            if (auto live = weak.lock()) {
                live->stop();
            }
        });
        return players;
    } catch (const sdbus::Error& error) {
        Logger("mpris").error(kBusUnreachable, error.getMessage());
        return nullptr;
    }
}

MprisPlayers::MprisPlayers(std::unique_ptr<sdbus::IConnection> bus,
                           std::unique_ptr<sdbus::IConnection> commands,
                           std::chrono::milliseconds callLimit)
    : bus_(std::move(bus)), commands_(std::move(commands)), callLimit_(callLimit) {}

MprisPlayers::~MprisPlayers() {
    stop();
    proxies_.clear();
    daemon_.reset();
}

void MprisPlayers::stop() {
    // Joins the bus thread: no handler runs once this returns, which is what
    // lets the handlers refer to this object directly.
    std::lock_guard<std::mutex> guard(stopMutex_);
    if (!loop_.joinable()) {
        return;
    }
    try {
        bus_->leaveEventLoop();
    } catch (const sdbus::Error&) {
        // The loop has ended already (the bus went away).
    }
    loop_.join();
}

// Before the loop runs, this thread is the only one on `bus_`; from then on
// only the bus thread touches it.
void MprisPlayers::start() {
    daemon_ = sdbus::createProxy(*bus_, kBusName, kBusPath);
    daemon_->uponSignal("NameOwnerChanged")
        .onInterface(kBusName)
        .call([this](const std::string& name, const std::string& oldOwner,
                     const std::string& newOwner) {
            if (!isPlayerName(name)) {
                return;
            }
            if (!oldOwner.empty()) {
                vanish(name);
            }
            if (!newOwner.empty()) {
                appear(name, newOwner);
            }
        });
    daemon_->finishRegistration();
    daemon_->callMethodAsync("ListNames")
        .onInterface(kBusName)
        .withTimeout(callLimit_)
        .uponReplyInvoke([this](const sdbus::Error* error, const std::vector<std::string>& names) {
            if (error) {
                log_.error(kReadFailed, std::string(kBusName), "ListNames", error->getMessage());
                return;
            }
            for (const std::string& name : names) {
                if (!isPlayerName(name)) {
                    continue;
                }
                daemon_->callMethodAsync("GetNameOwner")
                    .onInterface(kBusName)
                    .withTimeout(callLimit_)
                    .withArguments(name)
                    .uponReplyInvoke(
                        [this, name](const sdbus::Error* failed, const std::string& owner) {
                            // A name gone between the listing and now is no player.
                            if (!failed) {
                                appear(name, owner);
                            }
                        });
            }
        });
    loop_ = std::thread([this] {
        try {
            bus_->enterEventLoop();
        } catch (const sdbus::Error& error) {
            log_.error(kBusLost, error.getMessage());
        }
    });
}

void MprisPlayers::appear(const std::string& busName, const std::string& uniqueName) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        auto known = std::find_if(players_.begin(), players_.end(),
                                  [&](const MprisPlayer& p) { return p.busName == busName; });
        if (known != players_.end()) {
            return;
        }
        MprisPlayer player;
        player.busName = busName;
        player.uniqueName = uniqueName;
        players_.push_back(std::move(player));
    }
    log_.info(kPlayerAppeared, busName);
    // The signals are matched on the owner's unique name, which is what the
    // bus puts in a signal's sender.
    auto proxy = sdbus::createProxy(*bus_, uniqueName, kPlayerPath);
    proxy->uponSignal("PropertiesChanged")
        .onInterface(kPropertiesInterface)
        .call([this, busName](const std::string& interface, const Properties& values,
                              const std::vector<std::string>& invalidated) {
            if (interface != kRootInterface && interface != kPlayerInterface) {
                return;
            }
            update(busName, [&](MprisPlayer& player, std::uint64_t& order) {
                apply(values, player, order, log_);
            });
            if (!invalidated.empty()) {
                readProperties(busName, interface);
            }
        });
    proxy->finishRegistration();
    proxies_[busName] = std::move(proxy);
    readProperties(busName, kRootInterface);
    readProperties(busName, kPlayerInterface);
    readProcessID(busName, uniqueName);
    changed.emit();
}

void MprisPlayers::vanish(const std::string& busName) {
    proxies_.erase(busName);
    bool known = false;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = std::find_if(players_.begin(), players_.end(),
                               [&](const MprisPlayer& p) { return p.busName == busName; });
        if (it != players_.end()) {
            players_.erase(it);
            known = true;
        }
    }
    if (known) {
        log_.info(kPlayerVanished, busName);
        changed.emit();
    }
}

void MprisPlayers::readProperties(const std::string& busName, const std::string& interface) {
    auto proxy = proxies_.find(busName);
    if (proxy == proxies_.end()) {
        return;
    }
    proxy->second->callMethodAsync("GetAll")
        .onInterface(kPropertiesInterface)
        .withTimeout(callLimit_)
        .withArguments(interface)
        .uponReplyInvoke(
            [this, busName, interface](const sdbus::Error* error, const Properties& properties) {
                if (error) {
                    log_.error(kReadFailed, busName, "GetAll " + interface, error->getMessage());
                    return;
                }
                update(busName, [&](MprisPlayer& player, std::uint64_t& order) {
                    apply(properties, player, order, log_);
                });
            });
}

void MprisPlayers::readProcessID(const std::string& busName, const std::string& uniqueName) {
    daemon_->callMethodAsync("GetConnectionUnixProcessID")
        .onInterface(kBusName)
        .withTimeout(callLimit_)
        .withArguments(uniqueName)
        .uponReplyInvoke([this, busName](const sdbus::Error* error, std::uint32_t pid) {
            if (error) {
                log_.error(kReadFailed, busName, "GetConnectionUnixProcessID", error->getMessage());
                return;
            }
            update(busName, [&](MprisPlayer& player, std::uint64_t&) {
                player.processID = static_cast<std::int32_t>(pid);
            });
        });
}

template <class Update>
void MprisPlayers::update(const std::string& busName, Update&& change) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = std::find_if(players_.begin(), players_.end(),
                               [&](const MprisPlayer& p) { return p.busName == busName; });
        if (it == players_.end()) {
            return;
        }
        change(*it, lastPlayingOrder_);
    }
    changed.emit();
}

std::vector<MprisPlayer> MprisPlayers::players() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return players_;
}

bool MprisPlayers::send(const std::string& busName, MediaPlayerCommand command) {
    std::optional<MprisPlayer> player;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = std::find_if(players_.begin(), players_.end(),
                               [&](const MprisPlayer& p) { return p.busName == busName; });
        if (it != players_.end()) {
            player = *it;
        }
    }
    const std::string method = methodName(command);
    if (!player) {
        log_.info(kUnknownPlayer, busName, method);
        return false;
    }
    if (!permits(*player, command)) {
        log_.info(kCannot, busName, method);
        return false;
    }
    std::lock_guard<std::mutex> guard(commandMutex_);
    try {
        auto proxy = sdbus::createProxy(*commands_, player->uniqueName, kPlayerPath);
        auto call = proxy->createMethodCall(kPlayerInterface, method);
        proxy->callMethod(
            call, std::chrono::duration_cast<std::chrono::microseconds>(callLimit_).count());
        return true;
    } catch (const sdbus::Error& error) {
        log_.error(kCommandFailed, busName, method, error.getMessage());
        return false;
    }
}

}  // namespace tavlo
