#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Json.h"
#include "platform/ScriptingBridge.h"

namespace tavlo {

class SimAppleEventConsent;
class SimWorkspace;

// The simulated Mac's scriptable players. A scripting object can be made for
// any application the workspace has installed or running (unless set to
// fail). Every Apple Event a player receives is recorded and written to the
// transcript ("Spotify received Apple Event playpause").
//
// - A player answers every selector and property unless it refuses it.
// - An event can fail with an error text; an unresponsive player lets the
//   reply timeout pass on the runtime's clock and fails with "AppleEvent timed
//   out.".
// - As on a real Mac, an event to a player that does not run launches it first.
// - The system refuses an event to a player whose Automation decision is
//   denied: it fails with "Not authorized to send Apple events to <name>." and
//   the player receives nothing. Undecided consent lets events through.
class SimScriptingBridge final : public ScriptingBridge,
                                 public std::enable_shared_from_this<SimScriptingBridge> {
  public:
    struct ReceivedAppleEvent {
        std::string bundleID;
        std::string application;
        std::string selector;
        int timeoutTicks = 0;  // the reply timeout the sender set
        std::optional<std::string> error;
        bool operator==(const ReceivedAppleEvent&) const = default;
    };

    // Called with every received event, after it is recorded and logged, on
    // the sending thread.
    using Listener = std::function<void(const ReceivedAppleEvent&)>;

    SimScriptingBridge(std::shared_ptr<SimWorkspace> workspace,
                       std::shared_ptr<SimAppleEventConsent> consent);

    void addListener(Listener listener);

    // The player does not answer `member`: respondsTo is false for it.
    void refuse(const std::string& bundleID, const std::string& member);
    // Events with `selector` fail with `errorText` (an empty selector: every event).
    void failEvents(const std::string& bundleID, const std::string& selector,
                    const std::string& errorText);
    // An unresponsive player answers neither events nor property reads: the
    // sender waits out the timeout it set, then gets "AppleEvent timed out.".
    void setUnresponsive(const std::string& bundleID, bool unresponsive);
    bool isUnresponsive(const std::string& bundleID) const;
    void setProperty(const std::string& bundleID, const std::string& path, Json value);
    // No scripting object can be made for the application.
    void setCreationFails(const std::string& bundleID, bool fails);

    std::vector<ReceivedAppleEvent> received() const;
    std::vector<ReceivedAppleEvent> receivedBy(const std::string& bundleID) const;
    void clear();

    // ScriptingBridge
    std::shared_ptr<ScriptableApplication> application(const std::string& bundleID) override;

    // What the scripting objects call.
    bool respondsTo(const std::string& bundleID, const std::string& member) const;
    // Delivers the event; returns the error text when it fails.
    std::optional<std::string> deliver(const std::string& bundleID, const std::string& selector,
                                       int timeoutTicks);
    std::optional<Json> property(const std::string& bundleID, const std::string& path) const;

  private:
    struct Player {
        std::set<std::string> refused;
        std::map<std::string, std::string> failures;  // selector ("" for all) -> error text
        std::map<std::string, Json> properties;
        bool unresponsive = false;
        bool creationFails = false;
    };

    std::shared_ptr<SimWorkspace> workspace_;
    std::shared_ptr<SimAppleEventConsent> consent_;
    mutable std::mutex mutex_;
    std::map<std::string, Player> players_;
    std::vector<ReceivedAppleEvent> received_;
    std::vector<Listener> listeners_;
};

}  // namespace tavlo
