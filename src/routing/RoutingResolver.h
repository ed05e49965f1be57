#pragma once

#include <functional>
#include <optional>
#include <string>

#include "web/WebTabMatch.h"

namespace tavlo {

// The rules of automatic routing: from who owns the system's playing session
// (a bundle identifier and a title), the player tabs the last scan found, the
// target chosen last time and a default, the id of the target the media keys
// should drive.
//
// Pure and reentrant: nothing here keeps state. Only isAvailable() and
// needsTabRefresh() ask the platform (running applications, the browser
// catalogue, the tab cache), which is safe from any thread.
//
// A browser or player is the session's owner when the owner's identifier
// belongs to its bundle identifier (catalogue/BundleOwnership.h).
//
// Tabs are judged in ascending order of the map's key (the web player id), so
// when two tabs could both own the session the outcome is the same on every
// run: with the shipped players SoundCloud's tab is judged before YouTube's.
class RoutingResolver {
  public:
    using Availability = std::function<bool(const std::string& id)>;

    RoutingResolver() = delete;

    // The target of a session owned by `owner`. When tabs of a browser that
    // the owner belongs to exist, only they are considered: the first one judged
    // to own the session wins, and none wins when the titles decide nothing.
    // Otherwise the first native player of the catalogue the owner belongs
    // to; none when no player is.
    static std::optional<std::string> targetID(const std::string& owner,
                                               const std::optional<std::string>& title,
                                               const WebTabMatchMap& webTabs);

    // The target automatic routing follows from the session alone; none
    // without an owner. What the panel shows as followed.
    static std::optional<std::string> followedFromSession(
        const std::optional<std::string>& sessionOwner,
        const std::optional<std::string>& sessionTitle, const WebTabMatchMap& webTabs);

    // The first of: the session owner's target; the last resolved id while
    // `isAvailable` says so; the default id (possibly none). Whether the
    // session plays does not matter: a paused owner is followed all the same.
    static std::optional<std::string> resolve(const std::optional<std::string>& sessionOwner,
                                              const std::optional<std::string>& sessionTitle,
                                              bool sessionIsPlaying, const WebTabMatchMap& webTabs,
                                              const std::optional<std::string>& lastResolvedID,
                                              const std::optional<std::string>& defaultID,
                                              const Availability& isAvailable);

    // True when a supported browser owns the session but no tab in `webTabs`
    // belongs to it: the caller should rescan before resolving.
    static bool needsTabRefresh(const std::optional<std::string>& sessionOwner,
                                const WebTabMatchMap& webTabs);

    // Whether the catalogue knows `id` and its target runs now (a web player:
    // its browser runs, as the tab cache knows it). Asks afresh on every call.
    static bool isAvailable(const std::string& id);
};

}  // namespace tavlo
