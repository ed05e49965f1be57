#include "backends/sim/SimScriptingBridge.h"

#include <gtest/gtest.h>

#include <vector>

#include "backends/sim/SimWorkspace.h"
#include "base/ThreadCheck.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

class SimScriptingBridgeTest : public SimFixture {
  protected:
    // The test's own thread makes the blocking calls, as a worker would.
    ThreadCheck::ScopedAllowBlocking allowBlocking;
};

// A listener hears every event a player receives, failed ones too, each once
// it is recorded.
TEST_F(SimScriptingBridgeTest, ListenersHearEachEventAfterItIsRecorded) {
    SimScriptingBridge& bridge = mac->scriptingBridge();
    mac->workspace().install("com.spotify.client", "Spotify");
    mac->workspace().launch("com.spotify.client", "Spotify");
    bridge.failEvents("com.spotify.client", "nexttrack", "Connection is invalid.");
    std::vector<SimScriptingBridge::ReceivedAppleEvent> heard;
    std::vector<std::size_t> recordedWhenHeard;
    bridge.addListener([&](const SimScriptingBridge::ReceivedAppleEvent& event) {
        heard.push_back(event);
        recordedWhenHeard.push_back(bridge.received().size());
    });

    auto spotify = bridge.application("com.spotify.client");
    ASSERT_NE(spotify, nullptr);
    spotify->send("playpause");
    spotify->send("nexttrack");

    EXPECT_EQ(heard, bridge.received());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].selector, "playpause");
    EXPECT_EQ(heard[0].error, std::nullopt);
    EXPECT_EQ(heard[1].error, "Connection is invalid.");
    EXPECT_EQ(recordedWhenHeard, (std::vector<std::size_t>{1, 2}));
}

}  // namespace
}  // namespace tavlo
