#include "web/WebPlayerController.h"

#include <utility>

#include "adapter/AdapterNowPlaying.h"
#include "base/MainQueue.h"
#include "control/KeystrokeController.h"
#include "platform/Workspace.h"
#include "web/ScriptTemplate.h"
#include "web/WebSessionOwnership.h"
#include "web/WebTabDetection.h"
#include "web/WebTabScanner.h"

namespace tavlo {

namespace {

constexpr std::string_view kJavaScriptHeader = "tell application id \"{BUNDLE_ID}\"\n";
constexpr std::string_view kFocusHeader = "tell application id \"{BUNDLE_ID}\"\n  activate\n";

constexpr std::string_view kSafariLocator = R"script(  set tgt to missing value
  set tgtWin to missing value
  repeat with w in windows
    repeat with t in tabs of w
      try
        if (URL of t) is "{TAB_URL}" then
          set tgt to t
          set tgtWin to w
          exit repeat
        end if
      end try
    end repeat
    if tgt is not missing value then exit repeat
  end repeat
  if tgt is missing value then
    repeat with w in windows
      repeat with t in tabs of w
        try
          set u to URL of t
          if {FILTER} then
            set tgt to t
            set tgtWin to w
            exit repeat
          end if
        end try
      end repeat
      if tgt is not missing value then exit repeat
    end repeat
  end if
  if tgt is missing value then return "notab"
)script";

constexpr std::string_view kChromiumLocator = R"script(  set tgt to missing value
  set tgtWin to missing value
  set tgtIndex to 0
  repeat with w in windows
    set k to 0
    repeat with t in tabs of w
      set k to k + 1
      try
        if (URL of t) is "{TAB_URL}" then
          set tgt to t
          set tgtWin to w
          set tgtIndex to k
          exit repeat
        end if
      end try
    end repeat
    if tgtIndex > 0 then exit repeat
  end repeat
  if tgtIndex is 0 then
    repeat with w in windows
      set k to 0
      repeat with t in tabs of w
        set k to k + 1
        try
          set u to URL of t
          if {FILTER} then
            set tgt to t
            set tgtWin to w
            set tgtIndex to k
            exit repeat
          end if
        end try
      end repeat
      if tgtIndex > 0 then exit repeat
    end repeat
  end if
  if tgtIndex is 0 then return "notab"
)script";

constexpr std::string_view kSafariJavaScript = R"script(  do JavaScript "{JS}" in tgt
  return "ok"
end tell)script";

constexpr std::string_view kChromiumJavaScript = R"script(  execute tgt javascript "{JS}"
  return "ok"
end tell)script";

constexpr std::string_view kSafariFocus = R"script(  set current tab of tgtWin to tgt
  set index of tgtWin to 1
  return "ok"
end tell)script";

constexpr std::string_view kChromiumFocus = R"script(  set active tab index of tgtWin to tgtIndex
  set index of tgtWin to 1
  return "ok"
end tell)script";

// What a script that reached its tab answers.
constexpr std::string_view kScriptSucceeded = "ok";

// What browsers write to standard error when JavaScript from Apple Events is off.
constexpr std::string_view kSafariJSRefusal = "Allow JavaScript from Apple Events";
constexpr std::string_view kChromiumJSRefusal =
    "Executing JavaScript through AppleScript is turned off";

constexpr const char* kSkippingAdapter =
    "skipping adapter route: %{public}s is playing %{public}s, not %{public}s";
constexpr const char* kRouteAdapterUnconfirmed =
    "route=adapter(unconfirmed) browser=%{public}s target=%{public}s";
constexpr const char* kOpeningLaunchURL = "no %{public}s tab; opening %{public}s";
constexpr const char* kIgnoringCommand = "no %{public}s tab; ignoring command";
constexpr const char* kRouteAdapterFast =
    "route=adapter(fast) browser=%{public}s target=%{public}s";
constexpr const char* kSessionCheck =
    "session check: verdict=%{public}s playing=[%{public}s] myTab=[%{public}s] siblings=%ld";
constexpr const char* kRouteAdapter = "route=adapter browser=%{public}s target=%{public}s";
constexpr const char* kDecliningAdapter =
    "declining adapter route: %{public}s is playing another tab, not %{public}s";
