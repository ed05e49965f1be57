#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Clock.h"
#include "base/Logger.h"
#include "catalogue/BrowserDialect.h"
#include "catalogue/WebCommand.h"
#include "catalogue/WebPlayerTarget.h"
#include "control/MusicAppController.h"
#include "web/WebTabMatch.h"

namespace tavlo {

class KeyEventPoster;
class ProcessLauncher;
class Workspace;

// The controller of a web player in a browser tab. A tab cannot be addressed
// directly, so each command tries routes from the least to the most
// intrusive and stops at the first that is known or believed to work:
// 1. the now-playing session (through the adapter), but only when the
//    session evidently belongs to this player's tab and not to another tab
//    of the same browser;
// 2. the player's JavaScript snippet run in the tab;
// 3. play/pause only: the tab brought to the front and the player's
//    fallback key posted to the browser;
// with no tab at all, play/pause opens the player's home page and the other
// commands are ignored. Each decision is one info line (category "web-tab").
//
// Commands run synchronously on the caller's thread, the coordinator's
// command queue, one at a time; one command can block that queue for a tab
// scan, an adapter reading and command, and two osascript runs. Never call
// them on the main thread. Opening the home page is handed to the main queue.
class WebPlayerController final : public MusicAppController {
  public:
    // The limit of each osascript run of a command.
    static constexpr Duration kScriptTimeout = std::chrono::milliseconds(1300);

    // What it uses itself: the workspace (the browsers that run, the home
    // page to open), the launcher of its scripts and tab scans, and the
    // poster of the fallback key; all required.
    struct Services {
        Workspace& workspace;
        ProcessLauncher& processes;
        KeyEventPoster& keyEvents;
    };

    WebPlayerController(TargetApp targetApp, WebPlayerTarget target, Services services);

    const TargetApp& targetApp() const override { return targetApp_; }
    const WebPlayerTarget& target() const { return target_; }
    void playPause() override;
    void nextTrack() override;
    void previousTrack() override;

    // ---- The AppleScript texts (pure, any thread) ---------------------------

    // Text for the inside of an AppleScript string literal: every backslash
    // doubled, then every double quote preceded by a backslash.
    static std::string escapeForAppleScript(std::string_view text);
    // "(u contains \"f\")" for each of the player's URL filters, escaped,
    // joined with " or ".
    static std::string filterCondition(const WebPlayerTarget& target);
    // The same condition over any list of URL filters.
    static std::string filterCondition(const std::vector<std::string>& urlFilters);
    // Finds the tab (the matched URL exactly, else the first tab whose URL
    // contains one of the player's filters; "notab" without either) and runs
    // `js` in it, answering "ok". The bundle identifier and URL are escaped;
    // `js` is inserted as it is, so it must hold no double quote and no
    // backslash (the catalogue's snippets hold neither).
    static std::string javaScriptRoute(BrowserDialect dialect, const std::string& bundleID,
                                       const WebTabMatch& match, const WebPlayerTarget& target,
                                       const std::string& js);
    // Brings the browser to the front, finds the tab as above, selects it and
    // brings its window to the front, answering "ok".
    static std::string focusRoute(BrowserDialect dialect, const std::string& bundleID,
                                  const WebTabMatch& match, const WebPlayerTarget& target);
    // Whether osascript's error text says that the browser refuses
    // JavaScript from Apple Events.
    static bool isJSBlocked(std::string_view stderrText);

  private:
    void handle(WebCommand command);
    // The route chain once a tab is known; false when every route failed.
    bool handleWithTab(WebCommand command, const WebTabMatch& match);
    // With no known tab: the adapter when no other player owns the session,
    // else the home page (play/pause) or nothing.
    void handleWithoutTab(WebCommand command);
    bool tryJavaScript(WebCommand command, const WebTabMatch& match, BrowserDialect dialect);
    bool tryKeystroke(const WebTabMatch& match, BrowserDialect dialect);
    void sendToSession(WebCommand command);

    TargetApp targetApp_;
    WebPlayerTarget target_;
    const Services services_;
    Logger log_{"web-tab"};
    bool loggedJSBlocked_ = false;  // command queue only
};

}  // namespace tavlo
