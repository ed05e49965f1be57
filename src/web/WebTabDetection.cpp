#include "web/WebTabDetection.h"

#include <algorithm>
#include <utility>

#include "adapter/AdapterNowPlaying.h"
#include "base/Context.h"
#include "base/Identity.h"
#include "base/Logger.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "base/ThreadCheck.h"
#include "base/Timer.h"
#include "base/Weak.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "web/WebTabScanner.h"

namespace tavlo {

namespace {

constexpr const char* kScanFound = "scan found %ld tab(s): %{public}s";

// The last completed scan, process-wide (a slot of the context).
struct TabCache {
    std::mutex lock;
    WebTabMatchMap cachedMatches;
    std::optional<TimePoint> cachedAt;
    std::vector<WebTabMatch> allMatches;
};

TabCache& cache() {
    return Context::current().get<TabCache>();
}

std::string summary(const std::vector<WebTabMatch>& matches) {
    std::string text;
    for (const auto& match : matches) {
        if (!text.empty()) {
            text += " | ";
        }
        text += match.targetID + "@" + match.browserBundleID + " [" + match.title + "]";
    }
    return text;
}

bool isRunning(Workspace& workspace, const std::string& bundleID) {
    return !workspace.runningApplications(bundleID).empty();
}

}  // namespace

WebTabDetection::Services WebTabDetection::Services::of(const Platform& platform) {
    return {*platform.workspace, *platform.processes};
}

std::shared_ptr<WebTabDetection> WebTabDetection::create(const Services& services) {
    return std::shared_ptr<WebTabDetection>(new WebTabDetection(services));
}

WebTabDetection::WebTabDetection(const Services& services)
    : services_(services),
      queue_(std::make_unique<SerialQueue>(queueLabel(".web-tab"), QualityOfService::utility)) {}

WebTabDetection::~WebTabDetection() {
    if (timer_) {
        timer_->invalidate();
    }
}

void WebTabDetection::start() {
    TAVLO_CHECK_MAIN_THREAD("WebTabDetection");
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    scanNow();
    timer_ = Timer::scheduled(
        kScanInterval, kScanTolerance, Repeats::repeating,
        weakly(shared_from_this(), [](WebTabDetection& detection) { detection.scanNow(); }));
}

void WebTabDetection::stop() {
    TAVLO_CHECK_MAIN_THREAD("WebTabDetection");
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void WebTabDetection::scanSoon() {
    TAVLO_CHECK_MAIN_THREAD("WebTabDetection");
    scanNow();
}

void WebTabDetection::scanNow() {
    {
        std::lock_guard<std::mutex> guard(inFlight_->lock);
        if (inFlight_->scanning) {
            return;
        }
        inFlight_->scanning = true;
    }
    std::weak_ptr<WebTabDetection> weak = weak_from_this();
    queue_->async([weak, inFlight = inFlight_, services = services_] {
        WebTabMatchMap result = scanAndCache(services);
        {
            std::lock_guard<std::mutex> guard(inFlight->lock);
            inFlight->scanning = false;
        }
        MainQueue::shared().async([weak, result = std::move(result)] {
            if (auto self = weak.lock()) {
                self->matches_.set(result);
                self->published_.emit(result);
            }
        });
    });
}

WebTabMatchMap WebTabDetection::scanAndCache(const Services& services) {
    std::vector<WebTabMatch> all = WebTabScanner::scan(services.workspace, services.processes);
    auto owner = AdapterNowPlaying::recentOwner(WebTabScanner::kOwnerMaxAge);
    WebTabMatchMap best =
        owner ? WebTabScanner::bestPerTarget(all, owner->bundleID, owner->parentBundleID,
                                             owner->title)
              : WebTabScanner::bestPerTarget(all, std::nullopt, std::nullopt, std::nullopt);
    TabCache& tabs = cache();
    {
        std::lock_guard<std::mutex> guard(tabs.lock);
        tabs.allMatches = all;
        tabs.cachedMatches = best;
        tabs.cachedAt = now();
    }
    Logger("web-tab").debug(kScanFound, all.size(), summary(all));
    return best;
}

WebTabMatchMap WebTabDetection::cachedMatches() {
    TabCache& tabs = cache();
    std::lock_guard<std::mutex> guard(tabs.lock);
    return tabs.cachedMatches;
}

WebTabMatchMap WebTabDetection::cachedMatches(Duration window) {
    TabCache& tabs = cache();
    std::lock_guard<std::mutex> guard(tabs.lock);
    if (tabs.cachedAt && now() - *tabs.cachedAt <= window) {
        return tabs.cachedMatches;
    }
    return {};
}

std::vector<WebTabMatch> WebTabDetection::cachedMatches(const std::string& browserBundleID) {
    TabCache& tabs = cache();
    std::lock_guard<std::mutex> guard(tabs.lock);
    std::vector<WebTabMatch> out;
    std::copy_if(tabs.allMatches.begin(), tabs.allMatches.end(), std::back_inserter(out),
                 [&](const WebTabMatch& m) { return m.browserBundleID == browserBundleID; });
    return out;
}

std::optional<WebTabMatch> WebTabDetection::cachedMatch(const std::string& targetID) {
    TabCache& tabs = cache();
    std::lock_guard<std::mutex> guard(tabs.lock);
    auto it = tabs.cachedMatches.find(targetID);
    if (it == tabs.cachedMatches.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::vector<WebTabMatch> WebTabDetection::siblings(const WebTabMatch& tab) {
    TabCache& tabs = cache();
    std::lock_guard<std::mutex> guard(tabs.lock);
    std::vector<WebTabMatch> out;
    std::copy_if(tabs.allMatches.begin(), tabs.allMatches.end(), std::back_inserter(out),
                 [&](const WebTabMatch& m) {
                     return m.browserBundleID == tab.browserBundleID && m.url != tab.url;
                 });
    return out;
}

std::optional<WebTabMatch> WebTabDetection::currentMatch(const Services& services,
                                                         const std::string& targetID) {
    auto cached = cachedMatch(targetID);
    if (cached && isRunning(services.workspace, cached->browserBundleID)) {
        return cached;
    }
    TAVLO_CHECK_OFF_MAIN_THREAD("WebTabDetection::currentMatch (scanning)");
    WebTabMatchMap fresh = scanAndCache(services);
    auto it = fresh.find(targetID);
    if (it == fresh.end()) {
        return std::nullopt;
    }
    return it->second;
}

WebTabMatchMap WebTabDetection::refreshMatches(const Services& services) {
    TAVLO_CHECK_OFF_MAIN_THREAD("WebTabDetection::refreshMatches");
    return scanAndCache(services);
}

std::optional<RunningApplication> WebTabDetection::hostingRunningApplication(
    Workspace& workspace, const std::string& targetID) {
    auto cached = cachedMatch(targetID);
    if (!cached) {
        return std::nullopt;
    }
    auto running = workspace.runningApplications(cached->browserBundleID);
    if (running.empty()) {
        return std::nullopt;
    }
    return running.front();
}

// ---- The browser catalogue --------------------------------------------------

const std::vector<SupportedBrowser>& WebTabDetection::supported() {
    using enum BrowserDialect;
    static const std::vector<SupportedBrowser> browsers{
        {"com.apple.Safari", safari},
        {"com.apple.SafariTechnologyPreview", safari},
        {"com.google.Chrome", chromium},
        {"com.google.Chrome.beta", chromium},
        {"com.google.Chrome.dev", chromium},
        {"com.google.Chrome.canary", chromium},
        {"com.brave.Browser", chromium},
        {"com.brave.Browser.beta", chromium},
        {"com.brave.Browser.nightly", chromium},
        {"com.microsoft.edgemac", chromium},
        {"com.microsoft.edgemac.Beta", chromium},
        {"com.vivaldi.Vivaldi", chromium},
        {"com.operasoftware.Opera", chromium},
        {"com.operasoftware.OperaGX", chromium},
        {"com.pushplaylabs.sidekick", chromium},
        {"ai.perplexity.comet", chromium},
        {"company.thebrowser.Browser", chromium},
        {"company.thebrowser.dia", chromium},
        {"com.kagi.kagimacOS", safari},
    };
    return browsers;
}

bool WebTabDetection::isSupported(const std::optional<std::string>& bundleID) {
    if (!bundleID) {
        return false;
    }
    const auto& browsers = supported();
    return std::any_of(browsers.begin(), browsers.end(),
                       [&](const SupportedBrowser& b) { return b.bundleID == *bundleID; });
}

BrowserDialect WebTabDetection::dialect(const std::string& bundleID) {
    for (const auto& browser : supported()) {
        if (browser.bundleID == bundleID) {
            return browser.dialect;
        }
    }
    return BrowserDialect::chromium;
}

std::string WebTabDetection::name(Workspace& workspace, const std::string& bundleID) {
    auto running = workspace.runningApplications(bundleID);
    if (running.empty() || running.front().localizedName.empty()) {
        return bundleID;
    }
    return running.front().localizedName;
}

std::vector<SupportedBrowser> WebTabDetection::runningSupportedBrowsersFrontmostFirst(
    Workspace& workspace, const std::optional<std::string>& playing) {
    std::vector<SupportedBrowser> running;
    for (const auto& browser : supported()) {
        if (isRunning(workspace, browser.bundleID)) {
            running.push_back(browser);
        }
    }
    std::optional<std::string> frontmost;
    if (auto app = workspace.frontmostApplication(); app && !app->bundleIdentifier.empty()) {
        frontmost = app->bundleIdentifier;
    }
    return prioritise(std::move(running), frontmost, playing);
}

std::vector<SupportedBrowser> WebTabDetection::prioritise(
    std::vector<SupportedBrowser> browsers, const std::optional<std::string>& frontmost,
    const std::optional<std::string>& playing) {
    auto moveToFront = [&](const std::optional<std::string>& bundleID) {
        if (!bundleID) {
            return;
        }
        auto it = std::find_if(browsers.begin(), browsers.end(),
                               [&](const SupportedBrowser& b) { return b.bundleID == *bundleID; });
        if (it != browsers.end()) {
            std::rotate(browsers.begin(), it, it + 1);
        }
    };
    moveToFront(frontmost);
    moveToFront(playing);
    return browsers;
}

}  // namespace tavlo