constexpr const char* kRouteJS = "route=js browser=%{public}s target=%{public}s";
constexpr const char* kJSUnavailable =
    "JavaScript from Apple Events unavailable in %{public}s; MediaRemote already covers skip, "
    "so this only matters for a tab that has never played. How to enable it differs per "
    "browser: a Develop-menu toggle in Safari/Chrome/Brave/Edge, a launch flag in Dia, and "
    "nothing at all in Arc, which needs no setting.";
constexpr const char* kRouteKeystroke = "route=keystroke browser=%{public}s target=%{public}s";
constexpr const char* kAllRoutesFailed = "all routes failed for command in %{public}s";

bool succeeded(const std::optional<WebTabScanner::OsascriptResult>& result) {
    return result && result->status == 0 &&
           result->stdout.find(kScriptSucceeded) != std::string::npos;
}

// Whether the session's owner, or its parent application, is the browser.
template <class Owner>
bool ownedBy(const Owner& owner, const std::string& browserBundleID) {
    return owner.bundleID == browserBundleID ||
           (owner.parentBundleID && *owner.parentBundleID == browserBundleID);
}

std::string routeScript(std::string_view header, std::string_view action, BrowserDialect dialect,
                        const std::string& bundleID, const WebTabMatch& match,
                        const WebPlayerTarget& target, std::string_view js) {
    std::string text(header);
    text += dialect == BrowserDialect::safari ? kSafariLocator : kChromiumLocator;
    text += action;
    std::string escapedBundleID = WebPlayerController::escapeForAppleScript(bundleID);
    std::string escapedURL = WebPlayerController::escapeForAppleScript(match.url);
    std::string filter = WebPlayerController::filterCondition(target);
    return ScriptTemplate::fill(
        text,
        {{"BUNDLE_ID", escapedBundleID}, {"TAB_URL", escapedURL}, {"FILTER", filter}, {"JS", js}});
}

}  // namespace

WebPlayerController::WebPlayerController(TargetApp targetApp, WebPlayerTarget target,
                                         Services services)
    : targetApp_(std::move(targetApp)), target_(std::move(target)), services_(services) {}

void WebPlayerController::playPause() {
    handle(WebCommand::toggle);
}

void WebPlayerController::nextTrack() {
    handle(WebCommand::next);
}

void WebPlayerController::previousTrack() {
    handle(WebCommand::previous);
}

void WebPlayerController::handle(WebCommand command) {
    auto match =
        WebTabDetection::currentMatch({services_.workspace, services_.processes}, target_.id);
    if (!match) {
        handleWithoutTab(command);
        return;
    }
    if (!handleWithTab(command, *match)) {
        log_.info(kAllRoutesFailed, match->browserBundleID);
    }
}

void WebPlayerController::handleWithoutTab(WebCommand command) {
    if (auto snapshot = AdapterNowPlaying::getSync()) {
        const std::string& browser = snapshot->ownerBundleID();
        if (WebTabDetection::isSupported(browser)) {
            bool anotherPlayerPlays = false;
            for (const auto& tab : WebTabDetection::cachedMatches(browser)) {
                if (tab.targetID != target_.id &&
                    WebSessionOwnership::titleMatches(tab.title, snapshot->title)) {
                    log_.info(kSkippingAdapter, browser, tab.targetID, target_.id);
                    anotherPlayerPlays = true;
                    break;
                }
            }
            if (!anotherPlayerPlays) {
                sendToSession(command);
                log_.info(kRouteAdapterUnconfirmed, browser, target_.id);
                return;
            }
        }
    }
    if (command == WebCommand::toggle && target_.launchURL) {
        std::string url = *target_.launchURL;
        log_.info(kOpeningLaunchURL, target_.displayName, url);
        MainQueue::shared().async(
            [url, workspace = &services_.workspace] { workspace->openURL(url); });
        return;
    }
    log_.info(kIgnoringCommand, target_.displayName);
}

