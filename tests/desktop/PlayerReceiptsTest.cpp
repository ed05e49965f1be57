#include <gtest/gtest.h>

#include <string>

#include "PlayerReceipts.h"

namespace tavlo {
namespace {

struct ReceiptCase {
    const char* name;
    std::string line;
    bool listed;
};

class PlayerReceipts : public ::testing::TestWithParam<ReceiptCase> {};

// The control window lists what reached the players, and none of the
// simulated Mac's own bookkeeping (a tab scan every few seconds among it).
TEST_P(PlayerReceipts, ListsOnlyWhatThePlayersReceived) {
    EXPECT_EQ(isPlayerReceipt(GetParam().line), GetParam().listed) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PlayerReceipts,
    ::testing::Values(
        ReceiptCase{"KeyStroke", "TIDAL received key 124 down flags 0x100000", true},
        ReceiptCase{"AppleEvent", "Spotify received Apple Event playpause", true},
        ReceiptCase{"AppleEventFailed",
                    "Spotify received Apple Event playpause and failed: not running", true},
        ReceiptCase{"AppleEventRefused", "Apple Event playpause to Spotify not permitted (-1743)",
                    true},
        ReceiptCase{"WebCommand", "YouTube tab in Google Chrome: toggle (key)", true},
        ReceiptCase{"JavaScriptWithoutControl",
                    "Safari ran JavaScript in https://example.com/: no player control found", true},
        ReceiptCase{"JavaScriptRefused", "Safari refused JavaScript from Apple Events", true},
        ReceiptCase{"ScriptWithoutTab", "Safari has no tab for the script", true},
        ReceiptCase{"NowPlayingCommand",
                    "now-playing session of com.spotify.client: play/pause, now paused", true},
        ReceiptCase{"NowPlayingWithoutSession", "now-playing command 2 with no session", true},
        ReceiptCase{"TabScan", "Google Chrome listed 1 tab(s)", false},
        ReceiptCase{"ScriptRun", "ran /usr/bin/osascript -e tell application", false},
        ReceiptCase{"Launch", "TIDAL launched (pid 501)", false},
        ReceiptCase{"TapEvent", "next down swallowed", false},
        ReceiptCase{"TapInstalled", "event tap installed", false},
        ReceiptCase{"Termination", "Tavlo asked to terminate", false},
        ReceiptCase{"OpenedTab",
                    "Google Chrome opened tab https://www.youtube.com/watch?v=x [Song - YouTube]",
                    false},
        ReceiptCase{"Frontmost", "Safari is now frontmost", false},
        ReceiptCase{"KeyToNoProcess", "key 49 down flags 0 to pid 9: no such process", false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tavlo
