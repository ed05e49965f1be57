#include "web/WebTabScanner.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "adapter/AdapterNowPlaying.h"
#include "base/ConcurrentQueue.h"
#include "base/Context.h"
#include "base/LineSplitter.h"
#include "base/Logger.h"
#include "base/UnicodeText.h"
#include "permissions/AutomationPermission.h"
#include "platform/CollectedRun.h"
#include "platform/ProcessLauncher.h"
#include "web/ScriptTemplate.h"
#include "web/WebPlayerController.h"
#include "web/WebPlayerRegistry.h"
#include "web/WebSessionOwnership.h"
#include "web/WebTabDetection.h"

namespace tavlo {

namespace {

constexpr std::string_view kScanScript = R"script(set sep to character id 9
set eol to character id 10
tell application id "{BUNDLE_ID}"
  set out to ""
  set n to 0
  repeat with w in windows
    repeat with t in tabs of w
      try
        set u to URL of t
        if u is not missing value then
          if {URL_CONDITION} then
            set out to out & u & sep & ({TITLE}) & eol
            set n to n + 1
            if n > 50 then return out
          end if
        end if
      end try
    end repeat
  end repeat
  return out
end tell)script";

constexpr const char* kSkippingScan = "skipping scan of %{public}s: Automation not granted";
constexpr const char* kSpawnFailed = "osascript failed to spawn: %{public}s";
constexpr const char* kTimedOut = "osascript timed out";
constexpr const char* kLineDropped = "tab list line longer than %ld bytes skipped";

const Logger& scannerLog() {
    static const Logger log("web-tab");
    return log;
}

// The program runOsascript() runs, per context.
struct OsascriptLocation {
    std::mutex lock;
    std::string executable{WebTabScanner::kOsascriptPath};
};

constexpr std::string_view kSafariTitle = "name of t";

// Room for the first matches of a browser's answer, so that a long list
// moves its records a few times only.
constexpr std::size_t kFirstRoom = 8;
constexpr std::string_view kChromiumTitle = "title of t";

// Spaces and horizontal tabs off both ends; line breaks stay.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlank = " \t";
    std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

// The running, supported browsers in priority order that may be sent Apple
// Events; the others are logged and left out.
std::vector<SupportedBrowser> browsersToScan(Workspace& workspace) {
    auto owner = AdapterNowPlaying::recentOwner(WebTabScanner::kOwnerMaxAge);
    std::optional<std::string> playing;
    if (owner) {
        playing = owner->bundleID;
    }
    std::vector<SupportedBrowser> granted;
    for (auto& browser :
         WebTabDetection::runningSupportedBrowsersFrontmostFirst(workspace, playing)) {
        if (AutomationPermission::blockingStatus(browser.bundleID) == AutomationStatus::granted) {
            granted.push_back(std::move(browser));
        } else {
            scannerLog().info(kSkippingScan, browser.bundleID);
        }
    }
    return granted;
}

}  // namespace

std::vector<WebTabMatch> WebTabScanner::scan(Workspace& workspace, ProcessLauncher& processes) {
    std::vector<SupportedBrowser> browsers = browsersToScan(workspace);
    if (browsers.empty()) {
        return {};
    }
    std::vector<std::vector<WebTabMatch>> slots(browsers.size());
    std::mutex slotsLock;
    concurrentPerform(browsers.size(), [&](std::size_t i) {
        const SupportedBrowser& browser = browsers[i];
        std::vector<WebTabMatch> found;
        auto result = runOsascript(processes, scanScript(browser), kScanTimeout);
        if (result && result->status == 0) {
            found = parse(result->stdout, browser.bundleID,
                          WebTabDetection::name(workspace, browser.bundleID), [] {
                              scannerLog().info(kLineDropped,
                                                static_cast<long>(LineSplitter::kMaxLineBytes));
                          });
        }
        std::lock_guard<std::mutex> guard(slotsLock);
        slots[i] = std::move(found);
    });
    std::vector<WebTabMatch> all;
    for (auto& slot : slots) {
        all.insert(all.end(), std::make_move_iterator(slot.begin()),
                   std::make_move_iterator(slot.end()));
    }
    return all;
}

