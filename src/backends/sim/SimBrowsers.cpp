#include "backends/sim/SimBrowsers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <utility>

#include "backends/sim/SimAppleEventConsent.h"
#include "backends/sim/SimLog.h"
#include "backends/sim/SimProcess.h"
#include "backends/sim/SimWebPlayerPage.h"
#include "backends/sim/SimWorkspace.h"

namespace tavlo {

namespace {

// What the scripts say, as the browsers read them.
constexpr std::string_view kTellPrefix = "tell application id \"";
constexpr std::string_view kTabListLine = "set out to out & u & sep & (";
constexpr std::string_view kTabLimitPrefix = "if n > ";
constexpr std::string_view kFilterPrefix = "(u contains \"";
constexpr std::string_view kFilterSuffix = "\")";
constexpr std::string_view kTabURLPrefix = "if (URL of t) is \"";
constexpr std::string_view kTabURLSuffix = "\" then";
constexpr std::string_view kSafariJavaScript = "do JavaScript \"";
constexpr std::string_view kSafariJavaScriptSuffix = "\" in tgt";
constexpr std::string_view kChromiumJavaScript = "execute tgt javascript \"";
constexpr std::string_view kChromiumJavaScriptSuffix = "\"\n";
constexpr std::string_view kActivate = "\n  activate\n";
constexpr std::string_view kRaiseWindow = "set index of tgtWin to 1";
constexpr std::string_view kSafariSelectTab = "set current tab of tgtWin to tgt";
constexpr std::string_view kChromiumSelectTab = "set active tab index of tgtWin to tgtIndex";
constexpr std::string_view kSafariTitleProperty = "name of t";
constexpr std::string_view kChromiumTitleProperty = "title of t";

constexpr const char* kNoTab = "notab\n";
constexpr const char* kOK = "ok\n";
constexpr const char* kSyntaxError =
    "syntax error: Expected end of line but found identifier. (-2741)\n";

// The browsers that speak Safari's scripting vocabulary; every other speaks
// Chrome's.
constexpr std::string_view kSafariDialectBrowsers[] = {
    "com.apple.Safari",
    "com.apple.SafariTechnologyPreview",
    "com.kagi.kagimacOS",
};

BrowserDialect dialectOf(const std::string& bundleID) {
    return std::find(std::begin(kSafariDialectBrowsers), std::end(kSafariDialectBrowsers),
                     bundleID) != std::end(kSafariDialectBrowsers)
               ? BrowserDialect::safari
               : BrowserDialect::chromium;
}

// A browser hands a session's command to the tab that shows the session's
// title: the tab's title holds it, letters compared without case and runs of
// white space as one space. An empty title names no tab.
std::string foldedTitle(std::string_view title) {
    std::string out;
    bool space = false;
    for (char c : title) {
        auto u = static_cast<unsigned char>(c);
        if (std::isspace(u) != 0) {
            space = !out.empty();
            continue;
        }
        if (space) {
            out += ' ';
            space = false;
        }
        out += static_cast<char>(std::tolower(u));
    }
    return out;
}

bool showsTitle(const std::string& tabTitle, const std::string& sessionTitle) {
    std::string session = foldedTitle(sessionTitle);
    return !session.empty() && foldedTitle(tabTitle).find(session) != std::string::npos;
}

std::string defaultRefusal(const std::string& name, BrowserDialect dialect) {
    if (dialect == BrowserDialect::safari) {
        return "execution error: " + name +
               " got an error: You must enable 'Allow JavaScript from Apple Events' in the "
               "Develop menu to use 'do JavaScript'. (8)\n";
    }
    return "execution error: " + name +
           " got an error: Executing JavaScript through AppleScript is turned off. To turn it "
           "on, from the menu bar, go to View > Developer > Allow JavaScript from Apple "
           "Events. (12)\n";
}

// The AppleScript string literal that starts at `from` (just after its opening
// quote), with \" and \\ read as escapes; the position after its closing quote
// is returned in `end`. None when the literal does not end.
std::optional<std::string> literalAt(std::string_view script, std::size_t from, std::size_t& end) {
    std::string text;
    for (std::size_t i = from; i < script.size(); ++i) {
        char c = script[i];
        if (c == '\\' && i + 1 < script.size()) {
            text += script[++i];
        } else if (c == '"') {
            end = i + 1;
            return text;
        } else {
            text += c;
        }
    }
    return std::nullopt;
}

// The literal after the first `prefix`, which must be followed by `suffix`.
std::optional<std::string> literalBetween(std::string_view script, std::string_view prefix,
                                          std::string_view suffix) {
    std::size_t at = script.find(prefix);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t end = 0;
    auto text = literalAt(script, at + prefix.size(), end);
    // The closing quote is the first character of the suffix.
    if (!text || script.substr(end - 1, suffix.size()) != suffix) {
        return std::nullopt;
    }
    return text;
}

// Every URL filter of the script's conditions; none when one is malformed.
std::optional<std::vector<std::string>> filtersIn(std::string_view script) {
    std::vector<std::string> filters;
    for (std::size_t at = script.find(kFilterPrefix); at != std::string_view::npos;
         at = script.find(kFilterPrefix, at + 1)) {
        std::size_t end = 0;
        auto filter = literalAt(script, at + kFilterPrefix.size(), end);
        if (!filter || script.substr(end - 1, kFilterSuffix.size()) != kFilterSuffix) {
            return std::nullopt;
        }
        filters.push_back(*filter);
    }
    return filters;
}

bool containsAny(const std::string& url, const std::vector<std::string>& filters) {
    return std::any_of(filters.begin(), filters.end(),
                       [&](const std::string& f) { return url.find(f) != std::string::npos; });
}

SimBrowsers::ScriptAnswer failure(std::string errorOutput) {
    return SimBrowsers::ScriptAnswer{1, {}, std::move(errorOutput)};
}

}  // namespace

SimBrowsers::SimBrowsers(std::shared_ptr<SimWorkspace> workspace,
                         std::shared_ptr<SimAppleEventConsent> consent)
    : workspace_(std::move(workspace)), consent_(std::move(consent)) {}

void SimBrowsers::addBrowser(const std::string& bundleID, const std::string& name,
                             std::optional<BrowserDialect> dialect) {
    workspace_->install(bundleID, name);
    std::lock_guard<std::mutex> guard(mutex_);
    Browser& browser = browsers_[bundleID];
    browser.bundleID = bundleID;
    browser.name = name;
    browser.dialect = dialect.value_or(dialectOf(bundleID));
}

bool SimBrowsers::hasBrowser(const std::string& bundleID) const {
    std::lock_guard<std::mutex> guard(mutex_);
    return find(bundleID) != nullptr;
}

void SimBrowsers::openTab(const std::string& bundleID, const Tab& tab, std::size_t window) {
    std::string name;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        Browser* browser = find(bundleID);
        if (browser == nullptr) {
            return;
        }
        std::size_t index = std::clamp<std::size_t>(window, 1, browser->windows.size() + 1) - 1;
        if (index == browser->windows.size()) {
            browser->windows.emplace_back();
        }
        Window& target = browser->windows[index];
        target.tabs.push_back(tab);
        target.current = target.tabs.size() - 1;
        name = browser->name;
    }
    simLog().info("%{public}s opened tab %{public}s [%{public}s]", name, tab.url, tab.title);
}

