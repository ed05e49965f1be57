#include "backends/linux/X11KeyGrab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Context.h"
#include "base/LogRouter.h"
#include "base/MemoryLogSink.h"
#include "keys/MediaKeyTap.h"
#include "platform/Platform.h"
#include "support/ChildProgram.h"
#include "support/MediaKeyRecorder.h"
#include "support/OtherKeyGrabber.h"
#include "support/VirtualDisplay.h"

namespace tavlo {
namespace {

using DecodedKey = MediaKeyTap::DecodedKey;

class X11KeyGrabTest : public ::testing::Test {
  protected:
    X11KeyGrabTest() { tap->setDelegate(recorder); }
    ~X11KeyGrabTest() override { tap->stop(); }

    std::vector<std::string> keyLines() {
        std::vector<std::string> lines;
        for (const auto& record : context->log().memory().records()) {
            if (record.category == "keys") {
                lines.push_back(record.message);
            }
        }
        return lines;
    }

    ScopedContext context{Runtime::Mode::real};
    VirtualDisplay display;
    std::shared_ptr<X11KeyGrab> grab = std::make_shared<X11KeyGrab>(display.name());
    std::shared_ptr<MediaKeyTap> tap = std::make_shared<MediaKeyTap>(*grab);
    std::shared_ptr<MediaKeyRecorder> recorder = std::make_shared<MediaKeyRecorder>();
};

TEST_F(X11KeyGrabTest, EachMediaKeyReachesTheTapOnItsThread) {
    ASSERT_TRUE(tap->start());
    struct Case {
        const char* keysym;
        MediaKey key;
    };
    // Forward and rewind come as the tap's fast and rewind keys, which the
    // coordinator treats as next and previous.
    const std::vector<Case> cases{
        {"XF86AudioPlay", MediaKey::playPause}, {"XF86AudioPause", MediaKey::playPause},
        {"XF86AudioNext", MediaKey::next},      {"XF86AudioPrev", MediaKey::previous},
        {"XF86AudioForward", MediaKey::fast},   {"XF86AudioRewind", MediaKey::rewind},
    };
    std::vector<DecodedKey> expected;
    for (const Case& c : cases) {
        ASSERT_EQ(display.xdotool({"key", c.keysym}), 0) << c.keysym;
        expected.push_back({c.key, true, false});
        expected.push_back({c.key, false, false});
        EXPECT_EQ(recorder->await(expected.size()), expected) << c.keysym;
    }
    for (const std::string& thread : recorder->threads()) {
        EXPECT_EQ(thread, MediaKeyTap::threadName());
    }
}

// The default keymap has XF86AudioPlay on three keycodes; each is grabbed,
// with the lock modifiers on or off.
TEST_F(X11KeyGrabTest, EveryKeycodeOfAKeyWithEveryLockModifier) {
    ASSERT_TRUE(tap->start());
    std::vector<DecodedKey> expected;
    for (const char* locks : {"", "Caps_Lock", "Num_Lock", "Caps_Lock Num_Lock"}) {
        std::vector<std::string> toggle{"key"};
        for (std::string lock : {"Caps_Lock", "Num_Lock"}) {
            if (std::string(locks).find(lock) != std::string::npos) {
                toggle.push_back(lock);
            }
        }
        if (toggle.size() > 1) {
            ASSERT_EQ(display.xdotool(toggle), 0);
        }
        for (const char* keycode : {"172", "208", "215"}) {
            ASSERT_EQ(display.xdotool({"key", keycode}), 0);
            expected.push_back({MediaKey::playPause, true, false});
            expected.push_back({MediaKey::playPause, false, false});
            EXPECT_EQ(recorder->await(expected.size()), expected)
                << "keycode " << keycode << " with " << locks;
        }
        if (toggle.size() > 1) {
            ASSERT_EQ(display.xdotool(toggle), 0);
        }
    }
}

// The server repeats a held key as a release and a press at one time: the
// tap sees one key-down, repeats, and one key-up.
TEST_F(X11KeyGrabTest, AHeldKeyRepeatsAsOneKeyDownWithRepeats) {
    ASSERT_TRUE(tap->start());
    ASSERT_EQ(display.xdotool({"keydown", "XF86AudioNext"}), 0);
    std::vector<DecodedKey> held = recorder->await(3);
    ASSERT_EQ(display.xdotool({"keyup", "XF86AudioNext"}), 0);
    std::vector<DecodedKey> expected{
        {MediaKey::next, true, false}, {MediaKey::next, true, true}, {MediaKey::next, true, true}};
    EXPECT_EQ(held, expected);
    // Whatever number of repeats came before the release, the last is the one
    // key-up.
    std::vector<DecodedKey> all;
    for (std::size_t count = 4;; ++count) {
        all = recorder->await(count);
        if (all.size() < count || !all.back().isKeyDown) {
            break;
        }
    }
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), (DecodedKey{MediaKey::next, false, false}));
    for (std::size_t i = 1; i + 1 < all.size(); ++i) {
        EXPECT_TRUE(all[i].isKeyDown && all[i].isRepeat) << i;
    }
}

