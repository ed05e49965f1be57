#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/RunningApplication.h"

namespace tavlo {

// Names of notifications that the platform itself posts.
namespace NotificationNames {
// Default centre: the screens were added, removed or rearranged.
inline constexpr char kApplicationDidChangeScreenParameters[] =
    "NSApplicationDidChangeScreenParametersNotification";
// Workspace centre: the user switched to another space.
inline constexpr char kWorkspaceActiveSpaceDidChange[] =
    "NSWorkspaceActiveSpaceDidChangeNotification";
// Workspace centre: an application became active; carries that application.
inline constexpr char kWorkspaceDidActivateApplication[] =
    "NSWorkspaceDidActivateApplicationNotification";
// Workspace centre: the desktop's media players (MediaPlayerService) changed
// the targets they stand for: one appeared or left, or its name or page
// changed; carries none.
inline constexpr char kWorkspaceMediaPlayersDidChange[] =
    "TavloWorkspaceMediaPlayersDidChangeNotification";
}  // namespace NotificationNames

// One posted notification.
struct Notification {
    std::string name;
    // The application the notification is about (the workspace's application
    // key); none when the poster gave none.
    std::optional<RunningApplication> application;
};

// A notification centre of this process: the default centre, or the
// workspace's. Observers see every notification of their name, whoever posted
// it. Safe to call from any thread.
class NotificationCenter {
  public:
    using Token = std::uint64_t;
    using Handler = std::function<void(const Notification&)>;
    virtual ~NotificationCenter() = default;

    // Observes `name`; the handler runs on the main thread. Returns a token for
    // removeObserver(); never fails.
    virtual Token addObserver(const std::string& name, Handler handler) = 0;
    // Ends an observation; once this returns on the main thread the handler is
    // not called again. An unknown token is ignored.
    virtual void removeObserver(Token token) = 0;
    // Posts `notification`. From the main thread the handlers have run when
    // this returns; from another thread they run later on the main queue.
    virtual void post(const Notification& notification) = 0;
};

}  // namespace tavlo