bool SimBrowsers::closeTab(const std::string& bundleID, const std::string& url) {
    std::string name;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        Browser* browser = find(bundleID);
        if (browser == nullptr) {
            return false;
        }
        bool closed = false;
        for (auto& window : browser->windows) {
            auto it = std::find_if(window.tabs.begin(), window.tabs.end(),
                                   [&](const Tab& t) { return t.url == url; });
            if (it != window.tabs.end()) {
                window.tabs.erase(it);
                window.current =
                    window.tabs.empty() ? 0 : std::min(window.current, window.tabs.size() - 1);
                closed = true;
                break;
            }
        }
        std::erase_if(browser->windows, [](const Window& w) { return w.tabs.empty(); });
        if (!closed) {
            return false;
        }
        name = browser->name;
    }
    simLog().info("%{public}s closed tab %{public}s", name, url);
    return true;
}

bool SimBrowsers::retitleTab(const std::string& bundleID, const std::string& url,
                             const std::string& title) {
    std::string name;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        Browser* browser = find(bundleID);
        if (browser == nullptr) {
            return false;
        }
        Tab* found = findTab(*browser, url);
        if (found == nullptr) {
            return false;
        }
        found->title = title;
        name = browser->name;
    }
    simLog().info("%{public}s tab %{public}s is now titled [%{public}s]", name, url, title);
    return true;
}

bool SimBrowsers::setTabPlaying(const std::string& bundleID, const std::string& url, bool playing) {
    std::string name;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        Browser* browser = find(bundleID);
        Tab* found = browser ? findTab(*browser, url) : nullptr;
        if (found == nullptr) {
            return false;
        }
        found->playing = playing;
        name = browser->name;
    }
    simLog().info("%{public}s tab %{public}s %{public}s", name, url,
                  playing ? "starts playing" : "stops playing");
    return true;
}

