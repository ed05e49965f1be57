#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/KeyEventPoster.h"

namespace tavlo {

class SimWorkspace;

// The simulated Mac's synthetic keyboard events. The event source adds flags
// of its own (non-coalesced, 0x100, unless set otherwise), so only a poster
// that sets the flags explicitly delivers exactly the flags it means. Every
// posted event is recorded with the application that received it, resolved by
// process identifier through the workspace, and written to the transcript.
class SimKeyEventPoster final : public KeyEventPoster {
  public:
    struct PostedKeyEvent {
        std::uint16_t keyCode = 0;
        bool keyDown = false;
        std::uint64_t flags = 0;
        std::int32_t pid = 0;
        // The receiving application; empty when no process has that identifier.
        std::string bundleID;
        std::string application;
        bool operator==(const PostedKeyEvent&) const = default;
    };
    // Which events the system fails to create.
    enum class CreationFailure { none, keyDown, keyUp, both };

    // Called with every posted event, after it is recorded, on the posting thread.
    using Listener = std::function<void(const PostedKeyEvent&)>;

    explicit SimKeyEventPoster(std::shared_ptr<SimWorkspace> workspace);

    // What the receiving applications do with the keys (a browser's tab, say).
    void addListener(Listener listener);

    void setSourceFlags(std::uint64_t flags);
    void setCreationFailure(CreationFailure failure);
    std::vector<PostedKeyEvent> posted() const;
    // The source state of every event created so far, in order.
    std::vector<EventSourceState> sourceStates() const;
    // The events an application received, in order.
    std::vector<PostedKeyEvent> receivedBy(const std::string& bundleID) const;
    void clear();
    // Flags as the transcript shows them: "0x100000".
    static std::string describeFlags(std::uint64_t flags);

    // KeyEventPoster
    std::optional<KeyboardEvent> createKeyboardEvent(EventSourceState state, std::uint16_t keyCode,
                                                     bool keyDown) override;
    void postToPid(const KeyboardEvent& event, std::int32_t pid) override;

  private:
    std::shared_ptr<SimWorkspace> workspace_;
    mutable std::mutex mutex_;
    std::uint64_t sourceFlags_ = 0x100;
    CreationFailure failure_ = CreationFailure::none;
    std::vector<EventSourceState> sourceStates_;
    std::vector<PostedKeyEvent> posted_;
    std::vector<Listener> listeners_;
};

}  // namespace tavlo