std::optional<WebTabScanner::OsascriptResult> WebTabScanner::runOsascript(
    ProcessLauncher& processes, const std::string& script, Duration timeout) {
    LaunchRequest request;
    request.executable = osascriptExecutable();
    request.arguments = {"-e", script};
    request.standardOutput = OutputMode::pipe;
    request.standardError = OutputMode::pipe;
    CollectedRun run = CollectedRun::run(processes, std::move(request), timeout);
    switch (run.outcome) {
        case CollectedRun::Outcome::launchFailed:
            scannerLog().info(kSpawnFailed, run.launchError);
            return std::nullopt;
        case CollectedRun::Outcome::timedOut:
            scannerLog().info(kTimedOut);
            return std::nullopt;
        case CollectedRun::Outcome::ended:
            break;
    }
    return OsascriptResult{run.exit.status, validUtf8(run.output), validUtf8(run.errorOutput)};
}

std::string WebTabScanner::osascriptExecutable() {
    auto& location = Context::current().get<OsascriptLocation>();
    std::lock_guard<std::mutex> guard(location.lock);
    return location.executable;
}

void WebTabScanner::setOsascriptExecutable(std::string path) {
    auto& location = Context::current().get<OsascriptLocation>();
    std::lock_guard<std::mutex> guard(location.lock);
    location.executable = std::move(path);
}

std::string WebTabScanner::urlFilterCondition() {
    return WebPlayerController::filterCondition(WebPlayerRegistry::urlFilters());
}

std::string WebTabScanner::scanScript(const SupportedBrowser& browser) {
    std::string bundleID = WebPlayerController::escapeForAppleScript(browser.bundleID);
    std::string condition = urlFilterCondition();
    std::string_view title =
        browser.dialect == BrowserDialect::safari ? kSafariTitle : kChromiumTitle;
    return ScriptTemplate::fill(
        kScanScript, {{"BUNDLE_ID", bundleID}, {"URL_CONDITION", condition}, {"TITLE", title}});
}

std::vector<WebTabMatch> WebTabScanner::parse(std::string_view output,
                                              const std::string& browserBundleID,
                                              const std::string& browserName,
                                              const LineSplitter::OnDropped& onDropped) {
    // Grows with the matches kept, never with the lines read.
    std::vector<WebTabMatch> matches;
    // Parsed once per line for the host and the player-page tests, into the
    // same buffers every time.
    WebPlayerTarget::PageAddress address;
    auto onLine = [&](std::string_view line) {
        if (line.empty()) {
            return;
        }
        std::size_t split = line.find('\t');
        std::string_view url = trimmed(line.substr(0, split));
        if (!WebPlayerTarget::PageAddress::read(url, address)) {
            return;
        }
        const WebPlayerTarget* target = WebPlayerRegistry::targetFor(address);
        if (target == nullptr || !target->isPlayerPage(address)) {
            return;
        }
        std::string_view title =
            split == std::string_view::npos ? std::string_view() : trimmed(line.substr(split + 1));
        if (matches.empty()) {
            matches.reserve(kFirstRoom);
        }
        matches.push_back(WebTabMatch{target->id, browserBundleID, browserName, std::string(url),
                                      std::string(title)});
    };
    LineSplitter::forEachLine(output, onLine, onDropped);
    return matches;
}

WebTabMatchMap WebTabScanner::bestPerTarget(const std::vector<WebTabMatch>& matches,
                                            const std::optional<std::string>& owner,
                                            const std::optional<std::string>& parentOwner,
                                            const std::optional<std::string>& sessionTitle) {
    struct Scored {
        WebTabMatch match;
        int score;
    };
    std::map<std::string, Scored> best;
    for (const auto& match : matches) {
        bool inOwnersBrowser = (owner && *owner == match.browserBundleID) ||
                               (parentOwner && *parentOwner == match.browserBundleID);
        bool titleMatches =
            sessionTitle && WebSessionOwnership::titleMatches(match.title, *sessionTitle);
        int score = (titleMatches ? 2 : 0) + (inOwnersBrowser ? 1 : 0);
        auto it = best.find(match.targetID);
        if (it == best.end()) {
            best.emplace(match.targetID, Scored{match, score});
        } else if (it->second.score < score) {
            it->second = Scored{match, score};
        }
    }
    WebTabMatchMap out;
    for (auto& [targetID, scored] : best) {
        out.emplace(targetID, std::move(scored.match));
    }
    return out;
}

}  // namespace tavlo