std::vector<SimBrowsers::ListedTab> SimBrowsers::allTabs() const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<ListedTab> out;
    for (const auto& [bundleID, browser] : browsers_) {
        for (const auto& window : browser.windows) {
            for (const auto& t : window.tabs) {
                out.push_back(ListedTab{bundleID, browser.name, t});
            }
        }
    }
    return out;
}

SimBrowsers::Tab* SimBrowsers::findTab(Browser& browser, const std::string& url) {
    for (auto& window : browser.windows) {
        for (auto& t : window.tabs) {
            if (t.url == url) {
                return &t;
            }
        }
    }
    return nullptr;
}

std::optional<SimBrowsers::Tab> SimBrowsers::tab(const std::string& bundleID,
                                                 const std::string& url) const {
    std::lock_guard<std::mutex> guard(mutex_);
    if (const Browser* browser = find(bundleID)) {
        for (const auto& window : browser->windows) {
            for (const auto& t : window.tabs) {
                if (t.url == url) {
                    return t;
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<SimBrowsers::Tab> SimBrowsers::frontTab(const std::string& bundleID) const {
    std::lock_guard<std::mutex> guard(mutex_);
    const Browser* browser = find(bundleID);
    if (browser == nullptr || browser->windows.empty()) {
        return std::nullopt;
    }
    const Window& front = browser->windows.front();
    return front.tabs[front.current];
}

void SimBrowsers::setJavaScriptAllowed(const std::string& bundleID, bool allowed) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (Browser* browser = find(bundleID)) {
        browser->javaScriptAllowed = allowed;
    }
}

void SimBrowsers::setJavaScriptRefusal(const std::string& bundleID, const std::string& text) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (Browser* browser = find(bundleID)) {
        browser->javaScriptRefusal = text;
    }
}

void SimBrowsers::setResponseDelay(const std::string& bundleID, Duration delay) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (Browser* browser = find(bundleID)) {
        browser->delay = delay;
    }
}

void SimBrowsers::setListingExitStatus(const std::string& bundleID, int status) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (Browser* browser = find(bundleID)) {
        browser->listingExitStatus = status;
    }
}

std::vector<SimBrowsers::PlayerCommand> SimBrowsers::received() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return received_;
}

std::vector<SimBrowsers::ScriptRecord> SimBrowsers::scripts() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return scripts_;
}

void SimBrowsers::runOsascript(const std::shared_ptr<SimProcess>& process) {
    const auto& arguments = process->arguments();
    Duration delay{0};
    if (arguments.size() == 2) {
        std::size_t end = 0;
        std::size_t at = arguments[1].find(kTellPrefix);
        if (at != std::string::npos) {
            if (auto bundleID = literalAt(arguments[1], at + kTellPrefix.size(), end)) {
                std::lock_guard<std::mutex> guard(mutex_);
                if (const Browser* browser = find(*bundleID)) {
                    delay = browser->delay;
                }
            }
        }
    }
    if (delay > Duration::zero() && !process->sleep(delay)) {
        return;
    }
    ScriptAnswer result = answer(arguments);
    process->writeOutput(result.output);
    process->writeError(result.errorOutput);
    process->exit(result.status);
}

SimBrowsers::ScriptAnswer SimBrowsers::answer(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2 || arguments[0] != "-e") {
        return failure("usage: osascript -e statement\n");
    }
    return answerScript(arguments[1]);
}

SimBrowsers::ScriptAnswer SimBrowsers::answerScript(const std::string& script) {
    auto bundleID = literalBetween(script, kTellPrefix, "\"\n");
    if (!bundleID) {
        return failure(kSyntaxError);
    }
    ScriptKind kind = ScriptKind::unknown;
    if (script.find(kTabListLine) != std::string::npos) {
        kind = ScriptKind::tabList;
    } else if (script.find(kSafariJavaScript) != std::string::npos ||
               script.find(kChromiumJavaScript) != std::string::npos) {
        kind = ScriptKind::javaScript;
    } else if (script.find(kRaiseWindow) != std::string::npos) {
        kind = ScriptKind::focus;
    }
    std::string name;
    bool running = false;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        scripts_.push_back(ScriptRecord{*bundleID, kind});
        const Browser* browser = find(*bundleID);
        if (browser == nullptr) {
            return failure("execution error: Can\u2019t get application id \"" + *bundleID +
                           "\". (-1728)\n");
        }
        name = browser->name;
    }
    running = workspace_->isRunning(*bundleID);
    if (!running) {
        workspace_->launch(*bundleID, name);
    }
    auto consent = consent_->decision(*bundleID);
    if (!consent) {
        consent = consent_->determinePermission(*bundleID, true);
    }
    if (!consent || *consent != SimAppleEventConsent::kGranted) {
        return failure("execution error: Not authorized to send Apple events to " + name + ". (" +
                       std::to_string(consent.value_or(-1743)) + ")\n");
    }
    std::lock_guard<std::mutex> guard(mutex_);
    Browser* browser = find(*bundleID);
    switch (kind) {
        case ScriptKind::tabList:
            return listTabs(*browser, script);
        case ScriptKind::javaScript:
            return runJavaScript(*browser, script);
        case ScriptKind::focus:
            return focus(*browser, script);
        case ScriptKind::unknown:
            break;
    }
    return failure(kSyntaxError);
}

