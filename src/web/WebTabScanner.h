#pragma once

// <cstdio> comes first: some C libraries define stdout and stderr as macros,
// and the result's fields must be spelt the same in every file that uses them.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Clock.h"
#include "base/LineSplitter.h"
#include "catalogue/SupportedBrowser.h"
#include "web/WebTabMatch.h"

namespace tavlo {

class ProcessLauncher;
class Workspace;

// Finds the player tabs of running, supported browsers by asking each one for
// its tabs with a short AppleScript run through osascript. Holds no state
// between scans; caching and scheduling belong to WebTabDetection.
//
// scan() and runOsascript() block their caller (a scan for up to a few
// seconds) and must never run on the main thread. The text builders, parse()
// and bestPerTarget() are pure and safe from any thread.
class WebTabScanner {
  public:
    // The outcome of one osascript run that finished in time. Both texts are
    // decoded as UTF-8 with ill-formed bytes replaced, and are not trimmed.
    struct OsascriptResult {
        std::int32_t status = 0;
        std::string stdout;
        std::string stderr;
        bool operator==(const OsascriptResult&) const = default;
    };

    static constexpr std::string_view kOsascriptPath = "/usr/bin/osascript";
    // How long one browser may take to answer the tab-list script.
    static constexpr Duration kScanTimeout = std::chrono::seconds(2);
    // How old the now-playing owner may be to count as playing.
    static constexpr Duration kOwnerMaxAge = std::chrono::seconds(15);

    WebTabScanner() = delete;

    // Every player tab of every running, supported, Automation-granted
    // browser: browsers in priority order (playing, frontmost, then catalogue
    // order), within one browser the tabs in the order it listed them. Consent
    // is asked one browser after the other (up to 3 s each when not cached);
    // the browsers that have it are then asked in parallel, one task each. A
    // browser that fails to answer, or answers with an error, contributes no
    // tabs; the others are not affected. The workspace says which browsers
    // run; the scripts are started through `processes`.
    static std::vector<WebTabMatch> scan(Workspace& workspace, ProcessLauncher& processes);

    // Runs `osascript -e <script>` through `processes` and waits at most `timeout`. None when the
    // tool cannot be started ("osascript failed to spawn: ...") or does not end
    // in time ("osascript timed out"; it is then told to terminate and not
    // waited for). A tool that ends while something it started still holds
    // its output open has not ended in time either (see CollectedRun). Output
    // that fills a pipe does not hold the tool up.
    static std::optional<OsascriptResult> runOsascript(ProcessLauncher& processes,
                                                       const std::string& script, Duration timeout);
    // The program runOsascript() runs; kOsascriptPath unless replaced for the
    // installed context (a stand-in, in tests).
    static std::string osascriptExecutable();
    static void setOsascriptExecutable(std::string path);

    // The tab-list script for one browser. It lists each tab whose URL
    // contains one of the web players' URL filters as the URL, a horizontal
    // tab, the title and a line feed, and stops after the 51st such tab.
    static std::string scanScript(const SupportedBrowser& browser);
    // The AppleScript condition on `u` that pre-selects tabs by URL: one
    // alternative per URL filter of the web player catalogue.
    static std::string urlFilterCondition();

    // The player tabs in one browser's tab-list output, in line order. Empty
    // lines, lines whose URL is on no web player's hosts and lines that are no
    // player page are skipped. Only the first horizontal tab splits a line;
    // URL and title are trimmed of spaces and tabs; no tab means no title. A
    // line longer than LineSplitter::kMaxLineBytes is skipped, and
    // `onDropped` (when given) called for it; scan() logs it.
    static std::vector<WebTabMatch> parse(std::string_view output,
                                          const std::string& browserBundleID,
                                          const std::string& browserName,
                                          const LineSplitter::OnDropped& onDropped = {});

    // At most one match per web player: the best scored, the earlier one on
    // a tie. A tab in the session owner's browser (`owner` or `parentOwner`
    // equals its browser) scores 1, a tab whose title contains the session
    // title scores 2, both 3.
    static WebTabMatchMap bestPerTarget(const std::vector<WebTabMatch>& matches,
                                        const std::optional<std::string>& owner,
                                        const std::optional<std::string>& parentOwner,
                                        const std::optional<std::string>& sessionTitle);
};

}  // namespace tavlo
