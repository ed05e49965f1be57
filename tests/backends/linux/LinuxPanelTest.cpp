// The panel over players on a private bus: its rows follow the players while
// it is open.

#include <gtest/gtest.h>

#include <algorithm>

#include "FakeMprisPlayer.h"
#include "LinuxAppFixture.h"
#include "backends/sim/SimStatusBar.h"
#include "ui/panel/PanelController.h"

namespace tavlo {
namespace {

constexpr const char* kComing = "org.mpris.MediaPlayer2.coming";

class LinuxPanelTest : public LinuxAppFixture {
  protected:
    // The name of the row with `id`; none without such a row.
    std::optional<std::string> row(const std::string& id) {
        for (const TargetApp& app : panel->viewModel().detectedPlayers.get()) {
            if (app.id == id) {
                return app.displayName;
            }
        }
        return std::nullopt;
    }
    bool waitForRows(const std::function<bool()>& check) {
        return context->runtime().runUntil(check, std::chrono::seconds(5));
    }

    std::shared_ptr<PanelController> panel =
        PanelController::create(PanelController::Services::of(platform()));
    std::shared_ptr<SimStatusItem> statusItem =
        std::static_pointer_cast<SimStatusItem>(mac->statusBar().makeStatusItem());
};

TEST_F(LinuxPanelTest, RowsComeAndGoWithThePlayersWhileThePanelIsOpen) {
    panel->toggle(statusItem->button());
    ASSERT_TRUE(panel->isVisible());
    context->runtime().runUntilIdle();
    ASSERT_FALSE(row(kComing));

    FakeMprisPlayer::State state;
    state.identity = "Coming";
    auto coming = std::make_unique<FakeMprisPlayer>(bus.address(), kComing, state);
    // The row comes with the name the player gives itself, read after it appeared.
    EXPECT_TRUE(waitForRows([&] { return row(kComing) == "Coming"; }));

    coming.reset();
    EXPECT_TRUE(waitForRows([&] { return !row(kComing); }));
}

}  // namespace
}  // namespace tavlo