TEST_F(X11KeyGrabTest, AKeyMovedToAnotherKeycodeIsGrabbedThere) {
    ASSERT_TRUE(tap->start());
    ASSERT_EQ(ChildProgram::run({"xmodmap", "-e", "keycode 200 = XF86AudioPrev"},
                                {display.environment()}),
              0);
    // The mapping change reaches the grab through its own connection, after
    // xmodmap ended; keep pressing until the new keycode is grabbed.
    std::vector<DecodedKey> expected{{MediaKey::previous, true, false},
                                     {MediaKey::previous, false, false}};
    std::vector<DecodedKey> seen;
    for (int attempt = 0; attempt < 50 && seen.size() < 2; ++attempt) {
        ASSERT_EQ(display.xdotool({"key", "200"}), 0);
        seen = recorder->await(2, std::chrono::milliseconds(200));
    }
    EXPECT_EQ(seen, expected);
    std::vector<std::string> lines = keyLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "X11 key grab: keyboard mapping changed, grabbing again"),
              lines.end());
}

TEST_F(X11KeyGrabTest, AKeyAnotherClientGrabsRefusesTheTap) {
    OtherKeyGrabber other(display.name());
    ASSERT_TRUE(other.grabPlay());
    EXPECT_FALSE(tap->start());
    EXPECT_EQ(grab->refusal(),
              (X11KeyGrab::Refusal{X11KeyGrab::Refusal::Reason::keyTaken, "XF86AudioPlay"}));
    EXPECT_EQ(keyLines().back(),
              "X11 key grab: XF86AudioPlay is grabbed by another program; the media keys stay "
              "with it");
    // Tavlo holds none of the keys it could grab: the other client's next key
    // is not taken from it either.
    OtherKeyGrabber third(display.name());
    EXPECT_FALSE(third.grabPlay());
    // And the keys it grabbed before the refusal are free on its return, at
    // the first try.
    EXPECT_TRUE(third.grab(OtherKeyGrabber::kNextKeysym));
}

// The refused start let go of the keys it had grabbed before its return, not
// in the server's own time: the next start's grabs never meet them.
TEST_F(X11KeyGrabTest, ARefusedTapStartsOnceTheKeyIsFree) {
    {
        OtherKeyGrabber other(display.name());
        ASSERT_TRUE(other.grabPlay());
        ASSERT_FALSE(tap->start());
    }
    // The other client's grab ends with its connection, in the server's own
    // time: a third client sees the key free first (the keys Tavlo's refused
    // start had grabbed are others, and must be free by now).
    bool free = false;
    for (int attempt = 0; attempt < 1000 && !free; ++attempt) {
        OtherKeyGrabber probe(display.name());
        free = probe.grabPlay();
    }
    ASSERT_TRUE(free);
    ASSERT_TRUE(tap->start());
    EXPECT_FALSE(grab->refusal());
    ASSERT_EQ(display.xdotool({"key", "XF86AudioPlay"}), 0);
    EXPECT_EQ(recorder->await(1), (std::vector<DecodedKey>{{MediaKey::playPause, true, false}}));
}

TEST_F(X11KeyGrabTest, StoppingTheTapReleasesTheKeys) {
    ASSERT_TRUE(tap->start());
    OtherKeyGrabber whileRunning(display.name());
    EXPECT_FALSE(whileRunning.grabPlay());
    tap->stop();
    // The release happens on the tap's thread; a new grab succeeds once it did.
    OtherKeyGrabber afterStop(display.name());
    bool granted = false;
    for (int attempt = 0; attempt < 1000 && !granted; ++attempt) {
        granted = afterStop.grabPlay();
    }
    EXPECT_TRUE(granted);
}

TEST(X11KeyGrabDisplay, NoDisplayRefusesTheTap) {
    ScopedContext context{Runtime::Mode::real};
    X11KeyGrab grab(":none");
    EXPECT_EQ(grab.createTap({}, [](const TapEvent&) { return TapDisposition::pass; }), nullptr);
    EXPECT_EQ(grab.refusal(), (X11KeyGrab::Refusal{X11KeyGrab::Refusal::Reason::noDisplay, {}}));
}

}  // namespace
}  // namespace tavlo