SimBrowsers::ScriptAnswer SimBrowsers::listTabs(Browser& browser, const std::string& script) {
    std::size_t at = script.find(kTabListLine) + kTabListLine.size();
    std::string_view property = std::string_view(script).substr(at);
    property = property.substr(0, property.find(')'));
    std::string_view ownProperty =
        browser.dialect == BrowserDialect::safari ? kSafariTitleProperty : kChromiumTitleProperty;
    auto filters = filtersIn(script);
    if (!filters) {
        return failure(kSyntaxError);
    }
    std::optional<std::size_t> limit;
    if (std::size_t l = script.find(kTabLimitPrefix); l != std::string::npos) {
        const char* first = script.data() + l + kTabLimitPrefix.size();
        std::size_t value = 0;
        auto [end, error] = std::from_chars(first, script.data() + script.size(), value);
        if (error != std::errc() || end == first) {
            return failure(kSyntaxError);
        }
        limit = value;
    }
    std::string out;
    std::size_t listed = 0;
    // Each tab is read inside `try`: a property the browser does not have
    // fails the read, and the tab is skipped.
    bool readable = property == ownProperty;
    for (const auto& window : browser.windows) {
        for (const auto& t : window.tabs) {
            if (!readable || !containsAny(t.url, *filters)) {
                continue;
            }
            out += t.url + "\t" + t.title + "\n";
            ++listed;
            if (limit && listed > *limit) {
                break;
            }
        }
        if (limit && listed > *limit) {
            break;
        }
    }
    simLog().info("%{public}s listed %ld tab(s)", browser.name, listed);
    return ScriptAnswer{browser.listingExitStatus, out + "\n", {}};
}

SimBrowsers::ScriptAnswer SimBrowsers::runJavaScript(Browser& browser, const std::string& script) {
    bool safari = browser.dialect == BrowserDialect::safari;
    auto js = safari ? literalBetween(script, kSafariJavaScript, kSafariJavaScriptSuffix)
                     : literalBetween(script, kChromiumJavaScript, kChromiumJavaScriptSuffix);
    auto url = literalBetween(script, kTabURLPrefix, kTabURLSuffix);
    auto filters = filtersIn(script);
    if (!js || !url || !filters) {
        return failure(kSyntaxError);
    }
    auto located = locate(browser, *url, *filters);
    if (!located) {
        simLog().info("%{public}s has no tab for the script", browser.name);
        return ScriptAnswer{0, kNoTab, {}};
    }
    if (!browser.javaScriptAllowed) {
        simLog().info("%{public}s refused JavaScript from Apple Events", browser.name);
        return failure(
            browser.javaScriptRefusal.value_or(defaultRefusal(browser.name, browser.dialect)));
    }
    deliver(browser, browser.windows[located->window].tabs[located->tab], *js);
    return ScriptAnswer{0, kOK, {}};
}

SimBrowsers::ScriptAnswer SimBrowsers::focus(Browser& browser, const std::string& script) {
    bool safari = browser.dialect == BrowserDialect::safari;
    auto url = literalBetween(script, kTabURLPrefix, kTabURLSuffix);
    auto filters = filtersIn(script);
    if (!url || !filters || script.find(kActivate) == std::string::npos) {
        return failure(kSyntaxError);
    }
    workspace_->setFrontmost(browser.bundleID);
    simLog().info("%{public}s is now frontmost", browser.name);
    auto located = locate(browser, *url, *filters);
    if (!located) {
        simLog().info("%{public}s has no tab for the script", browser.name);
        return ScriptAnswer{0, kNoTab, {}};
    }
    if (script.find(safari ? kSafariSelectTab : kChromiumSelectTab) == std::string::npos) {
        return failure("execution error: " + browser.name +
                       " got an error: Can\u2019t set the tab of window 1. (-10006)\n");
    }
    Window& window = browser.windows[located->window];
    window.current = located->tab;
    std::rotate(browser.windows.begin(),
                browser.windows.begin() + static_cast<long>(located->window),
                browser.windows.begin() + static_cast<long>(located->window) + 1);
    simLog().info("%{public}s selected tab %{public}s", browser.name,
                  browser.windows.front().tabs[browser.windows.front().current].url);
    return ScriptAnswer{0, kOK, {}};
}

