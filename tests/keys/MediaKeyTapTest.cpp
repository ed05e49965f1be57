#include "keys/MediaKeyTap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimEventTapService.h"
#include "base/Semaphore.h"
#include "base/SerialQueue.h"
#include "platform/KeyCodes.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

using Outcome = SimEventTapService::Outcome;
using KeyPhase = SimEventTapService::KeyPhase;
using KeyRepeat = SimEventTapService::KeyRepeat;
using DecodedKey = MediaKeyTap::DecodedKey;

// Records every question the tap asks, with the thread it was asked on, and
// answers with `answer` (swallow everything unless told otherwise).
class RecordingDelegate final : public MediaKeyTapDelegate {
  public:
    struct Call {
        DecodedKey decoded;
        std::string threadName;
        std::thread::id thread;
        const MediaKeyTap* tap = nullptr;
    };

    bool mediaKeyTap(MediaKeyTap& tap, MediaKey key, bool isKeyDown, bool isRepeat) override {
        Call call{DecodedKey{key, isKeyDown, isRepeat}, Runtime::currentThreadName(),
                  std::this_thread::get_id(), &tap};
        std::function<bool(const Call&)> decide;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            calls_.push_back(call);
            decide = answer_;
        }
        return decide(call);
    }

    void answerWith(std::function<bool(const Call&)> answer) {
        std::lock_guard<std::mutex> guard(mutex_);
        answer_ = std::move(answer);
    }
    std::vector<Call> calls() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return calls_;
    }
    std::vector<DecodedKey> keys() const {
        std::vector<DecodedKey> out;
        for (const auto& call : calls()) {
            out.push_back(call.decoded);
        }
        return out;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::function<bool(const Call&)> answer_ = [](const Call&) { return true; };
};

class MediaKeyTapTest : public SimFixture {
  protected:
    MediaKeyTapTest() {
        mac->accessibility().setTrusted(true);
        taps().setTapsAllowed(true);
        tap->setDelegate(delegate);
    }
    // Every test stops its own tap; this only keeps a failed one from leaving
    // its thread behind.
    ~MediaKeyTapTest() override {
        tap->stop();
        rt().runUntilIdle();
    }

    SimEventTapService& taps() { return mac->eventTaps(); }
    Outcome key(MediaKey key, KeyPhase phase, KeyRepeat repeat = KeyRepeat::no) {
        return taps().inject(SimEventTapService::mediaKeyEvent(key, phase, repeat));
    }
    // Stops the tap and lets its thread finish.
    void stopTap() {
        tap->stop();
        rt().runUntilIdle();
    }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<MediaKeyTap> tap = std::make_shared<MediaKeyTap>(*platform().eventTaps);
};

TEST_F(MediaKeyTapTest, StartsASessionTapForSystemDefinedEventsOnItsOwnThread) {
    EXPECT_FALSE(tap->isRunning());
    ASSERT_TRUE(tap->start());
    EXPECT_TRUE(tap->isRunning());

    ASSERT_EQ(taps().requests().size(), 1u);
    const EventTapParameters parameters = taps().requests()[0];
    EXPECT_EQ(parameters.eventMask, 16384u);
    EXPECT_EQ(parameters.location, 1u);
    EXPECT_EQ(parameters.placement, 0u);
    EXPECT_EQ(parameters.options, 0u);
    ASSERT_EQ(taps().taps().size(), 1u);
    const auto installed = taps().taps()[0];
    EXPECT_TRUE(installed.attached);
    EXPECT_TRUE(installed.enabled);
    EXPECT_EQ(installed.threadName, "app.tavlo.tavlo.media-key-tap");
    EXPECT_NE(installed.thread, std::this_thread::get_id());

    EXPECT_EQ(key(MediaKey::playPause, KeyPhase::down), Outcome::swallowed);
    ASSERT_EQ(delegate->calls().size(), 1u);
    const auto call = delegate->calls()[0];
    EXPECT_EQ(call.thread, installed.thread);
    EXPECT_EQ(call.tap, tap.get());

    stopTap();
    EXPECT_FALSE(tap->isRunning());
}

