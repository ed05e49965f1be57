#pragma once

#include <string>
#include <vector>

#include "adapter/AdapterNowPlaying.h"
#include "backends/sim/SimAppleEventConsent.h"
#include "backends/sim/SimBrowsers.h"
#include "backends/sim/SimNowPlaying.h"
#include "backends/sim/SimProcessLauncher.h"
#include "backends/sim/SimWorkspace.h"
#include "support/RunOffMain.h"
#include "support/SimFixture.h"
#include "web/WebTabScanner.h"

namespace tavlo {

inline constexpr const char* kSafari = "com.apple.Safari";
inline constexpr const char* kChrome = "com.google.Chrome";
inline constexpr const char* kBrave = "com.brave.Browser";

// The web players, by their target identifiers.
inline constexpr const char* kYouTube = "youtube-web";
inline constexpr const char* kSoundCloud = "soundcloud-web";

// The simulated Mac with browsers: tabs in windows, consent to script them.
// Public, so that tables of cases can arrange the world.
class WebFixture : public SimFixture {
  public:
    SimBrowsers& browsers() { return mac->browsers(); }

    // A running browser whose Automation consent is granted, with `tabs` in
    // its front window.
    void runBrowser(const std::string& bundleID, const std::string& name,
                    const std::vector<SimBrowsers::Tab>& tabs = {}) {
        browsers().addBrowser(bundleID, name);
        for (const auto& tab : tabs) {
            browsers().openTab(bundleID, tab);
        }
        mac->workspace().launch(bundleID, name);
        mac->consent().setAnswer(bundleID, SimAppleEventConsent::kGranted);
    }

    // The system's now-playing session: `bundleID` (with its parent
    // application, when given) plays `title`.
    void setSession(const std::string& bundleID, const std::string& title,
                    const std::optional<std::string>& parentBundleID = std::nullopt) {
        SimNowPlaying::Session session;
        session.ownerBundleID = bundleID;
        session.parentBundleID = parentBundleID;
        session.title = title;
        session.playing = true;
        mac->nowPlaying().setSession(session);
    }
    // One reading of the session, as the adapter makes it; a reading also
    // records the session's owner as recent.
    std::optional<AdapterNowPlayingSnapshot> readSession() {
        return runOffMain(rt(), [] { return AdapterNowPlaying::getSync(); });
    }
    // The command numbers the session received, in order.
    std::vector<int> sessionCommands() { return mac->nowPlaying().receivedCommands(); }

    std::vector<WebTabMatch> scan() {
        return runOffMain(
            rt(), [] { return WebTabScanner::scan(*platform().workspace, *platform().processes); });
    }

    std::size_t osascriptRuns() const {
        return mac->processes().launches(std::string(WebTabScanner::kOsascriptPath)).size();
    }
};

inline SimBrowsers::Tab youTubeTab(const std::string& video, const std::string& title) {
    return SimBrowsers::Tab{"https://www.youtube.com/watch?v=" + video, title, false};
}

inline SimBrowsers::Tab soundCloudTab(const std::string& track, const std::string& title) {
    return SimBrowsers::Tab{"https://soundcloud.com/" + track, title, false};
}

}  // namespace tavlo