void SimBrowsers::deliver(Browser& browser, Tab& tab, const std::string& js) {
    const SimWebPlayerPage* page = SimWebPlayerPage::forURL(tab.url);
    if (auto command = page ? page->commandFor(js) : std::nullopt) {
        apply(browser, tab, *page, *command, Via::javaScript);
        return;
    }
    simLog().info("%{public}s ran JavaScript in %{public}s: no player control found", browser.name,
                  tab.url);
}

void SimBrowsers::receiveKey(std::int32_t pid, std::uint16_t keyCode, bool keyDown) {
    if (!keyDown) {
        return;
    }
    auto app = workspace_->runningApplication(pid);
    if (!app) {
        return;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    Browser* browser = find(app->bundleIdentifier);
    if (browser == nullptr || browser->windows.empty()) {
        return;
    }
    Window& front = browser->windows.front();
    Tab& tab = front.tabs[front.current];
    const SimWebPlayerPage* page = SimWebPlayerPage::forURL(tab.url);
    if (page == nullptr || !page->holdsPlayer(tab.url) || page->toggleKeyCode != keyCode) {
        return;
    }
    apply(*browser, tab, *page, WebCommand::toggle, Via::key);
}

bool SimBrowsers::receiveSessionCommand(const std::string& bundleID,
                                        const std::string& sessionTitle, WebCommand command) {
    std::lock_guard<std::mutex> guard(mutex_);
    Browser* browser = find(bundleID);
    if (browser == nullptr) {
        return false;
    }
    Tab* chosen = nullptr;
    for (bool byTitle : {true, false}) {
        for (auto& window : browser->windows) {
            for (auto& t : window.tabs) {
                bool fits = byTitle ? showsTitle(t.title, sessionTitle) : t.playing;
                if (chosen == nullptr && fits && SimWebPlayerPage::forURL(t.url) != nullptr) {
                    chosen = &t;
                }
            }
        }
    }
    if (chosen == nullptr) {
        return false;
    }
    apply(*browser, *chosen, *SimWebPlayerPage::forURL(chosen->url), command, Via::session);
    return true;
}

void SimBrowsers::apply(Browser& browser, Tab& tab, const SimWebPlayerPage& page,
                        WebCommand command, Via via) {
    if (command == WebCommand::toggle) {
        tab.playing = !tab.playing;
    }
    received_.push_back(PlayerCommand{browser.bundleID, tab.url, page.id, command, via});
    const char* how = via == Via::key ? " (key)" : via == Via::session ? " (now playing)" : "";
    simLog().info("%{public}s tab in %{public}s: %{public}s%{public}s", page.displayName,
                  browser.name, toString(command), how);
}

std::optional<SimBrowsers::Located> SimBrowsers::locate(const Browser& browser,
                                                        const std::string& url,
                                                        const std::vector<std::string>& filters) {
    for (std::size_t w = 0; w < browser.windows.size(); ++w) {
        const auto& tabs = browser.windows[w].tabs;
        for (std::size_t t = 0; t < tabs.size(); ++t) {
            if (tabs[t].url == url) {
                return Located{w, t};
            }
        }
    }
    for (std::size_t w = 0; w < browser.windows.size(); ++w) {
        const auto& tabs = browser.windows[w].tabs;
        for (std::size_t t = 0; t < tabs.size(); ++t) {
            if (containsAny(tabs[t].url, filters)) {
                return Located{w, t};
            }
        }
    }
    return std::nullopt;
}

SimBrowsers::Browser* SimBrowsers::find(const std::string& bundleID) {
    auto it = browsers_.find(bundleID);
    return it == browsers_.end() ? nullptr : &it->second;
}

const SimBrowsers::Browser* SimBrowsers::find(const std::string& bundleID) const {
    auto it = browsers_.find(bundleID);
    return it == browsers_.end() ? nullptr : &it->second;
}

}  // namespace tavlo
