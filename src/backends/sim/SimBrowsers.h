#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "catalogue/BrowserDialect.h"
#include "catalogue/WebCommand.h"

namespace tavlo {

class SimAppleEventConsent;
class SimProcess;
class SimWorkspace;
struct SimWebPlayerPage;

// The simulated Mac's web browsers: windows of tabs, each tab with a URL, a
// title and the state of the player in it. They answer the AppleScript texts
// that osascript brings them by reading the script, as a browser's scripting
// dictionary would:
// - the tab-list script: every tab whose URL contains one of the script's URL
//   filters, "URL<tab>title<line feed>", up to the script's own limit; a
//   script that reads the other dialect's title property reads no tab;
// - the JavaScript script: finds the tab (the URL exactly, else the first tab
//   that contains a filter; "notab" without either) and runs the snippet: a
//   control script of the tab's player page toggles or skips the player of
//   that tab (only the exact texts of SimWebPlayerPage: any other text, a
//   wrong selector say, runs to no effect); JavaScript from Apple Events may
//   be turned off, and the browser then answers with its refusal text;
// - the focus script: activates the browser (it becomes frontmost), selects
//   the tab and brings its window to the front, so that a key posted to the
//   browser next reaches the player in that tab.
// A script in the other dialect's vocabulary fails as it would not compile. A
// script to a browser that does not run launches it first, as on a Mac. It
// needs the Automation consent: a decided answer applies at once; while the
// user has not decided, the system prompts, as it would for osascript.
//
// What the players receive is written to the transcript (category "sim"),
// "YouTube tab in Google Chrome: toggle", and recorded. Safe from any thread.
class SimBrowsers {
  public:
    // How a command reached a tab's player: its snippet, its key, or the
    // system's now-playing session that the browser owns.
    enum class Via { javaScript, key, session };
    // A command that reached the player in a tab.
    struct PlayerCommand {
        std::string bundleID;
        std::string url;
        std::string targetID;  // the web player of the tab
        WebCommand command = WebCommand::toggle;
        Via via = Via::javaScript;
        bool operator==(const PlayerCommand&) const = default;
    };
    enum class ScriptKind { tabList, javaScript, focus, unknown };
    // A script a browser was sent (before consent and its answer).
    struct ScriptRecord {
        std::string bundleID;
        ScriptKind kind = ScriptKind::unknown;
        bool operator==(const ScriptRecord&) const = default;
    };
    struct Tab {
        std::string url;
        std::string title;
        bool playing = false;
    };
    // What osascript prints and how it ends.
    struct ScriptAnswer {
        int status = 0;
        std::string output;
        std::string errorOutput;
    };

    static constexpr std::string_view kOsascriptPath = "/usr/bin/osascript";

    SimBrowsers(std::shared_ptr<SimWorkspace> workspace,
                std::shared_ptr<SimAppleEventConsent> consent);
    SimBrowsers(const SimBrowsers&) = delete;
    SimBrowsers& operator=(const SimBrowsers&) = delete;

    // The world. A browser is installed in the workspace under `name`; it
    // speaks `dialect` (when not given, Safari's for Safari, its preview and
    // Kagi's browser, else Chrome's).
    void addBrowser(const std::string& bundleID, const std::string& name,
                    std::optional<BrowserDialect> dialect = std::nullopt);
    bool hasBrowser(const std::string& bundleID) const;
    // Opens a tab at the end of window `window` (1 is the front window; one
    // more than the number of windows opens a new window at the back).
    void openTab(const std::string& bundleID, const Tab& tab, std::size_t window = 1);
    // Closes the first tab with that URL; false when there is none. A window
    // left without tabs closes.
    bool closeTab(const std::string& bundleID, const std::string& url);
    bool retitleTab(const std::string& bundleID, const std::string& url, const std::string& title);
    // Starts or stops the player in the first tab with that URL, as the user
    // would in the page; false when there is no such tab.
    bool setTabPlaying(const std::string& bundleID, const std::string& url, bool playing);
    // Every tab of every browser, by bundle identifier, then window and tab
    // order.
    struct ListedTab {
        std::string bundleID;
        std::string browserName;
        Tab tab;
    };
    std::vector<ListedTab> allTabs() const;
    // The first tab with that URL, in window and tab order.
    std::optional<Tab> tab(const std::string& bundleID, const std::string& url) const;
    // The selected tab of the front window.
    std::optional<Tab> frontTab(const std::string& bundleID) const;
    void setJavaScriptAllowed(const std::string& bundleID, bool allowed);
    // What the browser writes to standard error when it refuses JavaScript
    // (by default, its dialect's usual wording).
    void setJavaScriptRefusal(const std::string& bundleID, const std::string& text);
    // How long the browser takes to answer a script (virtual time).
    void setResponseDelay(const std::string& bundleID, Duration delay);
    // The tab-list script prints its list and then ends with `status`, as a
    // script that fails after writing does (0 by default).
    void setListingExitStatus(const std::string& bundleID, int status);

    std::vector<PlayerCommand> received() const;
    std::vector<ScriptRecord> scripts() const;

    // The osascript program: answers `osascript -e <script>` after the
    // browser's delay, unless the process is ended first.
    void runOsascript(const std::shared_ptr<SimProcess>& process);
    // The answer to `osascript <arguments...>`, with its effects.
    ScriptAnswer answer(const std::vector<std::string>& arguments);
    // A key event posted to process `pid`: a key-down of a tab's fallback key
    // toggles the player in the front window's selected tab.
    void receiveKey(std::int32_t pid, std::uint16_t keyCode, bool keyDown);
    // A command of the now-playing session that the browser owns: it goes to
    // the first player tab whose title holds the session's title (without
    // regard to case, runs of white space as one), else to the first player
    // tab that plays. False when the browser has no such tab.
    bool receiveSessionCommand(const std::string& bundleID, const std::string& sessionTitle,
                               WebCommand command);

  private:
    struct Window {
        std::vector<Tab> tabs;
        std::size_t current = 0;
    };
    struct Browser {
        std::string bundleID;
        std::string name;
        BrowserDialect dialect = BrowserDialect::chromium;
        std::vector<Window> windows;
        bool javaScriptAllowed = true;
        std::optional<std::string> javaScriptRefusal;
        Duration delay{0};
        int listingExitStatus = 0;
    };
    struct Located {
        std::size_t window = 0;
        std::size_t tab = 0;
    };

    ScriptAnswer answerScript(const std::string& script);
    ScriptAnswer listTabs(Browser& browser, const std::string& script);
    ScriptAnswer runJavaScript(Browser& browser, const std::string& script);
    ScriptAnswer focus(Browser& browser, const std::string& script);
    // Applies a recognised transport snippet to a tab; mutex_ held.
    void deliver(Browser& browser, Tab& tab, const std::string& js);
    // Applies a command to the player of a tab and logs it; mutex_ held.
    void apply(Browser& browser, Tab& tab, const SimWebPlayerPage& page, WebCommand command,
               Via via);
    static std::optional<Located> locate(const Browser& browser, const std::string& url,
                                         const std::vector<std::string>& filters);
    Browser* find(const std::string& bundleID);
    // The first tab with that URL; mutex_ held.
    static Tab* findTab(Browser& browser, const std::string& url);
    const Browser* find(const std::string& bundleID) const;

    std::shared_ptr<SimWorkspace> workspace_;
    std::shared_ptr<SimAppleEventConsent> consent_;
    mutable std::mutex mutex_;
    std::map<std::string, Browser> browsers_;
    std::vector<PlayerCommand> received_;
    std::vector<ScriptRecord> scripts_;
};

}  // namespace tavlo
