#pragma once

#include <map>
#include <optional>

#include "platform/EventMonitors.h"

namespace tavlo {

// Simulated event monitors: a test delivers events to this application
// (through the local monitors, in the order they were added, until one
// swallows) or to other applications (to every global monitor). Main thread.
class SimEventMonitors final : public EventMonitors {
  public:
    // An event for this application; returns whether a monitor swallowed it.
    bool sendLocal(const InputEvent& event);
    // An event in another application.
    void sendGlobal(const InputEvent& event);
    // How many monitors of each kind are installed now.
    int localCount() const;
    int globalCount() const;

    Token addLocalMonitor(const std::vector<InputEventType>& types, LocalHandler handler) override;
    std::optional<Token> addGlobalMonitor(const std::vector<InputEventType>& types,
                                          GlobalHandler handler) override;
    void removeMonitor(Token token) override;

  private:
    struct Monitor {
        std::vector<InputEventType> types;
        LocalHandler local;
        GlobalHandler global;
    };
    std::map<Token, Monitor> monitors_;
    Token next_ = 1;
};

}  // namespace tavlo