TEST_F(MediaKeyTapTest, PressAndHoldAskForEveryEventAndEachAnswerStandsAlone) {
    ASSERT_TRUE(tap->start());
    // Swallow the first down and the release, let the repeats through.
    delegate->answerWith(
        [](const RecordingDelegate::Call& call) { return !call.decoded.isRepeat; });

    EXPECT_EQ(key(MediaKey::playPause, KeyPhase::down), Outcome::swallowed);
    EXPECT_EQ(key(MediaKey::playPause, KeyPhase::down, KeyRepeat::yes), Outcome::passed);
    EXPECT_EQ(key(MediaKey::playPause, KeyPhase::down, KeyRepeat::yes), Outcome::passed);
    EXPECT_EQ(key(MediaKey::playPause, KeyPhase::up), Outcome::swallowed);
    EXPECT_EQ(key(MediaKey::next, KeyPhase::down), Outcome::swallowed);
    EXPECT_EQ(key(MediaKey::next, KeyPhase::up), Outcome::swallowed);

    EXPECT_EQ(delegate->keys(), (std::vector<DecodedKey>{
                                    {MediaKey::playPause, true, false},
                                    {MediaKey::playPause, true, true},
                                    {MediaKey::playPause, true, true},
                                    {MediaKey::playPause, false, false},
                                    {MediaKey::next, true, false},
                                    {MediaKey::next, false, false},
                                }));
    EXPECT_TRUE(logs().contains("playPause down swallowed"));
    EXPECT_TRUE(logs().contains("playPause down repeat passed"));
    stopTap();
}

TEST_F(MediaKeyTapTest, EventsThatAreNotMediaKeysPassWithoutAskingTheDelegate) {
    using Sim = SimEventTapService;
    struct Case {
        const char* name;
        TapEvent event;
    };
    const Case cases[] = {
        {"volume up", Sim::specialKeyEvent(SpecialKey::kSoundUp, KeyPhase::down)},
        {"volume down", Sim::specialKeyEvent(SpecialKey::kSoundDown, KeyPhase::up)},
        {"mute", Sim::specialKeyEvent(SpecialKey::kMute, KeyPhase::down)},
        {"brightness", Sim::specialKeyEvent(SpecialKey::kBrightnessUp, KeyPhase::down)},
        {"code 15", Sim::specialKeyEvent(15, KeyPhase::down)},
        {"code 21", Sim::specialKeyEvent(21, KeyPhase::down)},
        // Media-key data under another subtype is not a media key.
        {"subtype 7", Sim::systemDefinedEvent(7, 0x00100A00)},
        {"subtype 0", Sim::systemDefinedEvent(0, 0x00110B00)},
        {"unconvertible", Sim::unconvertibleEvent()},
    };
    ASSERT_TRUE(tap->start());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(taps().inject(c.event), Outcome::passed);
    }
    EXPECT_TRUE(delegate->calls().empty());
    // The tap is still listening.
    EXPECT_EQ(key(MediaKey::rewind, KeyPhase::down), Outcome::swallowed);
    stopTap();
}

