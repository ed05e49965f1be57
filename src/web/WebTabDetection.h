#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Observable.h"
#include "base/Signal.h"
#include "catalogue/BrowserDialect.h"
#include "catalogue/SupportedBrowser.h"
#include "platform/RunningApplication.h"
#include "web/WebTabMatch.h"

namespace tavlo {

class ProcessLauncher;
class SerialQueue;
class Timer;
class Workspace;
struct Platform;

// The tab scanner as a service, with two faces.
//
// The instance (main thread) scans at start() and then every 4 s (1 s of
// tolerance) until stop(), never runs two of its scans at once (a request
// while one is in flight is dropped, not deferred), and publishes every
// result on the main thread: `matches` is set and `published` emitted, also
// when the result equals the previous one. Scans run on the serial queue
// ".web-tab". A scan that was already queued or running when stop() was
// called still completes and still publishes. Releasing the instance waits
// for a scan in flight to finish; that scan fills the cache and publishes
// nothing.
//
// The cache (static operations, any thread) holds the result of the last
// scan to complete from any source: the best tab per web player, every
// player tab in scan order, and when it was written. It starts empty and is
// only ever replaced as a whole; its lock is never held during a scan.
// currentMatch() and refreshMatches() may scan synchronously and block for
// seconds: never call them on the main thread.
//
// The browser catalogue lives here too: nineteen supported browsers in a
// fixed order, which is the default scan order.
//
// Services (Services): both required. A scan asks the workspace which
// browsers run and starts the tab-list scripts through the launcher; the
// operations that only read the workspace take it alone.
class WebTabDetection : public std::enable_shared_from_this<WebTabDetection> {
  public:
    static constexpr Duration kScanInterval = std::chrono::seconds(4);
    static constexpr Duration kScanTolerance = std::chrono::seconds(1);

    // What a scan uses.
    struct Services {
        Workspace& workspace;
        ProcessLauncher& processes;
        // The ones `platform` holds.
        static Services of(const Platform& platform);
    };

    // Created stopped; does not scan.
    static std::shared_ptr<WebTabDetection> create(const Services& services);
    ~WebTabDetection();
    WebTabDetection(const WebTabDetection&) = delete;
    WebTabDetection& operator=(const WebTabDetection&) = delete;

    // Main thread. Scans now and then every 4 s; calling it again restarts
    // the schedule with a scan at once. There is never more than one timer.
    void start();
    // Main thread. Ends the periodic scans.
    void stop();
    // Main thread. One scan now, unless one of this instance is in flight.
    void scanSoon();

    // The best tab per web player of this instance's last scan (main thread).
    const Observable<WebTabMatchMap>& matches() const { return matches_; }
    Observable<WebTabMatchMap>& matches() { return matches_; }
    // Emitted on the main thread after every publication, with the same map.
    Signal<WebTabMatchMap>& published() { return published_; }

    // ---- The cache (any thread) --------------------------------------------

    static WebTabMatchMap cachedMatches();
    // The cached map if it was written at most `window` ago; empty otherwise
    // (also before the first scan).
    static WebTabMatchMap cachedMatches(Duration window);
    // Every cached player tab of one browser, in scan order.
    static std::vector<WebTabMatch> cachedMatches(const std::string& browserBundleID);
    static std::optional<WebTabMatch> cachedMatch(const std::string& targetID);
    // The other cached player tabs of the tab's browser, of any web player,
    // in scan order; a tab with the same URL is not a sibling.
    static std::vector<WebTabMatch> siblings(const WebTabMatch& tab);
    // The cached best tab when its browser still runs (the tab itself is not
    // checked); otherwise the result of a synchronous scan. Blocks then.
    static std::optional<WebTabMatch> currentMatch(const Services& services,
                                                   const std::string& targetID);
    // A synchronous scan; the new best-per-player map. Blocks.
    static WebTabMatchMap refreshMatches(const Services& services);
    // The first running application of the cached tab's browser; none without
    // a cached tab or when that browser does not run. Never scans.
    static std::optional<RunningApplication> hostingRunningApplication(Workspace& workspace,
                                                                       const std::string& targetID);

    // ---- The browser catalogue (any thread) ---------------------------------

    static const std::vector<SupportedBrowser>& supported();
    // Whether a catalogue entry has exactly this bundle identifier; false for none.
    static bool isSupported(const std::optional<std::string>& bundleID);
    // The catalogue dialect; chromium for a browser that is not in it.
    static BrowserDialect dialect(const std::string& bundleID);
    // The running application's localised name; the bundle identifier when
    // none runs or the system gives no name.
    static std::string name(Workspace& workspace, const std::string& bundleID);
    // The running catalogue entries, reordered by prioritise() with the
    // frontmost application and `playing`.
    static std::vector<SupportedBrowser> runningSupportedBrowsersFrontmostFirst(
        Workspace& workspace, const std::optional<std::string>& playing);
    // Moves the frontmost browser, then the playing one, to the front; the
    // others keep their order. An identifier that matches no entry changes
    // nothing.
    static std::vector<SupportedBrowser> prioritise(std::vector<SupportedBrowser> browsers,
                                                    const std::optional<std::string>& frontmost,
                                                    const std::optional<std::string>& playing);

  private:
    explicit WebTabDetection(const Services& services);

    void scanNow();
    // Scans on the calling thread, replaces the cache, logs a summary.
    static WebTabMatchMap scanAndCache(const Services& services);

    Services services_;
    Observable<WebTabMatchMap> matches_;
    Signal<WebTabMatchMap> published_;
    std::unique_ptr<SerialQueue> queue_;
    std::shared_ptr<Timer> timer_;
    // Whether a scan is queued or running. The scan clears it through its own
    // reference, never through the instance: a reference to the instance
    // taken on the queue could be its last, and the instance would then be
    // released (its timer invalidated, its queue waited for) on the queue.
    struct ScanInFlight {
        std::mutex lock;
        bool scanning = false;  // under lock
    };
    std::shared_ptr<ScanInFlight> inFlight_ = std::make_shared<ScanInFlight>();
};

}  // namespace tavlo
