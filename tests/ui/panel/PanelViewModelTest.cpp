#include "ui/panel/PanelViewModel.h"

#include <gtest/gtest.h>

#include "backends/sim/SimWorkspace.h"
#include "keys/TargetAppRegistry.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

using Direction = PanelViewModel::HighlightDirection;

WebTabMatch youTubeMatch() {
    return WebTabMatch{"youtube-web", "com.google.Chrome", "Google Chrome",
                       "https://www.youtube.com/watch?v=a", "A - YouTube"};
}

class PanelViewModelTest : public SimFixture {
  protected:
    // Spotify and TIDAL installed, a YouTube tab found.
    void giveRows() {
        model.detectedPlayers.set(
            {*TargetAppRegistry::app("spotify"), *TargetAppRegistry::app("tidal")});
        model.webTabs.set({{"youtube-web", youTubeMatch()}});
    }
    PanelViewModel model;
};

TEST_F(PanelViewModelTest, StartsWithTheInstalledPlayersInCatalogueOrder) {
    mac->workspace().install("org.videolan.vlc", "VLC");
    mac->workspace().install("com.spotify.client", "Spotify");
    PanelViewModel fresh;
    std::vector<std::string> ids;
    for (const TargetApp& app : fresh.detectedPlayers.get()) {
        ids.push_back(app.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"spotify", "vlc"}));
    EXPECT_EQ(fresh.permissionWarning.get(), PermissionWarningKind::none);
    EXPECT_FALSE(fresh.isPanelOpen.get());
    EXPECT_FALSE(fresh.selectedTargetID.get());
    EXPECT_TRUE(fresh.navigableRowIDs() == ids);
}

TEST_F(PanelViewModelTest, WebPlayersGetARowForATabOrWhenPinned) {
    EXPECT_TRUE(model.visibleWebApps().empty());
    model.selectedTargetID.set("soundcloud-web");
    model.webTabs.set({{"youtube-web", youTubeMatch()}});
    std::vector<std::string> ids;
    for (const TargetApp& app : model.visibleWebApps()) {
        ids.push_back(app.id);
    }
    // Catalogue order, whichever came first.
    EXPECT_EQ(ids, (std::vector<std::string>{"soundcloud-web", "youtube-web"}));
    EXPECT_EQ(model.navigableRowIDs(), ids);

    // A native pin does not show a web player; the unpinned one without a tab goes.
    model.selectedTargetID.set("spotify");
    EXPECT_EQ(model.navigableRowIDs(), (std::vector<std::string>{"youtube-web"}));
}

TEST_F(PanelViewModelTest, RowsListNativePlayersThenWebPlayersUnchanged) {
    giveRows();
    model.detectedPlayers.set({*TargetAppRegistry::app("tidal"), *TargetAppRegistry::app("spotify"),
                               *TargetAppRegistry::app("tidal")});
    EXPECT_EQ(model.navigableRowIDs(),
              (std::vector<std::string>{"tidal", "spotify", "tidal", "youtube-web"}));
}

struct HighlightCase {
    const char* name;
    std::optional<std::string> from;
    Direction direction;
    std::string to;
};

class HighlightMoves : public PanelViewModelTest,
                       public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(HighlightMoves, OverNativeAndWebRows) {
    giveRows();
    model.keyboardHighlightedRowID.set(GetParam().from);
    model.moveHighlight(GetParam().direction);
    EXPECT_EQ(model.keyboardHighlightedRowID.get(), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(
    PanelViewModel, HighlightMoves,
    ::testing::Values(
        HighlightCase{"DownFromNothingIsFirst", std::nullopt, Direction::down, "spotify"},
        HighlightCase{"UpFromNothingIsLast", std::nullopt, Direction::up, "youtube-web"},
        HighlightCase{"DownIntoTheWebRow", "tidal", Direction::down, "youtube-web"},
        HighlightCase{"DownFromTheLastWraps", "youtube-web", Direction::down, "spotify"},
        HighlightCase{"UpFromTheFirstWraps", "spotify", Direction::up, "youtube-web"},
        HighlightCase{"UpOneRow", "youtube-web", Direction::up, "tidal"},
        HighlightCase{"DownFromAGoneRowIsFirst", "vlc", Direction::down, "spotify"},
        HighlightCase{"UpFromAGoneRowIsLast", "vlc", Direction::up, "youtube-web"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PanelViewModelTest, HighlightCyclesThroughTwoRows) {
    model.detectedPlayers.set(
        {*TargetAppRegistry::app("spotify"), *TargetAppRegistry::app("tidal")});
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        model.moveHighlight(Direction::down);
        seen.push_back(model.keyboardHighlightedRowID.get().value_or("-"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"spotify", "tidal", "spotify"}));
}

TEST_F(PanelViewModelTest, HighlightFollowsItsRowWhenTheTabGoes) {
    giveRows();
    model.keyboardHighlightedRowID.set("youtube-web");
    model.webTabs.set({});
    model.moveHighlight(Direction::up);
    EXPECT_EQ(model.keyboardHighlightedRowID.get(), "tidal");
}

TEST_F(PanelViewModelTest, HighlightWithoutRowsChangesNothing) {
    model.detectedPlayers.set({});
    model.keyboardHighlightedRowID.set("spotify");
    int published = 0;
    Connection c = model.keyboardHighlightedRowID.observe([&](const auto&) { ++published; });
    model.moveHighlight(Direction::down);
    EXPECT_EQ(model.keyboardHighlightedRowID.get(), "spotify");
    EXPECT_EQ(published, 0);
}

}  // namespace
}  // namespace tavlo
