#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sdbus {
class IConnection;
class IObject;
}  // namespace sdbus

namespace tavlo {

// An MPRIS 2 player on a test's private bus, on its own connection and
// event-loop thread. Records the transport calls it receives. Its state is
// changed from the test's thread; each change emits PropertiesChanged.
class FakeMprisPlayer {
  public:
    struct State {
        std::string identity = "Fake Player";
        std::string desktopEntry;
        std::string playbackStatus = "Paused";
        std::string title;
        std::vector<std::string> artists;
        std::string artUrl;
        std::string url;
        bool canPlay = true;
        bool canGoNext = true;
        bool canGoPrevious = true;
    };
    // How the player behaves on the bus.
    enum class Behaviour {
        answers,
        // Takes its name and never reads its connection: every call to it
        // waits for the caller's limit.
        neverAnswers,
        // Sends its `Metadata` as a text instead of a dictionary.
        malformedMetadata,
    };

    FakeMprisPlayer(const std::string& busAddress, const std::string& busName, State state,
                    Behaviour behaviour = Behaviour::answers);
    ~FakeMprisPlayer();

    // Changes the state and signals the properties that changed.
    void setPlaybackStatus(const std::string& status);
    void setTrack(const std::string& title, const std::vector<std::string>& artists,
                  const std::string& url = {});

    // The transport calls received so far ("PlayPause", "Next", "Previous").
    std::vector<std::string> calls() const;
    // Waits until `count` calls came in, or `limitMs` passed; the calls then.
    std::vector<std::string> waitForCalls(std::size_t count, int limitMs = 2000) const;

  private:
    void record(const std::string& call);

    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IObject> object_;
    Behaviour behaviour_;
    mutable std::mutex mutex_;
    mutable std::condition_variable callsChanged_;
    State state_;
    std::vector<std::string> calls_;
};

}  // namespace tavlo
