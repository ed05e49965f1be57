#include "web/WebPlayerRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/TargetAppRegistry.h"

namespace tavlo {
namespace {

TEST(WebPlayerRegistry, ListsSoundCloudThenYouTube) {
    const auto& all = WebPlayerRegistry::all();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], WebPlayerRegistry::soundCloud());
    EXPECT_EQ(all[1], WebPlayerRegistry::youTube());
    EXPECT_EQ(all[0].id, "soundcloud-web");
    EXPECT_EQ(all[1].id, "youtube-web");
}

TEST(WebPlayerRegistry, CatalogueRecordsLaunchAtTheServicesHomePages) {
    const auto& soundCloud = WebPlayerRegistry::soundCloud();
    EXPECT_EQ(soundCloud.displayName, "SoundCloud");
    EXPECT_EQ(soundCloud.iconAssetName, "SoundCloudIcon");
    EXPECT_EQ(soundCloud.launchURL, "https://soundcloud.com");
    EXPECT_EQ(soundCloud.fallbackKey, (KeyStroke{49, 0}));
    EXPECT_TRUE(soundCloud.playerPathPrefixes.empty());
    EXPECT_TRUE(soundCloud.alwaysPlayerHosts.empty());

    const auto& youTube = WebPlayerRegistry::youTube();
    EXPECT_EQ(youTube.displayName, "YouTube");
    EXPECT_EQ(youTube.iconAssetName, "YouTubeIcon");
    EXPECT_EQ(youTube.launchURL, "https://www.youtube.com");
    EXPECT_EQ(youTube.fallbackKey, (KeyStroke{40, 0}));
    EXPECT_EQ(youTube.hosts, youTube.urlFilters);
    EXPECT_EQ(youTube.playerPathPrefixes,
              (std::vector<std::string>{"/watch", "/playlist", "/shorts/", "/embed/", "/live/"}));
    // The launch pages are pages of their own players.
    EXPECT_TRUE(soundCloud.matches(*soundCloud.launchURL));
    EXPECT_TRUE(youTube.matches(*youTube.launchURL));
}

// Every snippet goes into a double-quoted AppleScript string unchanged.
TEST(WebPlayerRegistry, SnippetsHoldNoDoubleQuoteOrBackslashAndEndWithOk) {
    for (const auto& target : WebPlayerRegistry::all()) {
        for (const auto* snippet :
             {&target.script.toggle, &target.script.next, &target.script.previous}) {
            EXPECT_EQ(snippet->find('"'), std::string::npos) << *snippet;
            EXPECT_EQ(snippet->find('\\'), std::string::npos) << *snippet;
            EXPECT_TRUE(snippet->ends_with("'ok'")) << *snippet;
        }
    }
}

TEST(WebPlayerRegistry, TargetWithIDIsExact) {
    EXPECT_EQ(WebPlayerRegistry::targetWithID("youtube-web"), WebPlayerRegistry::youTube());
    EXPECT_EQ(WebPlayerRegistry::targetWithID("soundcloud-web"), WebPlayerRegistry::soundCloud());
    for (const char* id : {"YouTube-Web", "youtube", "soundcloud", "spotify", "", "auto"}) {
        EXPECT_FALSE(WebPlayerRegistry::targetWithID(id)) << id;
    }
}

TEST(WebPlayerRegistry, UrlFiltersAreListedOnceInCatalogueOrder) {
    EXPECT_EQ(WebPlayerRegistry::urlFilters(),
              (std::vector<std::string>{"soundcloud.com", "youtube.com", "youtu.be"}));
}

TEST(TargetAppRegistryWebApps, MirrorTheWebCatalogue) {
    const auto& webApps = TargetAppRegistry::webApps();
    const auto& targets = WebPlayerRegistry::all();
    ASSERT_EQ(webApps.size(), targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(webApps[i].id, targets[i].id);
        EXPECT_EQ(webApps[i].displayName, targets[i].displayName);
        EXPECT_EQ(webApps[i].bundleID, "");
        EXPECT_TRUE(webApps[i].isWeb());
        EXPECT_EQ(webApps[i].webTarget(), targets[i]);
    }
    // A web id is found, and the native SoundCloud record keeps its own id.
    auto web = TargetAppRegistry::app("soundcloud-web");
    ASSERT_TRUE(web);
    EXPECT_TRUE(web->isWeb());
    auto native = TargetAppRegistry::app("soundcloud");
    ASSERT_TRUE(native);
    EXPECT_FALSE(native->isWeb());
    EXPECT_EQ(native->bundleID, "com.soundcloud.desktop");
}

}  // namespace
}  // namespace tavlo
