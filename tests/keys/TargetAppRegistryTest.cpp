#include "keys/TargetAppRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backends/sim/SimWorkspace.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

constexpr std::uint64_t kNone = 0;
constexpr std::uint64_t kShift = 0x20000;
constexpr std::uint64_t kControl = 0x40000;
constexpr std::uint64_t kCommand = 0x100000;

struct Row {
    const char* id;
    const char* displayName;
    const char* bundleID;  // null where the bundle identifier is ours to choose
    // Key entries, key code / modifier; absent for a scripting-bridge player.
    std::optional<KeyMap> keys;
};

KeyMap arrows(std::uint64_t modifier) {
    return KeyMap{{49, kNone}, {124, modifier}, {123, modifier}};
}

const std::vector<Row>& expectedCatalogue() {
    static const std::vector<Row> rows = {
        {"spotify", "Spotify", "com.spotify.client", std::nullopt},
        {"music", "Apple Music", "com.apple.Music", std::nullopt},
        {"swinsian", "Swinsian", "com.swinsian.Swinsian", std::nullopt},
        {"tidal", "TIDAL", "com.tidal.desktop", arrows(kCommand)},
        {"deezer", "Deezer", "com.deezer.deezer-desktop", arrows(kControl)},
        {"qobuz", "Qobuz", "com.qobuz.QobuzDesktop", arrows(kControl)},
        {"amazon-music", "Amazon Music", "com.amazon.music", arrows(kNone)},
        {"soundcloud", "SoundCloud", "com.soundcloud.desktop", arrows(kShift)},
        {"daftcloud", "DaftCloud", nullptr, arrows(kCommand)},
        {"plexamp", "Plexamp", "tv.plex.plexamp", arrows(kNone)},
        {"pocket-casts", "Pocket Casts", "com.electron.pocket-casts", arrows(kNone)},
        {"vlc", "VLC", "org.videolan.vlc", arrows(kCommand)},
        {"youtube-music", "YouTube Music", nullptr,
         KeyMap{{49, kNone}, {45, kShift}, {35, kShift}}},
        {"vox", "Vox", "com.coppertino.Vox", arrows(kCommand)},
        {"doppler", "Doppler", "co.brushedtype.doppler-macos", arrows(kCommand)},
    };
    return rows;
}

TEST(TargetAppRegistry, NativeCatalogueHasTheFifteenPlayersInOrder) {
    const auto& all = TargetAppRegistry::all();
    const auto& rows = expectedCatalogue();
    ASSERT_EQ(all.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const TargetApp& app = all[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(app.id, row.id);
        EXPECT_EQ(app.displayName, row.displayName);
        if (row.bundleID != nullptr) {
            EXPECT_EQ(app.bundleID, row.bundleID);
        } else {
            EXPECT_FALSE(app.bundleID.empty());
        }
        EXPECT_FALSE(app.isWeb());
        if (row.keys) {
            ASSERT_TRUE(app.method.isKeystrokes());
            EXPECT_EQ(*app.method.keyMap(), *row.keys);
        } else {
            EXPECT_TRUE(app.method.isScriptingBridge());
        }
    }
}

TEST(TargetAppRegistry, IdsAndBundleIdentifiersAreUniqueAcrossBothLists) {
    std::set<std::string> ids;
    std::set<std::string> bundles;
    for (const auto& app : TargetAppRegistry::all()) {
        EXPECT_TRUE(ids.insert(app.id).second) << app.id;
        EXPECT_TRUE(bundles.insert(app.bundleID).second) << app.bundleID;
    }
    for (const auto& app : TargetAppRegistry::webApps()) {
        EXPECT_TRUE(ids.insert(app.id).second) << app.id;
    }
}

TEST(TargetAppRegistry, WebPlayersAreWebRecordsWithoutBundle) {
    for (const auto& app : TargetAppRegistry::webApps()) {
        SCOPED_TRACE(app.id);
        EXPECT_TRUE(app.isWeb());
        EXPECT_EQ(app.bundleID, "");
        ASSERT_TRUE(app.webTarget().has_value());
        EXPECT_EQ(app.webTarget()->id, app.id);
        EXPECT_EQ(app.webTarget()->displayName, app.displayName);
        EXPECT_EQ(TargetAppRegistry::app(app.id), app);
    }
}

TEST(TargetAppRegistry, LookupFindsExactIdsOnly) {
    auto soundcloud = TargetAppRegistry::app("soundcloud");
    ASSERT_TRUE(soundcloud.has_value());
    EXPECT_EQ(soundcloud->bundleID, "com.soundcloud.desktop");
    ASSERT_TRUE(soundcloud->method.isKeystrokes());
    EXPECT_EQ(*soundcloud->method.keyMap(), arrows(kShift));

    for (const auto& app : TargetAppRegistry::all()) {
        EXPECT_EQ(TargetAppRegistry::app(app.id), app) << app.id;
    }
    for (const char* id : {"auto", "none", "", "Spotify", "SPOTIFY", " spotify", "spotify ",
                           "com.spotify.client", "Apple Music", "unknown-player"}) {
        EXPECT_EQ(TargetAppRegistry::app(id), std::nullopt) << '"' << id << '"';
    }
}

class DefaultInstalledID : public SimFixture {
  protected:
    void install(const std::vector<std::string>& ids) {
        for (const auto& id : ids) {
            auto app = TargetAppRegistry::app(id);
            ASSERT_TRUE(app.has_value()) << id;
            mac->workspace().install(app->bundleID, app->displayName);
        }
    }
};

TEST_F(DefaultInstalledID, IsTheFirstInstalledPlayerInCatalogueOrder) {
    struct Case {
        std::vector<std::string> installed;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"spotify"}, "spotify"},
        {{"doppler", "vlc", "music", "spotify", "tidal"}, "spotify"},
        {{"music"}, "music"},
        {{"doppler", "music"}, "music"},
        {{"doppler", "youtube-music", "soundcloud"}, "soundcloud"},
        {{"doppler"}, "doppler"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.installed));
        for (const auto& app : TargetAppRegistry::all()) {
            mac->workspace().uninstall(app.bundleID);
        }
        install(c.installed);
        EXPECT_EQ(TargetAppRegistry::defaultInstalledID(), c.expected);
    }
}

TEST_F(DefaultInstalledID, IgnoresApplicationsOutsideTheCatalogueAndAsksAfresh) {
    mac->workspace().install("com.google.Chrome", "Google Chrome");
    mac->workspace().install("com.spotify.client.helper", "Spotify Helper");
    EXPECT_EQ(TargetAppRegistry::defaultInstalledID(), std::nullopt);

    install({"vlc"});
    EXPECT_EQ(TargetAppRegistry::defaultInstalledID(), "vlc");
    install({"tidal"});
    EXPECT_EQ(TargetAppRegistry::defaultInstalledID(), "tidal");
    mac->workspace().uninstall("com.tidal.desktop");
    EXPECT_EQ(TargetAppRegistry::defaultInstalledID(), "vlc");
}

}  // namespace
}  // namespace tavlo