TEST(MediaKeyTapDecode, ReadsKeyStateAndRepeatFromTheLowWord) {
    struct Case {
        std::int64_t data1;
        std::optional<DecodedKey> expected;
    };
    const Case cases[] = {
        {0x00100A00, DecodedKey{MediaKey::playPause, true, false}},
        {0x00110B00, DecodedKey{MediaKey::next, false, false}},
        {0x00120A01, DecodedKey{MediaKey::previous, true, true}},
        {0x00130A00, DecodedKey{MediaKey::fast, true, false}},
        {0x00140B01, DecodedKey{MediaKey::rewind, false, true}},
        {0x00000A00, std::nullopt},  // volume up
        {0x00150A00, std::nullopt},
        {0x000F0A00, std::nullopt},
        {0x00070B00, std::nullopt},  // mute
        // Any state but 0x0A is a release.
        {0x00100000, DecodedKey{MediaKey::playPause, false, false}},
        {0x0010FF00, DecodedKey{MediaKey::playPause, false, false}},
        {0x00100A0A, DecodedKey{MediaKey::playPause, true, false}},
        // The high 32 bits do not count, whatever they hold.
        {0x0000'0001'0010'0A00, DecodedKey{MediaKey::playPause, true, false}},
        {0x7FFF'FFFF'0011'0B00, DecodedKey{MediaKey::next, false, false}},
        {static_cast<std::int64_t>(0xFFFF'FFFF'0012'0A01),
         DecodedKey{MediaKey::previous, true, true}},
        {0x0010'0000'0000'0A00, std::nullopt},
        {-1, std::nullopt},
        {static_cast<std::int64_t>(0xFFFF'FFFF'FFFF'0A00), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.data1);
        EXPECT_EQ(MediaKeyTap::decode(c.data1), c.expected);
    }
}

TEST_F(MediaKeyTapTest, StartingTwiceKeepsOneTapOnOneThread) {
    ASSERT_TRUE(tap->start());
    EXPECT_TRUE(tap->start());
    EXPECT_TRUE(tap->isRunning());
    EXPECT_EQ(taps().requests().size(), 1u);
    EXPECT_EQ(taps().taps().size(), 1u);

    EXPECT_EQ(key(MediaKey::next, KeyPhase::down), Outcome::swallowed);
    EXPECT_EQ(delegate->calls().size(), 1u);
    stopTap();
}

TEST_F(MediaKeyTapTest, RefusedStartLeavesTheTapIdleAndALaterStartMaySucceed) {
    taps().setTapsAllowed(false);
    EXPECT_FALSE(tap->start());
    EXPECT_FALSE(tap->isRunning());
    EXPECT_EQ(taps().requests().size(), 1u);
    EXPECT_TRUE(taps().taps().empty());
    EXPECT_EQ(key(MediaKey::playPause, KeyPhase::down), Outcome::passed);
    EXPECT_TRUE(delegate->calls().empty());
    // The refusal is the caller's to report.
    for (const auto& record : logs().records()) {
        EXPECT_EQ(record.category, "sim") << record.message;
    }
    tap->stop();
    EXPECT_FALSE(tap->isRunning());

    taps().setTapsAllowed(true);
    ASSERT_TRUE(tap->start());
    EXPECT_TRUE(tap->isRunning());
    EXPECT_EQ(taps().requests().size(), 2u);
    EXPECT_EQ(key(MediaKey::playPause, KeyPhase::down), Outcome::swallowed);
    stopTap();
}

TEST_F(MediaKeyTapTest, StopThenStartInstallsAFreshTapOnANewThread) {
    ASSERT_TRUE(tap->start());
    const auto first = taps().taps()[0];
    stopTap();
    EXPECT_FALSE(tap->isRunning());
    const auto removed = taps().taps()[0];
    EXPECT_TRUE(removed.invalidated);
    EXPECT_FALSE(removed.enabled);
    EXPECT_EQ(key(MediaKey::playPause, KeyPhase::down), Outcome::passed);
    EXPECT_TRUE(delegate->calls().empty());

    ASSERT_TRUE(tap->start());
    ASSERT_EQ(taps().taps().size(), 2u);
    const auto second = taps().taps()[1];
    EXPECT_NE(second.thread, first.thread);
    EXPECT_EQ(second.threadName, "app.tavlo.tavlo.media-key-tap");
    EXPECT_EQ(key(MediaKey::playPause, KeyPhase::down), Outcome::swallowed);
    ASSERT_EQ(delegate->calls().size(), 1u);
    EXPECT_EQ(delegate->calls()[0].thread, second.thread);
    stopTap();
}

TEST_F(MediaKeyTapTest, StopWhenIdleDoesNothing) {
    tap->stop();
    EXPECT_FALSE(tap->isRunning());
    EXPECT_TRUE(taps().requests().empty());

    ASSERT_TRUE(tap->start());
    stopTap();
    tap->stop();
    EXPECT_FALSE(tap->isRunning());
    EXPECT_EQ(taps().taps().size(), 1u);
}

TEST_F(MediaKeyTapTest, StopDoesNotWaitForAnEventInFlight) {
    ASSERT_TRUE(tap->start());
    auto entered = std::make_shared<Semaphore>(0);
    auto release = std::make_shared<Semaphore>(0);
    delegate->answerWith([entered, release](const RecordingDelegate::Call&) {
        entered->signal();
        release->wait();
        return true;
    });
    SerialQueue keyboard("test.keyboard");
    std::optional<Outcome> outcome;
    keyboard.async([&] { outcome = key(MediaKey::next, KeyPhase::down); });
    entered->wait();

    tap->stop();
    EXPECT_FALSE(tap->isRunning());
    release->signal();
    keyboard.sync([] {});
    // The answer given before the tap went away still counts.
    EXPECT_EQ(outcome, Outcome::swallowed);
    rt().runUntilIdle();
    EXPECT_TRUE(taps().taps()[0].invalidated);
    EXPECT_EQ(key(MediaKey::next, KeyPhase::down), Outcome::passed);
    EXPECT_EQ(delegate->calls().size(), 1u);
}

class MediaKeyTapReenabling
    : public MediaKeyTapTest,
      public ::testing::WithParamInterface<SimEventTapService::DisableReason> {};

TEST_P(MediaKeyTapReenabling, TapTurnedOffByTheSystemCapturesTheNextKey) {
    ASSERT_TRUE(tap->start());
    EXPECT_EQ(key(MediaKey::playPause, KeyPhase::down), Outcome::swallowed);

    taps().disableTap(GetParam());
    EXPECT_TRUE(taps().taps()[0].enabled);
    EXPECT_TRUE(tap->isRunning());
    EXPECT_EQ(key(MediaKey::playPause, KeyPhase::up), Outcome::swallowed);
    // The notification is the tap's own business: no question, no log line.
    EXPECT_EQ(delegate->calls().size(), 2u);
    for (const auto& record : logs().records()) {
        EXPECT_EQ(record.category, "sim") << record.message;
    }

    // It recovers as often as the system turns it off.
    taps().disableTap(GetParam());
    taps().disableTap(GetParam());
    EXPECT_EQ(key(MediaKey::next, KeyPhase::down), Outcome::swallowed);
    stopTap();
}

INSTANTIATE_TEST_SUITE_P(BothReasons, MediaKeyTapReenabling,
                         ::testing::Values(SimEventTapService::DisableReason::byTimeout,
                                           SimEventTapService::DisableReason::byUserInput),
                         [](const auto& test) {
                             return test.param == SimEventTapService::DisableReason::byTimeout
                                        ? "ByTimeout"
                                        : "ByUserInput";
                         });

TEST_F(MediaKeyTapTest, TapWithoutADelegateLetsKeysPass) {
    ASSERT_TRUE(tap->start());
    EXPECT_EQ(key(MediaKey::playPause, KeyPhase::down), Outcome::swallowed);

    delegate.reset();
    EXPECT_EQ(key(MediaKey::playPause, KeyPhase::up), Outcome::passed);

    auto next = std::make_shared<RecordingDelegate>();
    tap->setDelegate(next);
    EXPECT_EQ(key(MediaKey::next, KeyPhase::down), Outcome::swallowed);
    EXPECT_EQ(next->calls().size(), 1u);

    tap->setDelegate({});
    EXPECT_EQ(key(MediaKey::next, KeyPhase::up), Outcome::passed);
    EXPECT_EQ(next->calls().size(), 1u);
    stopTap();
}

TEST_F(MediaKeyTapTest, TapThreadAndPortDoNotKeepTheTapAlive) {
    ASSERT_TRUE(tap->start());
    std::weak_ptr<MediaKeyTap> weak = tap;
    // Its owner lets it go without stopping it: the thread runs on, but the
    // tap itself is gone and every event passes untouched.
    tap.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(key(MediaKey::playPause, KeyPhase::down), Outcome::passed);
    EXPECT_TRUE(delegate->calls().empty());

    // Only the system can end that thread now.
    taps().removeAllTaps();
    rt().runUntilIdle();
    tap = std::make_shared<MediaKeyTap>(*platform().eventTaps);
}

}  // namespace
}  // namespace tavlo
