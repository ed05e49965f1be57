#include "activity/PlayerDetection.h"

#include <gtest/gtest.h>

#include "backends/sim/SimMetadataIndex.h"
#include "backends/sim/SimWorkspace.h"
#include "keys/TargetAppRegistry.h"
#include "support/RunOffMain.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

using IdList = std::vector<std::string>;

IdList idsOf(const std::vector<TargetApp>& apps) {
    IdList ids;
    for (const TargetApp& app : apps) {
        ids.push_back(app.id);
    }
    return ids;
}

class PlayerDetectionTest : public SimFixture {
  protected:
    // Installs the catalogue player `id`; `hoursAgo` sets its last-used date.
    void install(const std::string& id, std::optional<double> hoursAgo = std::nullopt) {
        TargetApp app = *TargetAppRegistry::app(id);
        mac->workspace().install(app.bundleID, app.displayName);
        if (hoursAgo) {
            setLastUsed(id, wall - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                       seconds(*hoursAgo * 3600)));
        }
    }
    void setLastUsed(const std::string& id, MetadataValue value) {
        TargetApp app = *TargetAppRegistry::app(id);
        mac->metadata().setValue("/Applications/" + app.displayName + ".app",
                                 std::string(PlayerDetection::kLastUsedDateAttribute), value);
    }
    // On a queue, as detect() runs it: the lookups block.
    IdList detect() {
        return idsOf(
            runOffMain(rt(), [] { return PlayerDetection::detectSync(*platform().metadata); }));
    }

    WallTime wall = rt().clock().wallNow();
};

TEST_F(PlayerDetectionTest, MostRecentlyUsedFirstThenNeverUsed) {
    install("vlc");
    install("spotify", 24.0);
    install("music", 1.0);
    EXPECT_EQ(detect(), (IdList{"music", "spotify", "vlc"}));
}

TEST_F(PlayerDetectionTest, UndatedPlayersKeepCatalogueOrder) {
    install("vlc");
    install("tidal");
    install("swinsian");
    install("spotify");
    EXPECT_EQ(detect(), (IdList{"spotify", "swinsian", "tidal", "vlc"}));
}

TEST_F(PlayerDetectionTest, EqualDatesKeepCatalogueOrder) {
    install("vlc", 2.0);
    install("deezer", 2.0);
    install("tidal", 3.0);
    EXPECT_EQ(detect(), (IdList{"deezer", "vlc", "tidal"}));
}

TEST_F(PlayerDetectionTest, AValueThatIsNotADateCountsAsNoDate) {
    install("spotify");
    install("tidal", 5.0);
    install("music");
    setLastUsed("spotify", std::string("yesterday"));
    setLastUsed("music", 12.0);
    EXPECT_EQ(detect(), (IdList{"tidal", "spotify", "music"}));
}

TEST_F(PlayerDetectionTest, NothingInstalledIsAnEmptyList) {
    EXPECT_TRUE(detect().empty());
    EXPECT_EQ(mac->metadata().lookupCount(), 0);
}

TEST_F(PlayerDetectionTest, RankedSortsByDateThenIndex) {
    const auto& all = TargetAppRegistry::all();
    WallTime t{};
    std::vector<PlayerDetection::RankedItem> items{{all[3], 3, std::nullopt},
                                                   {all[1], 1, t},
                                                   {all[0], 0, std::nullopt},
                                                   {all[2], 2, t + std::chrono::hours(1)},
                                                   {all[4], 4, t}};
    EXPECT_EQ(idsOf(PlayerDetection::ranked(items)),
              (IdList{all[2].id, all[1].id, all[4].id, all[0].id, all[3].id}));
}

TEST_F(PlayerDetectionTest, DetectAnswersOnTheMainThread) {
    install("spotify");
    std::optional<IdList> answer;
    bool onMain = false;
    PlayerDetection::detect(*platform().metadata, [&](std::vector<TargetApp> apps) {
        onMain = rt().isMainThread();
        answer = idsOf(apps);
    });
    EXPECT_FALSE(answer);
    rt().runUntilIdle();
    EXPECT_TRUE(onMain);
    EXPECT_EQ(answer, IdList{"spotify"});
}

}  // namespace
}  // namespace tavlo
