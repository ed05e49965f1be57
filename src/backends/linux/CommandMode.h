#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "catalogue/MediaKey.h"

namespace sdbus {
class IConnection;
class IObject;
}  // namespace sdbus

namespace tavlo {

// Tavlo's own name on the session bus, `app.tavlo.Tavlo`: the running
// instance serves it, `tavlo play-pause|next|previous` hands it a key, and a
// second `tavlo` asks it to open its panel. Holding the name makes Tavlo
// single-instance.
//
// - The server lives on its own bus connection and a thread of its own that
//   runs the connection's loop; onKey and onOpenPanel run there, so a key
//   never waits for the main thread. When the bus goes away the thread logs
//   it and ends; the process goes on without commands.
// - Every call the client makes has a short limit (kCallLimit).
class CommandMode {
  public:
    static constexpr std::string_view kBusName = "app.tavlo.Tavlo";
    static constexpr std::string_view kObjectPath = "/app/tavlo/Tavlo";
    static constexpr std::string_view kInterface = "app.tavlo.Tavlo";
    static constexpr int kCallLimitMilliseconds = 500;

    struct Handlers {
        // A key the user's bound command sent: one press (down, then up).
        std::function<void(MediaKey key)> onKey;
        // A second instance was started: show the panel.
        std::function<void()> onOpenPanel;
    };

    // The key a command word names ("play-pause", "next", "previous"); none
    // for any other word.
    static std::optional<MediaKey> keyForCommand(std::string_view word);

    // The client side, before anything else in the process: when the first
    // argument is a command word, sends it to the running instance and returns
    // the exit status (0 when it was handed over, 1 with a line on standard
    // error when no Tavlo runs or it did not answer). None for any other
    // command line. An empty `busAddress` is the user's session bus.
    static std::optional<int> runClient(int argc, char** argv, const std::string& busAddress = {});

    // Claims the name and serves it. None when another instance holds it (it
    // has been asked to open its panel then) or there is no session bus to
    // claim it on; `anotherInstance` tells the two apart.
    static std::unique_ptr<CommandMode> serve(Handlers handlers, bool& anotherInstance,
                                              const std::string& busAddress = {});

    ~CommandMode();
    CommandMode(const CommandMode&) = delete;
    CommandMode& operator=(const CommandMode&) = delete;

  private:
    CommandMode(std::unique_ptr<sdbus::IConnection> connection, Handlers handlers);

    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IObject> object_;
    Handlers handlers_;
    std::thread loop_;
};

}  // namespace tavlo
