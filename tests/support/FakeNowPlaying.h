#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"
#include "nowplaying/AdapterNowPlaying.h"
#include "platform/sim/SimApplicationShell.h"
#include "platform/sim/SimProcess.h"
#include "platform/sim/SimProcessLauncher.h"
#include "platform/sim/SimulatedMac.h"

namespace tavlo {

// The bundled now-playing helper, reduced to what the web routes ask of it:
// `get` prints the session set here (nothing playing when none), `send`
// records its command number. Installs itself, script and framework included,
// into the simulated Mac.
class FakeNowPlaying {
  public:
    explicit FakeNowPlaying(SimulatedMac& mac) : state_(std::make_shared<State>()) {
        for (const auto& path :
             {AdapterNowPlaying::scriptURL(), AdapterNowPlaying::frameworkURL()}) {
            mac.shell().addFile(*path);
        }
        mac.processes().registerProgram(
            AdapterNowPlaying::locations().executable,
            [state = state_](const std::shared_ptr<SimProcess>& process) {
                const auto& arguments = process->arguments();
                std::lock_guard<std::mutex> guard(state->mutex);
                if (arguments.size() >= 3 && arguments[2] == "get") {
                    process->writeOutput(state->session ? state->session->dump() : "{}");
                } else if (arguments.size() == 4 && arguments[2] == "send") {
                    state->sent.push_back(std::stoi(arguments[3]));
                }
            });
    }

    // The session of `bundleID` (with its parent application, when given)
    // playing `title`.
    void setSession(const std::string& bundleID, const std::string& title,
                    const std::optional<std::string>& parentBundleID = std::nullopt) {
        Json payload = {{"bundleIdentifier", bundleID}, {"title", title}, {"playing", true}};
        if (parentBundleID) {
            payload["parentApplicationBundleIdentifier"] = *parentBundleID;
        }
        std::lock_guard<std::mutex> guard(state_->mutex);
        state_->session = payload;
    }
    void clearSession() {
        std::lock_guard<std::mutex> guard(state_->mutex);
        state_->session.reset();
    }
    // The command numbers sent, in order.
    std::vector<int> sent() const {
        std::lock_guard<std::mutex> guard(state_->mutex);
        return state_->sent;
    }

  private:
    struct State {
        std::mutex mutex;
        std::optional<Json> session;
        std::vector<int> sent;
    };
    std::shared_ptr<State> state_;
};

}  // namespace tavlo
