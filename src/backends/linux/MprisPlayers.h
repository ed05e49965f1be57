#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backends/linux/MprisPlayer.h"
#include "base/Logger.h"
#include "base/Signal.h"
#include "platform/MediaPlayerService.h"

namespace sdbus {
class IConnection;
class IProxy;
}  // namespace sdbus

namespace tavlo {

// The MPRIS 2 players on one bus: every `org.mpris.MediaPlayer2.*` name,
// found by listing the bus at start and then by `NameOwnerChanged`, with its
// properties followed through `PropertiesChanged`.
//
// Threads: the bus is read on a connection of its own whose event loop runs
// on its own thread; the player table changes only there, and `changed` is
// emitted there after each change. The loop ends with the object or with the
// context it was connected in, whichever goes first: the context's shutdown
// joins the bus thread before the services its listeners reach go. Commands
// go out on a second connection, from whichever thread calls, one at a time.
// Every call carries `callLimit`: a player that never answers costs at most
// that, and is logged. Nothing here works on a timer: the players are
// followed by the bus's signals alone.
//
// Failures: a bus that cannot be reached makes connect() return none with a
// log line; a malformed property is logged and the rest of the player kept;
// a bus that goes away ends the event loop with a log line, and the players
// are kept as last seen.
class MprisPlayers {
  public:
    static constexpr std::chrono::milliseconds kDefaultCallLimit{250};

    // Connects to the bus at `address` (empty: the user's session bus).
    static std::shared_ptr<MprisPlayers> connect(
        const std::string& address, std::chrono::milliseconds callLimit = kDefaultCallLimit);
    // Stops the event loop (waiting for a running handler) before anything
    // goes. Not on the bus thread.
    ~MprisPlayers();
    MprisPlayers(const MprisPlayers&) = delete;
    MprisPlayers& operator=(const MprisPlayers&) = delete;

    // The players now known, in the order they appeared. Any thread.
    std::vector<MprisPlayer> players() const;
    // Sends a command to the player with `busName` and waits for its answer.
    // A player that says it cannot do it (`CanGoNext` false, ...) is told
    // nothing. False when it is told nothing, fails or does not answer. Any thread.
    bool send(const std::string& busName, MediaPlayerCommand command);

    // After every change of the table; on the bus thread.
    Signal<> changed;

  private:
    MprisPlayers(std::unique_ptr<sdbus::IConnection> bus,
                 std::unique_ptr<sdbus::IConnection> commands, std::chrono::milliseconds callLimit);
    void start();
    // Ends the event loop and joins the bus thread; nothing once it has.
    void stop();
    void appear(const std::string& busName, const std::string& uniqueName);
    void vanish(const std::string& busName);
    void readProperties(const std::string& busName, const std::string& interface);
    void readProcessID(const std::string& busName, const std::string& uniqueName);
    template <class Update>
    void update(const std::string& busName, Update&& change);

    std::unique_ptr<sdbus::IConnection> bus_;
    std::unique_ptr<sdbus::IConnection> commands_;
    std::unique_ptr<sdbus::IProxy> daemon_;
    const std::chrono::milliseconds callLimit_;
    Logger log_{"mpris"};

    // Bus thread only.
    std::map<std::string, std::unique_ptr<sdbus::IProxy>> proxies_;

    mutable std::mutex mutex_;
    std::vector<MprisPlayer> players_;    // guarded by mutex_
    std::uint64_t lastPlayingOrder_ = 0;  // guarded by mutex_
    std::mutex commandMutex_;             // one command at a time on `commands_`
    std::mutex stopMutex_;                // held while stop() ends the loop
    std::thread loop_;                    // the bus thread
};

}  // namespace tavlo