bool WebPlayerController::handleWithTab(WebCommand command, const WebTabMatch& match) {
    const std::string& browser = match.browserBundleID;
    auto siblings = WebTabDetection::siblings(match);

    auto owner = AdapterNowPlaying::recentOwner(WebTabScanner::kOwnerMaxAge);
    if (owner && ownedBy(*owner, browser)) {
        auto verdict = WebSessionOwnership::judge(owner->title, match, siblings);
        if (verdict != WebSessionOwnership::other) {
            sendToSession(command);
            log_.info(kRouteAdapterFast, browser, target_.id);
            // Only to record the session's owner again.
            AdapterNowPlaying::get(true, [](const auto&) {});
            return true;
        }
    }

    auto snapshot = AdapterNowPlaying::getSync();
    if (snapshot && ownedBy(*snapshot, browser)) {
        auto verdict = WebSessionOwnership::judge(snapshot->title, match, siblings);
        log_.debug(kSessionCheck, verdict.name(), snapshot->title, match.title, siblings.size());
        if (verdict != WebSessionOwnership::other) {
            sendToSession(command);
            log_.info(kRouteAdapter, browser, target_.id);
            return true;
        }
        log_.info(kDecliningAdapter, browser, target_.id);
    }

    BrowserDialect dialect = WebTabDetection::dialect(browser);
    if (tryJavaScript(command, match, dialect)) {
        return true;
    }
    return command == WebCommand::toggle && tryKeystroke(match, dialect);
}

bool WebPlayerController::tryJavaScript(WebCommand command, const WebTabMatch& match,
                                        BrowserDialect dialect) {
    const std::string& browser = match.browserBundleID;
    std::string script = javaScriptRoute(dialect, browser, match, target_, target_.js(command));
    auto result = WebTabScanner::runOsascript(services_.processes, script, kScriptTimeout);
    if (succeeded(result)) {
        log_.info(kRouteJS, browser, target_.id);
        return true;
    }
    if (result && isJSBlocked(result->stderr) && !loggedJSBlocked_) {
        loggedJSBlocked_ = true;
        log_.info(kJSUnavailable, browser);
    }
    return false;
}

bool WebPlayerController::tryKeystroke(const WebTabMatch& match, BrowserDialect dialect) {
    const std::string& browser = match.browserBundleID;
    std::string script = focusRoute(dialect, browser, match, target_);
    auto result = WebTabScanner::runOsascript(services_.processes, script, kScriptTimeout);
    if (!succeeded(result)) {
        return false;
    }
    auto running = services_.workspace.runningApplications(browser);
    if (running.empty()) {
        return false;
    }
    KeystrokeController::postKeyStroke(services_.keyEvents, target_.fallbackKey,
                                       running.front().processIdentifier);
    log_.info(kRouteKeystroke, browser, target_.id);
    return true;
}

void WebPlayerController::sendToSession(WebCommand command) {
    AdapterNowPlaying::send(mediaRemoteID(command));
}

std::string WebPlayerController::escapeForAppleScript(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string WebPlayerController::filterCondition(const WebPlayerTarget& target) {
    return filterCondition(target.urlFilters);
}

std::string WebPlayerController::filterCondition(const std::vector<std::string>& urlFilters) {
    std::string condition;
    for (const auto& filter : urlFilters) {
        if (!condition.empty()) {
            condition += " or ";
        }
        condition += "(u contains \"";
        condition += escapeForAppleScript(filter);
        condition += "\")";
    }
    return condition;
}

std::string WebPlayerController::javaScriptRoute(BrowserDialect dialect,
                                                 const std::string& bundleID,
                                                 const WebTabMatch& match,
                                                 const WebPlayerTarget& target,
                                                 const std::string& js) {
    std::string_view action =
        dialect == BrowserDialect::safari ? kSafariJavaScript : kChromiumJavaScript;
    return routeScript(kJavaScriptHeader, action, dialect, bundleID, match, target, js);
}

std::string WebPlayerController::focusRoute(BrowserDialect dialect, const std::string& bundleID,
                                            const WebTabMatch& match,
                                            const WebPlayerTarget& target) {
    std::string_view action = dialect == BrowserDialect::safari ? kSafariFocus : kChromiumFocus;
    return routeScript(kFocusHeader, action, dialect, bundleID, match, target, {});
}

bool WebPlayerController::isJSBlocked(std::string_view stderrText) {
    return stderrText.find(kSafariJSRefusal) != std::string_view::npos ||
           stderrText.find(kChromiumJSRefusal) != std::string_view::npos;
}

}  // namespace tavlo
